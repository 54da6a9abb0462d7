-- Games per quiz and band of 100 points (band = points / 100), kept by the triggers below, so the
-- place of a game among all of a quiz's games is a sum over the bands above and a count in one band.
CREATE TABLE game_bands (
  quiz_id TEXT NOT NULL,
  band BIGINT NOT NULL,
  games BIGINT NOT NULL,
  PRIMARY KEY (quiz_id, band)
);
INSERT INTO game_bands (quiz_id, band, games)
SELECT quiz_id, points / 100, COUNT(*) FROM scores GROUP BY quiz_id, points / 100;

-- One statement-level function for the three events: removed games leave their band, written ones
-- join theirs.
CREATE FUNCTION game_bands_follow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO game_bands (quiz_id, band, games)
    SELECT quiz_id, points / 100, COUNT(*) FROM new_rows GROUP BY 1, 2
    ON CONFLICT (quiz_id, band) DO UPDATE SET games = game_bands.games + excluded.games;
  ELSIF TG_OP = 'DELETE' THEN
    UPDATE game_bands b SET games = b.games - o.n
    FROM (SELECT quiz_id, points / 100 AS band, COUNT(*) AS n FROM old_rows GROUP BY 1, 2) o
    WHERE b.quiz_id = o.quiz_id AND b.band = o.band;
  ELSE
    INSERT INTO game_bands (quiz_id, band, games)
    SELECT quiz_id, band, SUM(d) FROM (
      SELECT quiz_id, points / 100 AS band, -1 AS d FROM old_rows
      UNION ALL SELECT quiz_id, points / 100, 1 FROM new_rows) moved
    GROUP BY 1, 2 HAVING SUM(d) <> 0
    ON CONFLICT (quiz_id, band) DO UPDATE SET games = game_bands.games + excluded.games;
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER game_bands_insert AFTER INSERT ON scores REFERENCING NEW TABLE AS new_rows
  FOR EACH STATEMENT EXECUTE FUNCTION game_bands_follow();
CREATE TRIGGER game_bands_delete AFTER DELETE ON scores REFERENCING OLD TABLE AS old_rows
  FOR EACH STATEMENT EXECUTE FUNCTION game_bands_follow();
CREATE TRIGGER game_bands_update AFTER UPDATE ON scores REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
  FOR EACH STATEMENT EXECUTE FUNCTION game_bands_follow();
