-- The batch's save of migration 010 checks two things more, one submission after another, before
-- the checks it had: outcome 4 for a group deleted since the request found it (its score would
-- break the reference to the group and so the whole call; the other saves of the call go on), and
-- outcome 5 for an Idempotency-Key the player's saved submission holds with another value,
-- checksum or group (the first submission is not answered again, and the new one is not saved).
-- Arguments, rows and the other outcomes are those of migration 010.
CREATE OR REPLACE FUNCTION quiz_save_scores(p_batch JSONB)
RETURNS TABLE (o_outcome BIGINT, o_version BIGINT, o_points BIGINT, o_reached_by BIGINT, o_score BIGINT,
               o_group BIGINT, o_registered BIGINT)
-- Plans are made once per connection and kept: see migration 009.
SET enable_seqscan = off
LANGUAGE plpgsql AS $$
DECLARE
  b RECORD;
  earlier RECORD;
  repeated BOOLEAN;
  last_saved BIGINT;
  games BIGINT;
  at INT;
  ids REGCLASS := pg_get_serial_sequence('scores', 'id');
  quizzes TEXT[];
  versions BIGINT[];
  outcomes BIGINT[] := '{}';
  checked BIGINT[] := '{}';
  groups BIGINT[] := '{}';
  registered BIGINT[] := '{}';
  -- The saved ones, in order.
  s_ord BIGINT[] := '{}';
  s_id BIGINT[] := '{}';
  s_quiz TEXT[] := '{}';
  s_player BIGINT[] := '{}';
  s_group BIGINT[] := '{}';
  s_points BIGINT[] := '{}';
  s_now BIGINT[] := '{}';
  s_email TEXT[] := '{}';
  s_key TEXT[] := '{}';
  s_digest TEXT[] := '{}';
