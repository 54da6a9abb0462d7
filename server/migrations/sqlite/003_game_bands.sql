-- Games per quiz and band of 100 points (band = points / 100), kept by the triggers below, so the
-- place of a game among all of a quiz's games is a sum over the bands above and a count in one band.
CREATE TABLE game_bands (
  quiz_id TEXT NOT NULL,
  band INTEGER NOT NULL,
  games INTEGER NOT NULL,
  PRIMARY KEY (quiz_id, band)
);
INSERT INTO game_bands (quiz_id, band, games)
SELECT quiz_id, points / 100, COUNT(*) FROM scores GROUP BY quiz_id, points / 100;

CREATE TRIGGER game_bands_insert AFTER INSERT ON scores BEGIN
  INSERT INTO game_bands (quiz_id, band, games) VALUES (NEW.quiz_id, NEW.points / 100, 1)
  ON CONFLICT (quiz_id, band) DO UPDATE SET games = games + 1;
END;
CREATE TRIGGER game_bands_delete AFTER DELETE ON scores BEGIN
  UPDATE game_bands SET games = games - 1 WHERE quiz_id = OLD.quiz_id AND band = OLD.points / 100;
END;
CREATE TRIGGER game_bands_update AFTER UPDATE OF quiz_id, points ON scores BEGIN
  UPDATE game_bands SET games = games - 1 WHERE quiz_id = OLD.quiz_id AND band = OLD.points / 100;
  INSERT INTO game_bands (quiz_id, band, games) VALUES (NEW.quiz_id, NEW.points / 100, 1)
  ON CONFLICT (quiz_id, band) DO UPDATE SET games = games + 1;
END;
