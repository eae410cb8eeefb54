#!/usr/bin/env bash
# Installs the Debian packages that are missing, in two lists:
#   scripts/install-deps.sh --play   what ./play.sh needs: build and run the game and the local race service
#   scripts/install-deps.sh          that and what ./test.sh adds: test and benchmark libraries, a
#                                    PostgreSQL server, a virtual X server, the packaging tools
# Quiet and quick when everything is already there; uses sudo when not run as root.
set -euo pipefail

play=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core
  libbox2d-dev libopenal-dev libsndfile1-dev
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libsqlite3-dev libpq-dev
  libboost-dev libicu-dev
)
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev libboost-system-dev
  postgresql
  wrk curl sqlite3 bc python3
  xvfb xauth x11-utils
  desktop-file-utils appstream
  dpkg-dev debhelper lintian
  libx11-dev libxext-dev xdotool  # bench/window_frames.sh grabs the window from outside the game
  clang libclang-rt-14-dev ccache  # the sanitizer tests and the fuzz targets (scripts/sanitized-tests.sh)
  emscripten chromium nodejs  # the web build and its browser tests (scripts/build-web.sh)
)

packages=("${play[@]}")
[[ ${1:-} == --play ]] || packages+=("${tests[@]}")

# One question to dpkg for all of them, so that the check costs nothing when all are there.
declare -A installed=()
while read -r package status; do
  [[ $status == "install ok installed" ]] && installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
  [[ -n ${installed[$package]:-} ]] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
