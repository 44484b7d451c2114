-- wrk script of real game calls: each request is one call of one of the players in ACCOUNTS (lines
-- "uid token session", written by `server_load_bench --server URL --accounts FILE --players N`), cycling
-- through the bench's round (story start, choice, clear, shop purchase, mail collect and delete,
-- attendance). A sequence number keeps every request distinct, so none is answered as a retry.
--   ACCOUNTS=/tmp/accounts wrk -t8 -c64 -d10s -s bench/server-load/wrk_game.lua http://127.0.0.1:PORT
local players = {}
local seq = 0
local calls = {
  {"story", 12, '"INDEX":100'},
  {"story", 4, '"INDEX":11'},
  {"story", 11, '"INDEX":100,"SELECT":{"11":"0","DT":"0"}'},
  {"shop", 1, '"INDEX":6'},
  {"mail", 2, ''},
  {"mail", 3, ''},
  {"user", 12, '"INDEX":1,"AD":0'},
}

function setup(thread)
  thread:set("id", tostring(math.random(1, 1000000)))
end

function init(args)
  for line in io.lines(os.getenv("ACCOUNTS") or "/tmp/accounts") do
    local uid, token, session = line:match("(%S+) (%S+) (%S+)")
    if uid then players[#players + 1] = {uid, token, session} end
  end
  seq = tonumber(id) * 1000
end

function request()
  seq = seq + 1
  local p = players[(seq % #players) + 1]
  local c = calls[(math.floor(seq / #players) % #calls) + 1]
  local members = c[3] ~= "" and ("," .. c[3]) or ""
  local envelope = string.format('{"UUID":"%s","LOCAL_DT":"0","API_TYPE":%d,"SERVER_VERSION":1,"SEQ":%d%s}',
                                 p[1], c[2], seq, members)
  local body = '{"data":"' .. envelope:gsub('"', '\\"') .. '"}'
  return wrk.format("POST", "/functions/" .. c[1], {
    ["Content-Type"] = "application/json",
    ["Authorization"] = "Bearer " .. p[2],
    ["X-Device-Session"] = p[3],
  }, body)
end

function done(summary, latency, requests)
  io.write(string.format("wrk: %d calls, %.0f calls/s, p50 %.2f ms, p99 %.2f ms, errors %d\n",
    summary.requests, summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout))
end
