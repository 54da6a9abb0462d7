-- 100,000 players with 10 games each, spread over the last 30 days; @NOW@ is set by the caller.
BEGIN;
-- The name keys stand in for those the service computes: unique, which is all the benchmark needs.
INSERT INTO players (id, quiz_id, uid, name, name_skeleton, name_folded_skeleton, created_at)
SELECT i, 'allgemeinwissen', lpad(to_hex(i), 32, '0'), 'Spieler ' || i, 'spieler ' || i, 'spieler ' || i, 0
FROM generate_series(1::bigint, 100000) AS i;
SELECT setval(pg_get_serial_sequence('players', 'id'), 100000);
INSERT INTO scores (quiz_id, player_id, group_id, points, played_at)
SELECT 'allgemeinwissen', i % 100000 + 1, NULL, (i * 7919) % 49500, @NOW@ - i * 2592
FROM generate_series(0::bigint, 999999) AS i;
INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at, reached_by)
SELECT quiz_id, 0, player_id, SUM(points), MAX(played_at), MAX(id) FROM scores GROUP BY quiz_id, player_id;
COMMIT;
-- Sets the visibility map, so counts over an index need not visit the table.
VACUUM ANALYZE;
