-- wrk script of bench/server/run, set by the environment:
--   BENCH_MODE     "read": GET BENCH_PATH followed by the uid of a random one of the 100,000 players;
--                  "submit": POST /highscore with the lines of BENCH_BODIES, in order, each of the
--                  BENCH_THREADS threads its own share of the lines;
--                  "mixed": 75 % reads spread over the four rankings, 20 % submissions as above,
--                  5 % tracking records (each a new one).
--   BENCH_SUMMARY  file that done() writes the counts of answers to, one "name value" a line:
--                  requests, errors (socket errors and timeouts), 2xx, 4xx, 5xx, sent
--                  (submissions sent), acked (those answered with nameUnique true), wrapped
--                  (threads that ran out of bodies and began again, which makes later
--                  submissions repeats).
local mode = os.getenv("BENCH_MODE") or "read"
local form = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local rankings = { "/highscore/", "/bestgames24h/", "/bestgames7d/", "/bestgames/" }
local threads = {}

function setup(thread)
  thread:set("id", #threads)
  table.insert(threads, thread)
end

function init(args)
  math.randomseed(os.time() * 131 + id * 7919)
  bodies = {}
  local file = os.getenv("BENCH_BODIES")
  if file and mode ~= "read" then
    local step, n = tonumber(os.getenv("BENCH_THREADS")), 0
    for line in io.lines(file) do
      if n % step == id then bodies[#bodies + 1] = line end
      n = n + 1
    end
  end
  next_body, wrapped, tracked = 1, 0, 0
  track_base = os.time() * 1000 + id * 1000000000
  ok, client, server, sent, acked = 0, 0, 0, 0, 0
end

local function player()
  return string.format("%032x", math.random(1, 100000))
end

local function read(prefix)
  return wrk.format("GET", prefix .. player())
end

local function submit()
  if next_body > #bodies then next_body, wrapped = 1, 1 end
  local body = bodies[next_body]
  next_body, sent = next_body + 1, sent + 1
  return wrk.format("POST", "/highscore", form, body)
end

local function track()
  tracked = tracked + 1
  return wrk.format("POST", "/track", form, string.format(
    "appId=allgemeinwissen&currentMillis=%.0f&seconds=95&screen=bench", track_base + tracked))
end

if mode == "read" then
  local prefix = os.getenv("BENCH_PATH")
  request = function() return read(prefix) end
elseif mode == "submit" then
  request = submit
else
  request = function()
    local r = math.random()
    if r < 0.75 then return read(rankings[math.random(1, #rankings)]) end
    if r < 0.95 then return submit() end
    return track()
  end
  response = function(status, headers, body)
    if status >= 500 then server = server + 1
    elseif status >= 400 then client = client + 1
    elseif status >= 200 and status < 300 then
      ok = ok + 1
      if body:find('"nameUnique":true', 1, true) then acked = acked + 1 end
    end
  end
end

function done(summary, latency, requests)
  local file = os.getenv("BENCH_SUMMARY")
  if not file then return end
  local totals = { ok = 0, client = 0, server = 0, sent = 0, acked = 0, wrapped = 0 }
  for _, t in ipairs(threads) do
    for name in pairs(totals) do totals[name] = totals[name] + (t:get(name) or 0) end
  end
  local e = summary.errors
  local out = io.open(file, "w")
  out:write(string.format("requests %d\nerrors %d\n2xx %d\n4xx %d\n5xx %d\nsent %d\nacked %d\nwrapped %d\n",
    summary.requests, e.connect + e.read + e.write + e.timeout, totals.ok, totals.client,
    totals.server, totals.sent, totals.acked, totals.wrapped))
  out:close()
end
