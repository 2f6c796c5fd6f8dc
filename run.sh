#!/usr/bin/env bash
# Portal Horde: the two set-up commands.
#   ./run.sh play   install what is missing, build, and play
#   ./run.sh test   install what is missing, build, and run every test
#   ./run.sh sweep  build, then check on 20 seeds x 3 game hours that no world stalls
#   ./run.sh balance [--seeds N] [--hours H]   the bot's balance report in build/balance/
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev
    libbox2d-dev
    libsdl2-dev libsdl2-mixer-dev libstb-dev fonts-dejavu-core
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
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
}

build() {
    cmake --preset default >/dev/null
    cmake --build build -j "$(nproc)"
}

case "${1:-}" in
    play)
        shift
        install_missing
        build
        exec ./build/bin/portal-horde "$@"
        ;;
    test)
        install_missing
        build
        ctest --test-dir build --output-on-failure -j "$(nproc)"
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
    *)
        echo "usage: ./run.sh play [game options] | ./run.sh test | ./run.sh sweep [--seeds N] [--hours H] [--jobs J] | ./run.sh balance [--seeds N] [--hours H]" >&2
        exit 2
        ;;
esac
