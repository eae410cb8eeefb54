-- searchraces.php for one player (PLAYER, default "Heavy"), pages spread over the first PAGES.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
local report = require("report")

local player = os.getenv("PLAYER") or "Heavy"

request = report.pagedPosts("/cindertrack2/searchraces.php", function(page)
  return "UserName=" .. player .. "&NumLaps=10&Page=" .. page .. "&refresh=true"
end)

done = report.done
