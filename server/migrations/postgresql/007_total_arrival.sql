-- Equal totals rank in the order in which they were reached: reached_by is the id of the score that
-- brought the total to its points (ids grow in the order in which a quiz's scores are saved, since its
-- writers take the quiz's ranking version first). A game of 0 points leaves it; after scores were
-- taken out of a total, it is the last remaining score with points, and for existing totals likewise.
ALTER TABLE totals ADD COLUMN reached_by BIGINT NOT NULL DEFAULT 0;
UPDATE totals SET reached_by = (
  SELECT COALESCE(MAX(CASE WHEN s.points > 0 THEN s.id END), MIN(s.id), 0) FROM scores s
  WHERE s.player_id = totals.player_id AND (totals.group_id = 0 OR s.group_id = totals.group_id));
DROP INDEX totals_rank;
CREATE INDEX totals_rank ON totals(quiz_id, group_id, points DESC, reached_by);
