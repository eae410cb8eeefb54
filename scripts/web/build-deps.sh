#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's own source packages, with
# Emscripten, into PREFIX (include/, lib/). Usage: build-deps.sh PREFIX WORKDIR
# SDL2, SDL2_image (its built-in PNG decoder), SDL2_ttf over FreeType, Box2D, SQLite, and
# libsndfile reading MP3 through mpg123 and LAME. OpenAL comes with Emscripten; of ICU only the
# UTF-8 macros are used, and of nlohmann-json only headers, so those headers are copied.
set -euo pipefail
prefix=$1
work=$2
jobs=${CT2_WEB_JOBS:-$(nproc)}
mkdir -p "$prefix/include" "$prefix/lib" "$work"
cd "$work"

say() { printf '  -- %s\n' "$*"; }

# The original tarball of source package $1, unpacked; prints the folder.
unpack() {
    local package=$1 tarball
    # Some signature files are missing from the mirror; the tarballs themselves are all there.
    apt-get source --download-only -qq "$package" >/dev/null 2>&1 || true
    tarball=$(ls "${package}"_*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | grep -vE 'orig-[a-z0-9]+\.tar' | head -n1)
    [[ -n $tarball ]] || { echo "apt-get source $package fetched nothing" >&2; exit 1; }
    local folder
    folder=$(tar tf "$tarball" | head -n1 | cut -d/ -f1)
    rm -rf "$folder"
    tar xf "$tarball"
    echo "$work/$folder"
}

cmake_build() {
    local source=$1
    shift
    emcmake cmake -S "$source" -B "$source/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$source/configure.log" 2>&1 ||
        { tail -n 40 "$source/configure.log" >&2; exit 1; }
    cmake --build "$source/build-web" -j "$jobs" >"$source/build.log" 2>&1 || { tail -n 40 "$source/build.log" >&2; exit 1; }
    cmake --install "$source/build-web" >/dev/null
}

autotools_build() {
    local source=$1
    shift
    (cd "$source" &&
        emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$prefix" --disable-shared --enable-static \
            "$@" >configure.log 2>&1 && emmake make -j "$jobs" >build.log 2>&1 && emmake make install >/dev/null 2>&1) ||
        { tail -n 40 "$source"/*.log >&2; exit 1; }
}

say "SDL2"
sdl=$(unpack libsdl2)
cmake_build "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

say "FreeType"
freetype=$(unpack freetype)
cmake_build "$freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

say "SDL2_image"
image=$(unpack libsdl2-image)
cmake_build "$image" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_PNG=ON

say "SDL2_ttf"
ttf=$(unpack libsdl2-ttf)
cmake_build "$ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

say "Box2D"
box2d=$(unpack box2d)
cmake_build "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

say "mpg123"
mpg123=$(unpack mpg123)
autotools_build "$mpg123" --with-cpu=generic --disable-components --enable-libmpg123 \
    --with-default-audio=dummy --disable-modules

say "LAME"
lame=$(unpack lame)
autotools_build "$lame" --disable-frontend --disable-decoder --disable-gtktest

say "libsndfile"
sndfile=$(unpack libsndfile)
cmake_build "$sndfile" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
    -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=ON -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULE=ON

say "SQLite"
sqlite=$(unpack sqlite3)
(cd "$sqlite" && ./configure --disable-tcl >configure.log 2>&1 && make sqlite3.c >build.log 2>&1) ||
    { tail -n 40 "$sqlite"/*.log >&2; exit 1; }
emcc -O2 -c "$sqlite/sqlite3.c" -o "$sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_LOCKING_MODE=1  # a page has no shared memory: WAL keeps its index in the heap
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite/sqlite3.o"
cp "$sqlite/sqlite3.h" "$sqlite/sqlite3ext.h" "$prefix/include/"

say "ICU and JSON headers"
cp -r /usr/include/unicode /usr/include/nlohmann "$prefix/include/"
