-- 100,000 players with 10 games each, spread over the last 30 days; :now is set by the caller.
PRAGMA journal_mode=WAL;
BEGIN;
-- The name keys stand in for those the service computes: unique, which is all the benchmark needs.
INSERT INTO players (id, quiz_id, uid, name, name_skeleton, name_folded_skeleton, created_at)
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)
SELECT i, 'allgemeinwissen', printf('%032x', i), 'Spieler ' || i, 'spieler ' || i, 'spieler ' || i, 0 FROM n;
INSERT INTO scores (quiz_id, player_id, group_id, points, played_at)
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)
SELECT 'allgemeinwissen', i % 100000 + 1, NULL, (i * 7919) % 49500, @NOW@ - i * 2592 FROM n;
-- The counts that the service's saves keep beside the games.
INSERT INTO game_bands (quiz_id, band, games) SELECT quiz_id, points / 100, COUNT(*) FROM scores GROUP BY 1, 2;
INSERT INTO game_hours (quiz_id, hour, band, games)
SELECT quiz_id, played_at / 3600000, points / 1000, COUNT(*) FROM scores GROUP BY 1, 2, 3;
INSERT INTO totals (quiz_id, group_id, player_id, points, last_played_at, reached_by)
SELECT quiz_id, 0, player_id, SUM(points), MAX(played_at), MAX(id) FROM scores GROUP BY quiz_id, player_id;
COMMIT;
ANALYZE;
