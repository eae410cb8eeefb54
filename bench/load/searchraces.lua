-- searchraces.php for one player (PLAYER, default "Heavy"), pages spread over the first PAGES.
package.path = debug.getinfo(1, "S").source:match("@(.*/)") .. "?.lua;" .. package.path
local report = require("report")

local player = os.getenv("PLAYER") or "Heavy"
local pages = tonumber(os.getenv("PAGES") or "20")
local counter = 0

wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"

function request()
  counter = counter + 1
  local page = (counter * 7) % pages + 1
  return wrk.format(nil, "/cindertrack2/searchraces.php", nil,
    "UserName=" .. player .. "&NumLaps=10&Page=" .. page .. "&refresh=true")
end

done = report.done
