-- Quizzes, players, groups, scores and the per-player totals the rankings read.
CREATE TABLE quizzes (
  quiz_id TEXT PRIMARY KEY,
  number INTEGER NOT NULL UNIQUE,
  max_points INTEGER NOT NULL,
  score_salt TEXT NOT NULL,
  uid_salt TEXT NOT NULL
);

CREATE TABLE players (
  id INTEGER PRIMARY KEY,
  quiz_id TEXT NOT NULL REFERENCES quizzes(quiz_id),
  uid TEXT NOT NULL UNIQUE,
  name TEXT,
  name_key TEXT,
  created_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX players_name ON players(quiz_id, name_key);

CREATE TABLE score_groups (
  id INTEGER PRIMARY KEY,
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

CREATE TABLE memberships (
  group_id INTEGER NOT NULL REFERENCES score_groups(id) ON DELETE CASCADE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  PRIMARY KEY (group_id, player_id)
);
CREATE INDEX memberships_player ON memberships(player_id);

CREATE TABLE scores (
  id INTEGER PRIMARY KEY,
  quiz_id TEXT NOT NULL REFERENCES quizzes(quiz_id),
  player_id INTEGER NOT NULL REFERENCES players(id),
  group_id INTEGER REFERENCES score_groups(id) ON DELETE CASCADE,
  points INTEGER NOT NULL,
  played_at INTEGER NOT NULL
);
-- Both cover what the best-games lists filter on, so a time window is decided inside the index.
CREATE INDEX scores_best ON scores(quiz_id, points DESC, id, played_at, player_id);
CREATE INDEX scores_recent ON scores(quiz_id, played_at, points);
CREATE INDEX scores_player ON scores(player_id, points DESC);
CREATE INDEX scores_group ON scores(group_id, player_id);

-- group_id 0 is the public ranking; points is the sum of the player's scores there.
CREATE TABLE totals (
  quiz_id TEXT NOT NULL,
  group_id INTEGER NOT NULL,
  player_id INTEGER NOT NULL REFERENCES players(id),
  points INTEGER NOT NULL,
  last_played_at INTEGER NOT NULL,
  PRIMARY KEY (quiz_id, group_id, player_id)
);
CREATE INDEX totals_rank ON totals(quiz_id, group_id, points DESC, player_id);

CREATE TABLE registrations (
  group_id INTEGER NOT NULL REFERENCES score_groups(id) ON DELETE CASCADE,
  player_id INTEGER NOT NULL REFERENCES players(id),
  email TEXT NOT NULL,
  registered_at INTEGER NOT NULL,
  PRIMARY KEY (group_id, player_id)
);

CREATE TABLE packages (
  quiz_id TEXT NOT NULL REFERENCES quizzes(quiz_id),
  version INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  published_at INTEGER NOT NULL,
  PRIMARY KEY (quiz_id, version)
);

CREATE TABLE news (
  quiz_id TEXT PRIMARY KEY REFERENCES quizzes(quiz_id),
  message TEXT NOT NULL,
  url TEXT NOT NULL
);

CREATE TABLE track_records (
  id INTEGER PRIMARY KEY,
  quiz_id TEXT NOT NULL REFERENCES quizzes(quiz_id),
  current_millis INTEGER NOT NULL,
  digest TEXT NOT NULL,
  fields TEXT NOT NULL,
  received_at INTEGER NOT NULL,
  UNIQUE (quiz_id, current_millis, digest)
);