BEGIN
  SELECT array_agg(DISTINCT e->>'quiz' ORDER BY e->>'quiz') INTO quizzes FROM jsonb_array_elements(p_batch) e;
  INSERT INTO ranking_versions (quiz_id, version) SELECT q, 0 FROM unnest(quizzes) q
  ON CONFLICT (quiz_id) DO NOTHING;
  SELECT array_agg(rv.version ORDER BY rv.quiz_id) INTO versions FROM (
    SELECT quiz_id, version FROM ranking_versions WHERE quiz_id = ANY (quizzes) ORDER BY quiz_id FOR UPDATE) rv;

  FOR b IN SELECT r.*, e.ord FROM jsonb_array_elements(p_batch) WITH ORDINALITY AS e(entry, ord),
             jsonb_to_record(e.entry) AS r(
               quiz TEXT, player BIGINT, name TEXT, skeleton TEXT, folded TEXT, points BIGINT, grp BIGINT,
               email TEXT, now BIGINT, key TEXT, digest TEXT, keys_since BIGINT, repeats_since BIGINT,
               last_game_after BIGINT, day_since BIGINT, games_per_day BIGINT)
           ORDER BY e.ord LOOP
    at := array_position(quizzes, b.quiz);
    checked := array_append(checked, versions[at]);
    groups := array_append(groups, 0::BIGINT);
    registered := array_append(registered, 0::BIGINT);

    -- The group, locked until the commit: a deletion that has begun is waited for and then seen.
    IF b.grp IS NOT NULL THEN
      PERFORM 1 FROM score_groups g WHERE g.id = b.grp FOR KEY SHARE;
      IF NOT FOUND THEN
        outcomes := array_append(outcomes, 4::BIGINT);
        CONTINUE;
      END IF;
    END IF;

    repeated := false;
    IF b.key IS NOT NULL AND b.keys_since <> 0 THEN
      SELECT s.group_id, s.registered, s.value_digest INTO earlier FROM submissions s
      WHERE s.player_id = b.player AND s.idem_key = b.key AND s.saved_at >= b.keys_since ORDER BY s.id DESC LIMIT 1;
      IF FOUND AND (earlier.value_digest <> b.digest OR COALESCE(earlier.group_id, 0) <> COALESCE(b.grp, 0)) THEN
        outcomes := array_append(outcomes, 5::BIGINT);
        CONTINUE;
      END IF;
      repeated := FOUND;
    ELSIF b.key IS NULL AND b.repeats_since <> 0 THEN
      SELECT s.group_id, s.registered INTO earlier FROM submissions s
      WHERE s.player_id = b.player AND s.value_digest = b.digest AND s.saved_at >= b.repeats_since
      ORDER BY s.id DESC LIMIT 1;
      repeated := FOUND;
    END IF;
    IF repeated THEN
      outcomes := array_append(outcomes, 2::BIGINT);
      groups[b.ord] := COALESCE(earlier.group_id, 0);
      registered[b.ord] := earlier.registered;
      CONTINUE;
    END IF;

    IF b.last_game_after <> 0 OR b.games_per_day <> 0 THEN
      SELECT MAX(s.saved_at), COUNT(*) INTO last_saved, games FROM submissions s
      WHERE s.player_id = b.player
        AND s.saved_at >= CASE WHEN b.games_per_day <> 0 THEN b.day_since ELSE b.last_game_after END;
      IF (b.last_game_after <> 0 AND last_saved IS NOT NULL AND last_saved > b.last_game_after)
         OR (b.games_per_day <> 0 AND games >= b.games_per_day) THEN
        outcomes := array_append(outcomes, 3::BIGINT);
        CONTINUE;
      END IF;
    END IF;

    -- An unchanged name is left alone, keys and all; a changed one is written now, so that the
    -- later submissions of the call are checked against it.
    IF NOT EXISTS (SELECT 1 FROM players me WHERE me.id = b.player AND me.name = b.name) THEN
      IF EXISTS (SELECT 1 FROM players o WHERE o.quiz_id = b.quiz AND o.id <> b.player
                 AND (o.name_skeleton = b.skeleton OR o.name_folded_skeleton = b.folded)) THEN
        outcomes := array_append(outcomes, 1::BIGINT);
        CONTINUE;
      END IF;
      -- A name another process gave its player since the check breaks the keys' constraint, which
      -- ends the caller's transaction (see migration 009).
      UPDATE players SET name = b.name, name_skeleton = b.skeleton, name_folded_skeleton = b.folded
      WHERE id = b.player;
    END IF;

    outcomes := array_append(outcomes, 0::BIGINT);
    versions[at] := versions[at] + 1;
    checked[b.ord] := versions[at];
    s_ord := array_append(s_ord, b.ord);
    s_id := array_append(s_id, nextval(ids));
    s_quiz := array_append(s_quiz, b.quiz);
    s_player := array_append(s_player, b.player);
    s_group := array_append(s_group, b.grp);
    s_points := array_append(s_points, b.points);
    s_now := array_append(s_now, b.now);
    s_email := array_append(s_email, b.email);
    s_key := array_append(s_key, b.key);
    s_digest := array_append(s_digest, b.digest);
  END LOOP;

  IF cardinality(s_ord) = 0 THEN
    RETURN QUERY SELECT o.outcome, checked[o.ord], 0::BIGINT, 0::BIGINT, 0::BIGINT, groups[o.ord], registered[o.ord]
    FROM unnest(outcomes) WITH ORDINALITY AS o(outcome, ord) ORDER BY o.ord;
    RETURN;
  END IF;
  UPDATE ranking_versions rv SET version = n.version FROM unnest(quizzes, versions) AS n(quiz_id, version)
  WHERE rv.quiz_id = n.quiz_id AND rv.version <> n.version;
  INSERT INTO scores (id, quiz_id, player_id, group_id, points, played_at)
  SELECT * FROM unnest(s_id, s_quiz, s_player, s_group, s_points, s_now) ORDER BY 1;
  INSERT INTO submissions (player_id, idem_key, value_digest, group_id, registered, saved_at)
  SELECT player, key, digest, grp, CASE WHEN email IS NOT NULL AND grp IS NOT NULL THEN 1 ELSE 0 END, now
  FROM unnest(s_player, s_key, s_digest, s_group, s_email, s_now) AS n(player, key, digest, grp, email, now);
  INSERT INTO registrations AS r (group_id, player_id, email, registered_at)
  SELECT grp, player, email, now FROM unnest(s_group, s_player, s_email, s_now) AS n(grp, player, email, now)
  WHERE grp IS NOT NULL AND email IS NOT NULL
  ON CONFLICT (group_id, player_id) DO UPDATE SET email = excluded.email;

  RETURN QUERY
  WITH saved AS (
    SELECT * FROM unnest(s_ord, s_id, s_quiz, s_player, s_group, s_points, s_now)
      AS n(ord, id, quiz, player, grp, points, now)),
  added AS (
    INSERT INTO totals AS t (quiz_id, group_id, player_id, points, last_played_at, reached_by)
    SELECT quiz, 0, player, points, now, id FROM saved
    UNION ALL SELECT quiz, grp, player, points, now, id FROM saved WHERE grp IS NOT NULL
    ON CONFLICT (quiz_id, group_id, player_id) DO UPDATE SET
      points = t.points + excluded.points, last_played_at = excluded.last_played_at,
      reached_by = CASE WHEN excluded.points > 0 THEN excluded.reached_by ELSE t.reached_by END
    RETURNING t.group_id, t.player_id, t.points, t.reached_by)
  SELECT o.outcome, checked[o.ord], COALESCE(a.points, 0), COALESCE(a.reached_by, 0), COALESCE(s.id, 0),
         groups[o.ord], registered[o.ord]
  FROM unnest(outcomes) WITH ORDINALITY AS o(outcome, ord)
  LEFT JOIN saved s ON s.ord = o.ord
  LEFT JOIN added a ON a.player_id = s.player AND a.group_id = COALESCE(s.grp, 0)
  ORDER BY o.ord;
END $$;
