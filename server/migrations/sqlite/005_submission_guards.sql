-- Every saved submission of a player: its Idempotency-Key (if sent) and a digest of value and
-- checksum, so a repeat is answered without saving again, and its time, so a player's pace is known.
CREATE TABLE submissions (
  id INTEGER PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id),
  idem_key TEXT,
  value_digest TEXT NOT NULL,
  group_id INTEGER,
  registered INTEGER NOT NULL,
  saved_at INTEGER NOT NULL
);
CREATE INDEX submissions_key ON submissions(player_id, idem_key);
CREATE INDEX submissions_recent ON submissions(player_id, saved_at);
CREATE INDEX submissions_age ON submissions(saved_at);

-- Bytes of tracking records stored per quiz and UTC day (day = received_at / 86400000).
CREATE TABLE track_budget (
  quiz_id TEXT NOT NULL,
  day INTEGER NOT NULL,
  bytes INTEGER NOT NULL,
  PRIMARY KEY (quiz_id, day)
) WITHOUT ROWID;

-- What the removal of players that never played, joined or registered looks up.
CREATE INDEX players_unnamed ON players(created_at) WHERE name IS NULL;
CREATE INDEX score_groups_owner ON score_groups(owner_id);
CREATE INDEX registrations_player ON registrations(player_id);
