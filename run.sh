#!/usr/bin/env bash
# Portal Horde: the two set-up commands.
#   ./run.sh play   install what is missing, build, and play
#   ./run.sh test   install what is missing, build, and run every test
#   ./run.sh sweep  build, then check on 20 seeds x 3 game hours that no world stalls
#   ./run.sh balance [--seeds N] [--hours H]   the bot's balance report in build/balance/
#   ./run.sh fuzz [SECONDS]  build the libFuzzer targets (clang) and run each for SECONDS (60)
#   ./run.sh kill [N]        SIGKILL the game N times (500) and check every save it leaves
#   ./run.sh soak [HOURS]    HOURS (24) game hours of autoplay under the sanitizers
#   ./run.sh web [--package] build the browser game and serve it on 127.0.0.1 (or zip it)
#   ./run.sh web-bench       the battle frame natively and as wasm under node, side by side
#   ./run.sh screenshots [--readme]  the game's pictures, every language, upright and wide
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev
    dpkg-dev
    libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-dejavu-core
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
        if [ "$(id -u)" -ne 0 ]; then
            echo "Missing packages: ${missing[*]}"
            echo "Install them as root with:"
            echo "  apt-get update && $cmd"
            exit 1
        fi
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    # Box2D is compiled with the game from Debian's source package: a deb-src entry (added as
    # root) and the unpacked source in the cache; the build's configure finds it there.
    tools/debian_source.sh box2d >/dev/null
}

build() {
    cmake --preset default >/dev/null
    cmake --build build -j "$(nproc)"
}

# The web build: Debian's emscripten; the wasm libraries come from Debian's source packages
# (tools/web/build_wasm_deps.sh, cached outside the checkout).
WEB_PACKAGES=(emscripten node-acorn nodejs fonttools dpkg-dev python3-brotli)

# Builds the whole web tree, or only the targets given after --.
build_web() {
    local extra=() targets=()
    while [ $# -gt 0 ]; do
        if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
        extra+=("$1"); shift
    done
    install_missing "${WEB_PACKAGES[@]}" "${extra[@]}"
    export NODE_PATH=/usr/share/nodejs
    cmake --preset web >/dev/null
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build build-web -j "$(nproc)" --target "${targets[@]}"
    else
        cmake --build build-web -j "$(nproc)"
    fi
}

# ---- fuzzing, kill and soak runs ----
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev python3)
FUZZ_TARGETS=(save_text_fuzzer csv_fuzzer tables_fuzzer event_json_fuzzer page_fuzzer
              date_text_fuzzer prefs_fuzzer record_fuzzer)

fuzz_build() {
    install_missing "${FUZZ_PACKAGES[@]}"
    cmake --preset fuzz >/dev/null
    cmake --build build-fuzz -j "$(nproc)" --target "${FUZZ_TARGETS[@]}"
}

# Every target at once, each for $1 seconds, on the corpus kept in fuzz/corpus/<target>/ plus
# what earlier runs found (build-fuzz/corpus/); crashes land in build-fuzz/findings/.
fuzz_run() {
    local seconds=$1 failed=0 pids=() t
    mkdir -p build-fuzz/findings build-fuzz/logs
    for t in "${FUZZ_TARGETS[@]}"; do
        mkdir -p "build-fuzz/corpus/$t" "fuzz/corpus/$t"
        ASAN_OPTIONS=detect_leaks=1 ./build-fuzz/bin/"$t" -max_total_time="$seconds" \
            -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="build-fuzz/findings/$t-" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
            >"build-fuzz/logs/$t.log" 2>&1 &
        pids+=($!)
    done
    local i=0
    for t in "${FUZZ_TARGETS[@]}"; do
        local status=0 execs cov
        wait "${pids[$i]}" || status=$?
        i=$((i + 1))
        execs=$(grep -o 'number_of_executed_units: [0-9]*' "build-fuzz/logs/$t.log" | grep -o '[0-9]*$' || true)
        cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "build-fuzz/logs/$t.log" | tail -1 || true)
        if [ "$status" -eq 0 ]; then
            printf '%-20s ok      %10s execs  %s\n' "$t" "${execs:-?}" "$cov"
        else
            failed=1
            printf '%-20s FAILED  (log build-fuzz/logs/%s.log)\n' "$t" "$t"
            grep -E 'FUZZ CHECK FAILED|ERROR: |runtime error|what\(\)' -A1 "build-fuzz/logs/$t.log" | head -4
            ls build-fuzz/findings/"$t"-* 2>/dev/null | head -3
        fi
    done
    return $failed
}

