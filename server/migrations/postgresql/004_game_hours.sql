-- Games per quiz, hour of play and band of 1000 points (hour = played_at / 3600000, band = points /
-- 1000), so the place of a game in a rolling window is a sum over the window's whole hours and two
-- small counts: the games of the window's first, partial hour, and those inside the game's band.
CREATE TABLE game_hours (
  quiz_id TEXT NOT NULL,
  hour BIGINT NOT NULL,
  band BIGINT NOT NULL,
  games BIGINT NOT NULL,
  PRIMARY KEY (quiz_id, hour, band)
);
INSERT INTO game_hours (quiz_id, hour, band, games)
SELECT quiz_id, played_at / 3600000, points / 1000, COUNT(*) FROM scores GROUP BY 1, 2, 3;

-- The games of one band since a time, without the games of other bands.
CREATE INDEX scores_band_recent ON scores(quiz_id, (points / 1000), played_at, points);

-- The function of migration 003 now keeps game_hours beside game_bands, in the same trigger calls.
CREATE OR REPLACE FUNCTION game_bands_follow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO game_bands (quiz_id, band, games)
    SELECT quiz_id, points / 100, COUNT(*) FROM new_rows GROUP BY 1, 2
    ON CONFLICT (quiz_id, band) DO UPDATE SET games = game_bands.games + excluded.games;
    INSERT INTO game_hours (quiz_id, hour, band, games)
    SELECT quiz_id, played_at / 3600000, points / 1000, COUNT(*) FROM new_rows GROUP BY 1, 2, 3
    ON CONFLICT (quiz_id, hour, band) DO UPDATE SET games = game_hours.games + excluded.games;
  ELSIF TG_OP = 'DELETE' THEN
    UPDATE game_bands b SET games = b.games - o.n
    FROM (SELECT quiz_id, points / 100 AS band, COUNT(*) AS n FROM old_rows GROUP BY 1, 2) o
    WHERE b.quiz_id = o.quiz_id AND b.band = o.band;
    UPDATE game_hours h SET games = h.games - o.n
    FROM (SELECT quiz_id, played_at / 3600000 AS hour, points / 1000 AS band, COUNT(*) AS n FROM old_rows
          GROUP BY 1, 2, 3) o
    WHERE h.quiz_id = o.quiz_id AND h.hour = o.hour AND h.band = o.band;
  ELSE
    INSERT INTO game_bands (quiz_id, band, games)
    SELECT quiz_id, band, SUM(d) FROM (
      SELECT quiz_id, points / 100 AS band, -1 AS d FROM old_rows
      UNION ALL SELECT quiz_id, points / 100, 1 FROM new_rows) moved
    GROUP BY 1, 2 HAVING SUM(d) <> 0
    ON CONFLICT (quiz_id, band) DO UPDATE SET games = game_bands.games + excluded.games;
    INSERT INTO game_hours (quiz_id, hour, band, games)
    SELECT quiz_id, hour, band, SUM(d) FROM (
      SELECT quiz_id, played_at / 3600000 AS hour, points / 1000 AS band, -1 AS d FROM old_rows
      UNION ALL SELECT quiz_id, played_at / 3600000, points / 1000, 1 FROM new_rows) moved
    GROUP BY 1, 2, 3 HAVING SUM(d) <> 0
    ON CONFLICT (quiz_id, hour, band) DO UPDATE SET games = game_hours.games + excluded.games;
  END IF;
  RETURN NULL;
END $$;
