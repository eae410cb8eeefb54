#!/usr/bin/env bash
# Builds the Debian packages from the source tree as a packager would (dpkg-buildpackage), checks
# what each holds and runs lintian on them: no error and no warning may remain.
# Usage: debian_packages.sh SOURCE_DIR WORK_DIR   (CT2_PACKAGE_JOBS: parallel jobs, default nproc)
set -euo pipefail
source_dir=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (dpkg-dev, debhelper, lintian)"; exit 77; }
done

# A copy of the tracked files at a fixed place, so that ccache finds the last build's objects.
rm -rf "$work"
tree=$work/cindertrack
mkdir -p "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files deleted in the working tree are left out, as a commit would leave them.
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 cp --parents -t "$tree" 2>/dev/null) || true
else
    (cd "$source_dir" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$tree"
fi

start=$SECONDS
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=${CT2_PACKAGE_JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
    { tail -40 "$work/build.log"; fail "dpkg-buildpackage failed"; }
echo "packages built in $((SECONDS - start)) s"

deb() { compgen -G "$work/$1_*.deb" | head -1; }
game=$(deb cindertrack) data=$(deb cindertrack-data) service=$(deb ct2-service)
[[ -n $game && -n $data && -n $service ]] || fail "expected three packages, got: $(ls "$work")"

lintian --fail-on error,warning "$work"/*.changes || fail "lintian reports errors or warnings"

contents() { dpkg-deb -c "$1" | awk '{print $6}'; }
has() { grep -qx "./$2" <<<"$(contents "$1")" || fail "$(basename "$1") lacks /$2"; }
lacks() { ! grep -q "$2" <<<"$(contents "$1")" || fail "$(basename "$1") should not hold $2"; }
has "$game" usr/games/cindertrack
has "$game" usr/games/ct2-race
has "$game" usr/share/applications/example.cindertrack.cindertrack2.desktop
lacks "$game" usr/share/cindertrack/assets
has "$data" usr/share/cindertrack/assets/images/
[[ $(dpkg-deb -f "$data" Architecture) == all ]] || fail "the data package is not Architecture: all"
has "$service" usr/bin/ct2-service
has "$service" lib/systemd/system/ct2-service.service
! grep -q libpq <<<"$(dpkg-deb -f "$game" Depends)" || fail "the game depends on libpq"

# The unit is stopped on removal and its links go with a purge.
scripts=$work/service-scripts
dpkg-deb -e "$service" "$scripts"
grep -q "deb-systemd-invoke stop" "$scripts/prerm" || fail "prerm does not stop the service"
grep -q "deb-systemd-helper purge" "$scripts/postrm" || fail "postrm does not forget the unit on purge"
echo "PASS"
