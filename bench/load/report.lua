-- Shared parts of the wrk scripts here: paged form posts, and one line of figures at the end
-- that the driver reads.
local report = {}

-- A request function posting the form body `bodyOfPage(page)` to `path`, with the pages spread
-- over PAGES pages (default 20) from FIRST_PAGE on (default 1), as players page through a list;
-- ORDER=fastest asks for the fastest-first order.
function report.pagedPosts(path, bodyOfPage)
  local pages = tonumber(os.getenv("PAGES") or "20")
  local first = tonumber(os.getenv("FIRST_PAGE") or "1")
  local order = os.getenv("ORDER") and ("&order=" .. os.getenv("ORDER")) or ""
  local counter = 0
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
  return function()
    counter = counter + 1
    return wrk.format(nil, path, nil, bodyOfPage((counter * 7) % pages + first) .. order)
  end
end

function report.done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local failed = summary.errors.status + summary.errors.connect + summary.errors.read +
                 summary.errors.write + summary.errors.timeout
  io.write(string.format("RESULT requests=%d rps=%.0f p50_ms=%.2f p99_ms=%.2f max_ms=%.2f non2xx=%d socket_errors=%d timeouts=%d\n",
    summary.requests, summary.requests / seconds, latency:percentile(50) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000, summary.errors.status, failed - summary.errors.status, summary.errors.timeout))
end

return report
