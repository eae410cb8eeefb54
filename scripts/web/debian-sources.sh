#!/usr/bin/env bash
# Makes `apt-get source` work: adds source lines for the same mirrors and suites the machine's
# package lists use, when none are there yet, and refreshes the lists once.
set -euo pipefail
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
if grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${lists[@]}"; then
    exit 0
fi
added=/etc/apt/sources.list.d/cindertrack-web-src
if compgen -G '/etc/apt/sources.list.d/*.sources' >/dev/null; then
    cat /etc/apt/sources.list.d/*.sources | sed -E 's/^Types:.*/Types: deb-src/' |
        "${as_root[@]}" tee "$added.sources" >/dev/null
fi
if grep -qsE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list; then
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' | "${as_root[@]}" tee "$added.list" >/dev/null
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq -o DPkg::Lock::Timeout=900
