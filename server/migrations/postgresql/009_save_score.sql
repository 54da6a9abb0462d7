-- A submission's save as one call, so that the writer's batches cost one round trip per save: the
-- steps of ScoreRepo::saveIn (store/scores.cpp), which both stores must keep alike. Outcome 0 saved,
-- 1 the name is held by another player of the quiz, 2 a repeat (of the saved submission's group and
-- registration), 3 too soon or past the day's games. Only a save writes anything, and only a save
-- raises the quiz's ranking version; every call first locks the version row, so that concurrent
-- saves of one quiz (from any process) check and write one after another.
CREATE FUNCTION quiz_save_score(
  p_quiz TEXT, p_player BIGINT, p_name TEXT, p_skeleton TEXT, p_folded TEXT, p_points BIGINT,
  p_group BIGINT, p_email TEXT, p_now BIGINT, p_key TEXT, p_digest TEXT, p_keys_since BIGINT,
  p_repeats_since BIGINT, p_last_game_after BIGINT, p_day_since BIGINT, p_games_per_day BIGINT)
RETURNS TABLE (o_outcome BIGINT, o_version BIGINT, o_points BIGINT, o_reached_by BIGINT, o_group BIGINT,
               o_registered BIGINT)
-- Every lookup of the function is by key. Its plans are made once per connection and kept, so one
-- made while a table was (nearly) empty, as submissions is on a new database, must not scan it whole
-- once it has grown.
SET enable_seqscan = off
LANGUAGE plpgsql AS $$
DECLARE
  v BIGINT;
  score_id BIGINT;
  total BIGINT;
  reached BIGINT;
  last_saved BIGINT;
  games BIGINT;
  earlier RECORD;
  repeated BOOLEAN := false;
BEGIN
  INSERT INTO ranking_versions (quiz_id, version) VALUES (p_quiz, 0) ON CONFLICT (quiz_id) DO NOTHING;
  SELECT rv.version INTO v FROM ranking_versions rv WHERE rv.quiz_id = p_quiz FOR UPDATE;

  IF p_key IS NOT NULL AND p_keys_since <> 0 THEN
    SELECT s.group_id, s.registered INTO earlier FROM submissions s
    WHERE s.player_id = p_player AND s.idem_key = p_key AND s.saved_at >= p_keys_since ORDER BY s.id DESC LIMIT 1;
    repeated := FOUND;
  ELSIF p_key IS NULL AND p_repeats_since <> 0 THEN
    SELECT s.group_id, s.registered INTO earlier FROM submissions s
    WHERE s.player_id = p_player AND s.value_digest = p_digest AND s.saved_at >= p_repeats_since
    ORDER BY s.id DESC LIMIT 1;
    repeated := FOUND;
  END IF;
  IF repeated THEN
    RETURN QUERY SELECT 2::BIGINT, v, 0::BIGINT, 0::BIGINT, COALESCE(earlier.group_id, 0), earlier.registered;
    RETURN;
  END IF;

  IF p_last_game_after <> 0 OR p_games_per_day <> 0 THEN
    SELECT MAX(s.saved_at), COUNT(*) INTO last_saved, games FROM submissions s
    WHERE s.player_id = p_player
      AND s.saved_at >= CASE WHEN p_games_per_day <> 0 THEN p_day_since ELSE p_last_game_after END;
    IF (p_last_game_after <> 0 AND last_saved IS NOT NULL AND last_saved > p_last_game_after)
       OR (p_games_per_day <> 0 AND games >= p_games_per_day) THEN
      RETURN QUERY SELECT 3::BIGINT, v, 0::BIGINT, 0::BIGINT, 0::BIGINT, 0::BIGINT;
      RETURN;
    END IF;
  END IF;

  -- An unchanged name is left alone, keys and all.
  IF NOT EXISTS (SELECT 1 FROM players me WHERE me.id = p_player AND me.name = p_name) THEN
    IF EXISTS (SELECT 1 FROM players o WHERE o.quiz_id = p_quiz AND o.id <> p_player
               AND (o.name_skeleton = p_skeleton OR o.name_folded_skeleton = p_folded)) THEN
      RETURN QUERY SELECT 1::BIGINT, v, 0::BIGINT, 0::BIGINT, 0::BIGINT, 0::BIGINT;
      RETURN;
    END IF;
    -- A name another process gave its player since the check above breaks the keys' constraint,
    -- which ends the caller's transaction; the writer then saves again one submission at a time.
    UPDATE players SET name = p_name, name_skeleton = p_skeleton, name_folded_skeleton = p_folded
    WHERE id = p_player;
  END IF;

  UPDATE ranking_versions SET version = v + 1 WHERE quiz_id = p_quiz;
  INSERT INTO scores (quiz_id, player_id, group_id, points, played_at)
  VALUES (p_quiz, p_player, p_group, p_points, p_now) RETURNING id INTO score_id;
  INSERT INTO totals AS t (quiz_id, group_id, player_id, points, last_played_at, reached_by)
  VALUES (p_quiz, 0, p_player, p_points, p_now, score_id)
  ON CONFLICT (quiz_id, group_id, player_id) DO UPDATE SET
    points = t.points + excluded.points, last_played_at = excluded.last_played_at,
    reached_by = CASE WHEN excluded.points > 0 THEN excluded.reached_by ELSE t.reached_by END
  RETURNING t.points, t.reached_by INTO total, reached;
  IF p_group IS NOT NULL THEN
    INSERT INTO totals AS t (quiz_id, group_id, player_id, points, last_played_at, reached_by)
    VALUES (p_quiz, p_group, p_player, p_points, p_now, score_id)
    ON CONFLICT (quiz_id, group_id, player_id) DO UPDATE SET
      points = t.points + excluded.points, last_played_at = excluded.last_played_at,
      reached_by = CASE WHEN excluded.points > 0 THEN excluded.reached_by ELSE t.reached_by END
    RETURNING t.points, t.reached_by INTO total, reached;
    IF p_email IS NOT NULL THEN
      INSERT INTO registrations (group_id, player_id, email, registered_at) VALUES (p_group, p_player, p_email, p_now)
      ON CONFLICT (group_id, player_id) DO UPDATE SET email = excluded.email;
    END IF;
  END IF;
  INSERT INTO submissions (player_id, idem_key, value_digest, group_id, registered, saved_at)
  VALUES (p_player, p_key, p_digest, p_group, CASE WHEN p_email IS NOT NULL AND p_group IS NOT NULL THEN 1 ELSE 0 END,
          p_now);
  RETURN QUERY SELECT 0::BIGINT, v + 1, total, reached, 0::BIGINT, 0::BIGINT;
END $$;
