-- create.php as the game sends it, from the accounts in ACCOUNTS (a file of "id token" lines, one
-- account per connection in turn), publishing the real runs in RUNS (a file of "track class time
-- base64" lines, as ct2-race --record makes them: car 7 without upgrades), since the service
-- checks every recording.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
local report = require("report")

local accounts = {}
for line in io.lines(os.getenv("ACCOUNTS")) do
  local id, token = line:match("^(%d+) (%S+)$")
  if id then accounts[#accounts + 1] = { id = id, token = token } end
end
local runs = {}
for line in io.lines(os.getenv("RUNS")) do
  local track, class, timer, recording = line:match("^(%d+) (%d+) (%S+) (%S+)$")
  if track then runs[#runs + 1] = { track = track, class = class, timer = timer, recording = recording } end
end
local counter = 0
local thread_number = 0
local threads = {}

function setup(thread)
  thread_number = thread_number + 1
  thread:set("offset", thread_number)
  table.insert(threads, thread)
end

wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

function request()
  counter = counter + 1
  local account = accounts[(counter * 13 + (offset or 0) * 101) % #accounts + 1]
  local run = runs[counter % #runs + 1]
  -- A recording made alone starts on spot 1, so a challenger takes spot 2.
  return wrk.format(nil, "/cindertrack2/create.php", { ["X-Account-Token"] = account.token },
    "image_file=" .. run.recording .. "&image_filename=data.txt&game=Race&userid=" .. account.id ..
    "&track=" .. run.track .. "&numlaps=10&kart=7&timer=" .. run.timer .. "&startside=2&cartype=" .. run.class ..
    "&carnumber=7&upgrades=none")
end

done = report.done