asan_unit_tests() {
    cmake --preset asan >/dev/null
    cmake --build build-asan -j "$(nproc)" --target engine_tests vorn_tests game_tests portal-horde
    # The whole-game runs (e2e) stay with the default build; under the sanitizers they take many
    # times longer.
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j "$(nproc)" \
        -E '_NOT_BUILT' --timeout 900
}

case "${1:-}" in
    play)
        shift
        install_missing
        build
        exec ./build/bin/portal-horde "$@"
        ;;
    test)
        # Xvfb and xdotool: the window tests run the game in a real window on a virtual display.
        install_missing xvfb xdotool
        build
        ctest --test-dir build --output-on-failure -j "$(nproc)"
        asan_unit_tests
        fuzz_build
        fuzz_run 20
        python3 tools/kill_restart.py build/bin/portal-horde 15
        python3 tools/soak.py build-asan/bin/portal-horde --hours 0.05
        # The same suite as wasm under node, then the page in a browser.
        build_web
        ctest --test-dir build-web --output-on-failure -j "$(nproc)"
        if [ -f tests/web/run.sh ]; then
            bash tests/web/run.sh build-web/site
        fi
        ;;
    web)
        shift
        if [ "${1:-}" = "--package" ]; then
            build_web zip -- portal-horde portal-horde_page >&2
            exec tools/web/package.sh build-web/site build-web/portal-horde-web.zip
        fi
        build_web -- portal-horde portal-horde_page
        # Debian's own interpreter: the one python3-brotli is installed for.
        exec /usr/bin/python3 tools/web/serve.py build-web/site "${PH_WEB_PORT:-8000}"
        ;;
    web-bench)
        install_missing "${WEB_PACKAGES[@]}"
        build
        build_web -- battle_bench
        ./build/bin/battle_bench --benchmark_filter='BM_BattleFrame/1700/'
        node --no-experimental-fetch build-web/bin/battle_bench.js \
            --benchmark_filter='BM_BattleFrame/1700/'
        # The late game's fight in headless Chromium, the CPU slowed four times.
        build_web -- portal-horde portal-horde_page
        bash tests/web/run.sh build-web/site late-fight
        ;;
    fuzz)
        fuzz_build
        fuzz_run "${2:-60}"
        ;;
    kill)
        install_missing python3
        build
        python3 tools/kill_restart.py build/bin/portal-horde "${2:-500}"
        ;;
    soak)
        install_missing python3
        cmake --preset asan >/dev/null
        cmake --build build-asan -j "$(nproc)" --target portal-horde
        python3 tools/soak.py build-asan/bin/portal-horde --hours "${2:-24}"
        ;;
    sweep)
        shift
        install_missing
        build
        exec python3 tools/stage_sweep.py "$@"
        ;;
    balance)
        # The bot on every core, one game per seed: build/balance/ gets a CSV and plots.
        shift
        install_missing python3 python3-matplotlib
        build
        # Debian's own interpreter: the one python3-matplotlib is installed for.
        exec /usr/bin/python3 tools/balance/balance_report.py "$@"
        ;;
    screenshots)
        # build/screenshots/ (or, with --readme, the README's selection in docs/screenshots/).
        shift
        install_missing python3
        build
        exec python3 tools/screenshots.py "$@"
        ;;
    *)
        echo "usage: ./run.sh play [game options] | ./run.sh test | ./run.sh sweep [--seeds N] [--hours H] [--jobs J] | ./run.sh balance [--seeds N] [--hours H] | ./run.sh fuzz [SECONDS] | ./run.sh kill [N] | ./run.sh soak [HOURS] | ./run.sh web [--package] | ./run.sh web-bench | ./run.sh screenshots [--readme]" >&2
        exit 2
        ;;
esac
