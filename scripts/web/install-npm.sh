#!/usr/bin/env bash
# npm for the browser tests' tools, from Debian, where the Node.js in use came without it.
set -euo pipefail
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
