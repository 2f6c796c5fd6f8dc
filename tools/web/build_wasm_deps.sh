#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_mixer, Box2D, and GoogleTest and Google
# Benchmark for the wasm test programs) from Debian's own source packages with Debian's
# emscripten, as static wasm libraries. Nothing comes from anywhere but the Debian archive.
#
# The result goes to a cache folder outside the checkout, keyed by the package versions, the
# compiler and the options below, so later builds and CI runs reuse it:
#   ${PH_WASM_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/portal-horde/wasm-deps}/<key>
# The last line printed is that folder (the CMake prefix to give the web preset).
#
# usage: tools/web/build_wasm_deps.sh [--print-prefix]
#   --print-prefix   print the folder the current key names, build nothing
set -euo pipefail

CACHE_ROOT=${PH_WASM_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/portal-horde/wasm-deps}
SOURCES=(libsdl2 libsdl2-mixer box2d googletest benchmark)

# One flag set for every library: the game throws and catches C++ exceptions in wasm.
COMMON_FLAGS="-O2 -fwasm-exceptions"
# SDL without its software renderer, surface blitters, RLE and YUV code (SDL_LEAN_AND_MEAN):
# the game draws through WebGL, and those are a quarter of the download.
SDL2_FLAGS="-DSDL_LEAN_AND_MEAN=1"
# SDL's own UTF-8 conversions rather than the C library's iconv, whose character set tables
# were about 100 KB of the gzipped download.
SDL2_OPTIONS="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
 -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF
 -DSDL_SYSTEM_ICONV=OFF"
MIXER_OPTIONS="-DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF
 -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF
 -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF
 -DSDL2MIXER_WAVPACK=OFF"
BOX2D_OPTIONS="-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF"
GTEST_OPTIONS="-DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON"
BENCH_OPTIONS="-DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF
 -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF
 -DHAVE_STD_REGEX=ON -DHAVE_POSIX_REGEX=OFF -DHAVE_STEADY_CLOCK=ON -DHAVE_THREAD_SAFETY_ATTRIBUTES=OFF"

work=""

log() { echo "wasm-deps: $*" >&2; }

# The deb-src entry, versions and unpacked sources (shared with the native Box2D build).
# shellcheck source=../debian_source.sh
source "$(dirname "${BASH_SOURCE[0]}")/../debian_source.sh"

compute_key() {
    local text="emcc=$(emcc --version 2>/dev/null | head -1)"
    for p in "${SOURCES[@]}"; do text+=" $p=$(source_version "$p")"; done
    text+=" flags=$COMMON_FLAGS sdl=$SDL2_FLAGS $SDL2_OPTIONS mixer=$MIXER_OPTIONS box2d=$BOX2D_OPTIONS"
    text+=" gtest=$GTEST_OPTIONS bench=$BENCH_OPTIONS script=3"
    echo "$text" | sha256sum | cut -c1-16
}

# Builds out of the shared source folder, in the work folder.
build_one() {
    local name=$1 src=$2 prefix=$3 flags=$COMMON_FLAGS
    local out="$work/build-$name"
    shift 3
    [ "$name" = SDL2 ] && flags="$COMMON_FLAGS $SDL2_FLAGS"
    log "building $name"
    mkdir -p "$out"
    # shellcheck disable=SC2068
    emcmake cmake -S "$src" -B "$out/build-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" $@ \
        >"$out/configure.log" 2>&1 || { tail -30 "$out/configure.log" >&2; exit 1; }
    cmake --build "$out/build-wasm" -j "${PH_JOBS:-4}" >"$out/build.log" 2>&1 ||
        { tail -30 "$out/build.log" >&2; exit 1; }
    cmake --install "$out/build-wasm" >"$out/install.log" 2>&1 ||
        { tail -30 "$out/install.log" >&2; exit 1; }
}

main() {
    command -v emcmake >/dev/null || { log "emscripten is not installed"; exit 1; }
    ensure_deb_src libsdl2
    local key prefix
    key=$(compute_key)
    prefix="$CACHE_ROOT/$key"
    if [ "${1:-}" = "--print-prefix" ]; then echo "$prefix"; return 0; fi
    if [ -f "$prefix/.complete" ]; then
        log "reusing $prefix"
        echo "$prefix"
        return 0
    fi
    # One builder per key: a second configure waits and then reuses what the first built.
    mkdir -p "$CACHE_ROOT"
    exec 8>"$CACHE_ROOT/$key.lock"
    flock 8
    if [ -f "$prefix/.complete" ]; then
        log "reusing $prefix"
        echo "$prefix"
        return 0
    fi

    export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
    work=$(mktemp -d "${TMPDIR:-/tmp}/ph-wasm-deps.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    # Installed straight into the final folder (the libraries' CMake files keep their path);
    # each library leaves a marker, so an interrupted build resumes with the next one, and the
    # marker written last tells a whole build from an interrupted one.
    mkdir -p "$prefix"
    local p="$prefix" pkg name options
    for entry in "libsdl2 SDL2" "libsdl2-mixer SDL2_mixer" "box2d Box2D" \
        "googletest GoogleTest" "benchmark benchmark"; do
        read -r pkg name <<<"$entry"
        [ -f "$p/.built-$name" ] && continue
        local src
        src=$(debian_source "$pkg")
        case $name in
            SDL2) options=$SDL2_OPTIONS ;;
            SDL2_mixer) options="$MIXER_OPTIONS -DSDL2_DIR=$p/lib/cmake/SDL2" ;;
            Box2D) options=$BOX2D_OPTIONS ;;
            GoogleTest) options=$GTEST_OPTIONS ;;
            # Without git history the library's version comes from the package.
            benchmark) options="$BENCH_OPTIONS -DGIT_VERSION=${src##*-}" ;;
        esac
        # shellcheck disable=SC2086
        build_one "$name" "$src" "$p" $options
        touch "$p/.built-$name"
    done

    {
        for q in "${SOURCES[@]}"; do echo "$q $(source_version "$q")"; done
        echo "emcc $(emcc --version | head -1)"
    } >"$p/VERSIONS"
    touch "$p/.complete"
    log "installed into $prefix"
    echo "$prefix"
}

main "$@"
