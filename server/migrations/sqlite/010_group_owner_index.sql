-- The groups a player owns, found by their owner: the cap of groups per owner counts them at every
-- creation, and the removal of idle players asks whether a player owns any. Migration 005 made this
-- index, but 006 rebuilt the table without it.
CREATE INDEX IF NOT EXISTS score_groups_owner ON score_groups(owner_id);
