-- getraces.php for one track, all classes, pages spread over the first PAGES pages as players page
-- through the browser. TRACK and PAGES come from the environment (defaults 3 and 20).
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
local report = require("report")

local track = os.getenv("TRACK") or "3"
local pages = tonumber(os.getenv("PAGES") or "20")
local counter = 0

wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

function request()
  counter = counter + 1
  local page = (counter * 7) % pages + 1
  return wrk.format(nil, "/cindertrack2/getraces.php", nil,
    "CarType=5&CurrentTrack=" .. track .. "&NumLaps=10&Page=" .. page)
end

done = report.done
