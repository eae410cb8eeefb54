-- getraces.php for one track, all classes, pages spread over the first PAGES pages as players page
-- through the browser. TRACK and PAGES come from the environment (defaults 3 and 20).
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
local report = require("report")

local track = os.getenv("TRACK") or "3"

request = report.pagedPosts("/cindertrack2/getraces.php", function(page)
  return "CarType=5&CurrentTrack=" .. track .. "&NumLaps=10&Page=" .. page
end)

done = report.done
