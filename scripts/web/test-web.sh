#!/usr/bin/env bash
# Builds the web build and tests it in Debian's Chromium against a real ct2-service
# (tests/web/, run by Node's test runner with playwright-core from npm; no browser download).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/build-web.sh" >/dev/null
"$root/scripts/build.sh" ct2-service >/dev/null
cd "$root/tests/web"
if [[ ! -d node_modules/playwright-core ]]; then
    command -v npm >/dev/null || "$root/scripts/web/install-npm.sh"
    npm ci --no-audit --no-fund --silent
fi
exec node --test --test-concurrency=1
