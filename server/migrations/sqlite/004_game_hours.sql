-- Games per quiz, hour of play and band of 1000 points (hour = played_at / 3600000, band = points /
-- 1000), so the place of a game in a rolling window is a sum over the window's whole hours and two
-- small counts: the games of the window's first, partial hour, and those inside the game's band.
CREATE TABLE game_hours (
  quiz_id TEXT NOT NULL,
  hour INTEGER NOT NULL,
  band INTEGER NOT NULL,
  games INTEGER NOT NULL,
  PRIMARY KEY (quiz_id, hour, band)
) WITHOUT ROWID;
INSERT INTO game_hours (quiz_id, hour, band, games)
SELECT quiz_id, played_at / 3600000, points / 1000, COUNT(*) FROM scores GROUP BY 1, 2, 3;

-- The games of one band since a time, without the games of other bands.
CREATE INDEX scores_band_recent ON scores(quiz_id, points / 1000, played_at, points);

-- One trigger per event keeps both game_bands and game_hours.
DROP TRIGGER game_bands_insert;
DROP TRIGGER game_bands_delete;
DROP TRIGGER game_bands_update;
CREATE TRIGGER game_counts_insert AFTER INSERT ON scores BEGIN
  INSERT INTO game_bands (quiz_id, band, games) VALUES (NEW.quiz_id, NEW.points / 100, 1)
  ON CONFLICT (quiz_id, band) DO UPDATE SET games = games + 1;
  INSERT INTO game_hours (quiz_id, hour, band, games) VALUES (NEW.quiz_id, NEW.played_at / 3600000, NEW.points / 1000, 1)
  ON CONFLICT (quiz_id, hour, band) DO UPDATE SET games = games + 1;
END;
CREATE TRIGGER game_counts_delete AFTER DELETE ON scores BEGIN
  UPDATE game_bands SET games = games - 1 WHERE quiz_id = OLD.quiz_id AND band = OLD.points / 100;
  UPDATE game_hours SET games = games - 1
  WHERE quiz_id = OLD.quiz_id AND hour = OLD.played_at / 3600000 AND band = OLD.points / 1000;
END;
CREATE TRIGGER game_counts_update AFTER UPDATE OF quiz_id, points, played_at ON scores BEGIN
  UPDATE game_bands SET games = games - 1 WHERE quiz_id = OLD.quiz_id AND band = OLD.points / 100;
  INSERT INTO game_bands (quiz_id, band, games) VALUES (NEW.quiz_id, NEW.points / 100, 1)
  ON CONFLICT (quiz_id, band) DO UPDATE SET games = games + 1;
  UPDATE game_hours SET games = games - 1
  WHERE quiz_id = OLD.quiz_id AND hour = OLD.played_at / 3600000 AND band = OLD.points / 1000;
  INSERT INTO game_hours (quiz_id, hour, band, games) VALUES (NEW.quiz_id, NEW.played_at / 3600000, NEW.points / 1000, 1)
  ON CONFLICT (quiz_id, hour, band) DO UPDATE SET games = games + 1;
END;
