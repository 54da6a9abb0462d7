-- Names are told apart by their look, not only by their case: the two keys of service/names.hpp
-- replace name_key, each unique per quiz. The program fills them for the names stored so far right
-- after this script, in its transaction; of names that share a key the oldest player's keeps it, the
-- others go without it (NULL) and stay as they are.
DROP INDEX players_name;
ALTER TABLE players DROP COLUMN name_key;
ALTER TABLE players ADD COLUMN name_skeleton TEXT;
ALTER TABLE players ADD COLUMN name_folded_skeleton TEXT;
CREATE UNIQUE INDEX players_name_skeleton ON players(quiz_id, name_skeleton);
CREATE UNIQUE INDEX players_name_folded_skeleton ON players(quiz_id, name_folded_skeleton);
