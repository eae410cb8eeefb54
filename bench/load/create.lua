-- create.php as the game sends it, from the accounts in ACCOUNTS (a file of "id token" lines, one
-- account per connection in turn), with valid race times between 60 and 300 seconds.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
local report = require("report")

local accounts = {}
for line in io.lines(os.getenv("ACCOUNTS")) do
  local id, token = line:match("^(%d+) (%S+)$")
  if id then accounts[#accounts + 1] = { id = id, token = token } end
end
-- "3.46,0,-90,3.52,-0.01,-90.5,/" in Base64: a short recording; its size does not matter here.
local recording = "My40NiwwLC05MCwzLjUyLC0wLjAxLC05MC41LC8="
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
  local timer = string.format("%.2f", 60 + (counter * 37 % 24000) / 100)
  return wrk.format(nil, "/cindertrack2/create.php", { ["X-Account-Token"] = account.token },
    "image_file=" .. recording .. "&image_filename=data.txt&game=Race&userid=" .. account.id ..
    "&track=" .. (counter % 10 + 1) .. "&numlaps=10&kart=" .. (counter % 12 + 1) .. "&timer=" .. timer ..
    "&startside=2&cartype=" .. (counter % 4 + 1) .. "&carnumber=7")
end

done = report.done
