-- A group's id is never handed out again once used, so a deleted group's id cannot come back as a
-- stranger's group. SQLite reuses the highest rowid after a delete unless the key is AUTOINCREMENT,
-- which only a rebuilt table can have; the migration runs with foreign keys off, so dropping the old
-- table deletes nothing that refers to it, and the references find the new table by its name.
CREATE TABLE score_groups_rebuilt (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  quiz_id TEXT NOT NULL REFERENCES quizzes(quiz_id),
  title TEXT NOT NULL,
  title_key TEXT NOT NULL,
  code TEXT UNIQUE,
  is_competition INTEGER NOT NULL,
  is_playable INTEGER NOT NULL,
  owner_id INTEGER REFERENCES players(id),
  created_at INTEGER NOT NULL,
  UNIQUE (quiz_id, title_key)
);
INSERT INTO score_groups_rebuilt (id, quiz_id, title, title_key, code, is_competition, is_playable, owner_id, created_at)
SELECT id, quiz_id, title, title_key, code, is_competition, is_playable, owner_id, created_at FROM score_groups;
DROP TABLE score_groups;
ALTER TABLE score_groups_rebuilt RENAME TO score_groups;
