-- A counter per quiz, raised first in every transaction that changes what a ranking shows (scores,
-- totals, names); a process keeps a ranking it has read only while the counter is unchanged. Raising
-- it first also orders the writers of one quiz, so their row locks cannot deadlock.
CREATE TABLE ranking_versions (
  quiz_id TEXT PRIMARY KEY REFERENCES quizzes(quiz_id),
  version BIGINT NOT NULL
);
INSERT INTO ranking_versions (quiz_id, version) SELECT quiz_id, 0 FROM quizzes;

-- Players per ranking and band of 1000 points of their totals (band = points / 1000), kept by the
-- triggers below, so a player's place is a sum over the bands above and a count inside one band.
CREATE TABLE total_bands (
  quiz_id TEXT NOT NULL,
  group_id BIGINT NOT NULL,
  band BIGINT NOT NULL,
  players BIGINT NOT NULL,
  PRIMARY KEY (quiz_id, group_id, band)
);
INSERT INTO total_bands (quiz_id, group_id, band, players)
SELECT quiz_id, group_id, points / 1000, COUNT(*) FROM totals GROUP BY quiz_id, group_id, points / 1000;

-- One statement-level function for the three events: the rows a statement removed leave their band,
-- the rows it wrote join theirs.
CREATE FUNCTION total_bands_follow() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO total_bands (quiz_id, group_id, band, players)
    SELECT quiz_id, group_id, points / 1000, COUNT(*) FROM new_rows GROUP BY 1, 2, 3
    ON CONFLICT (quiz_id, group_id, band) DO UPDATE SET players = total_bands.players + excluded.players;
  ELSIF TG_OP = 'DELETE' THEN
    UPDATE total_bands b SET players = b.players - o.n
    FROM (SELECT quiz_id, group_id, points / 1000 AS band, COUNT(*) AS n FROM old_rows GROUP BY 1, 2, 3) o
    WHERE b.quiz_id = o.quiz_id AND b.group_id = o.group_id AND b.band = o.band;
  ELSE
    INSERT INTO total_bands (quiz_id, group_id, band, players)
    SELECT quiz_id, group_id, band, SUM(d) FROM (
      SELECT quiz_id, group_id, points / 1000 AS band, -1 AS d FROM old_rows
      UNION ALL SELECT quiz_id, group_id, points / 1000, 1 FROM new_rows) moved
    GROUP BY 1, 2, 3 HAVING SUM(d) <> 0
    ON CONFLICT (quiz_id, group_id, band) DO UPDATE SET players = total_bands.players + excluded.players;
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER total_bands_insert AFTER INSERT ON totals REFERENCING NEW TABLE AS new_rows
  FOR EACH STATEMENT EXECUTE FUNCTION total_bands_follow();
CREATE TRIGGER total_bands_delete AFTER DELETE ON totals REFERENCING OLD TABLE AS old_rows
  FOR EACH STATEMENT EXECUTE FUNCTION total_bands_follow();
CREATE TRIGGER total_bands_update AFTER UPDATE ON totals REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
  FOR EACH STATEMENT EXECUTE FUNCTION total_bands_follow();
