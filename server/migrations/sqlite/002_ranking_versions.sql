-- A counter per quiz, raised first in every transaction that changes what a ranking shows (scores,
-- totals, names); a process keeps a ranking it has read only while the counter is unchanged.
CREATE TABLE ranking_versions (
  quiz_id TEXT PRIMARY KEY REFERENCES quizzes(quiz_id),
  version INTEGER NOT NULL
);
INSERT INTO ranking_versions (quiz_id, version) SELECT quiz_id, 0 FROM quizzes;

-- Players per ranking and band of 1000 points of their totals (band = points / 1000), kept by the
-- triggers below, so a player's place is a sum over the bands above and a count inside one band.
CREATE TABLE total_bands (
  quiz_id TEXT NOT NULL,
  group_id INTEGER NOT NULL,
  band INTEGER NOT NULL,
  players INTEGER NOT NULL,
  PRIMARY KEY (quiz_id, group_id, band)
);
INSERT INTO total_bands (quiz_id, group_id, band, players)
SELECT quiz_id, group_id, points / 1000, COUNT(*) FROM totals GROUP BY quiz_id, group_id, points / 1000;

CREATE TRIGGER total_bands_insert AFTER INSERT ON totals BEGIN
  INSERT INTO total_bands (quiz_id, group_id, band, players) VALUES (NEW.quiz_id, NEW.group_id, NEW.points / 1000, 1)
  ON CONFLICT (quiz_id, group_id, band) DO UPDATE SET players = players + 1;
END;
CREATE TRIGGER total_bands_delete AFTER DELETE ON totals BEGIN
  UPDATE total_bands SET players = players - 1
  WHERE quiz_id = OLD.quiz_id AND group_id = OLD.group_id AND band = OLD.points / 1000;
END;
CREATE TRIGGER total_bands_update AFTER UPDATE OF quiz_id, group_id, points ON totals
WHEN OLD.quiz_id <> NEW.quiz_id OR OLD.group_id <> NEW.group_id OR OLD.points / 1000 <> NEW.points / 1000 BEGIN
  UPDATE total_bands SET players = players - 1
  WHERE quiz_id = OLD.quiz_id AND group_id = OLD.group_id AND band = OLD.points / 1000;
  INSERT INTO total_bands (quiz_id, group_id, band, players) VALUES (NEW.quiz_id, NEW.group_id, NEW.points / 1000, 1)
  ON CONFLICT (quiz_id, group_id, band) DO UPDATE SET players = players + 1;
END;
