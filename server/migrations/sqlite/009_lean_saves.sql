-- A save keeps game_bands and game_hours itself (store/scores.cpp) rather than by a trigger: with a
-- trigger, each insert into scores copied every page it changed aside, to undo the insert alone.
-- The deletes and updates of scores keep theirs.
DROP TRIGGER game_counts_insert;
-- Indexes that only some saves need: those into a group, those with an Idempotency-Key.
DROP INDEX scores_group;
CREATE INDEX scores_group ON scores(group_id, player_id) WHERE group_id IS NOT NULL;
DROP INDEX submissions_key;
CREATE INDEX submissions_key ON submissions(player_id, idem_key) WHERE idem_key IS NOT NULL;
