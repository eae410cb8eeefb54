#!/usr/bin/env bash
# Builds ICU's common library (character properties, UTF-8) for the web from Debian's source
# package into PREFIX/lib/libicuuc.a, without its data file: what the game asks of ICU (character
# types and properties) is compiled into the library itself. Usage: build-icu.sh PREFIX WORKDIR
set -euo pipefail
prefix=$1
work=$2
jobs=${CT2_WEB_JOBS:-$(nproc)}
mkdir -p "$prefix/lib" "$work/objects"
cd "$work"
apt-get source --download-only -qq icu >/dev/null 2>&1 || true
tarball=$(ls icu_*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -n1)
[[ -n $tarball ]] || { echo "apt-get source icu fetched nothing" >&2; exit 1; }
tar xf "$tarball"
cd icu/source
# ICU's own build needs a native build beside it for its tools; the common sources need none.
ls common/*.cpp stubdata/stubdata.cpp | xargs -P "$jobs" -I{} sh -c \
    'em++ -c -O2 -std=c++17 -DU_COMMON_IMPLEMENTATION -DU_STATIC_IMPLEMENTATION -Icommon "$1" \
        -o "$2/objects/$(basename "$1" .cpp).o"' sh {} "$work"
emar rcs "$prefix/lib/libicuuc.a" "$work"/objects/*.o
