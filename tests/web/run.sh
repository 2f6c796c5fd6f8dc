#!/usr/bin/env bash
# The web build's page and browser tests.
#   tests/web/run.sh <site-dir>    installs what is missing (Debian's chromium, the npm packages),
#                                  runs the page's own tests and the browser tests against the
#                                  site (index.html, portal-horde.js/.wasm/.data), and ends with
#                                  "N passed, N failed"; non-zero when anything failed.
#   tests/web/run.sh <site-dir> late-fight [options]
#                                  instead measures the late game's fight with the CPU slowed
#                                  (late_fight.js; its options follow).
# Screenshots of each state go to <site-dir>/../screenshots (or $SCREENSHOT_DIR).
# CHROMIUM names another Chromium binary.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="${1:-}"
if [ -z "$site" ] || [ ! -f "$site/index.html" ]; then
    echo "usage: tests/web/run.sh <site-dir with index.html>" >&2
    exit 2
fi
site="$(cd "$site" && pwd)"

if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Chromium is missing. Install it as root with:"
        echo "  apt-get update && apt-get install -y chromium"
        exit 1
    fi
    echo "Installing: chromium"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq chromium
fi

cd "$here"
# node_modules follows the lock file: installed again only when the lock changed.
stamp=node_modules/.package-lock.sha256
want="$(sha256sum package-lock.json | cut -d' ' -f1)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
    npm ci --no-audit --no-fund --loglevel=error
    echo "$want" >"$stamp"
fi

if [ "${2:-}" = "late-fight" ]; then
    shift 2
    exec node late_fight.js "$site" "$@"
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
# One file at a time: each serves the site and starts a Chromium of its own.
SITE_DIR="$site" node --test --test-concurrency=1 --test-reporter=spec --test-reporter-destination=stdout \
    bridge.test.js leaderboards.test.js package.test.js browser.test.js phone.test.js page.test.js leaderboard.test.js offline.test.js record.test.js 2>&1 | tee "$log" || status=$?
passed="$(sed -n 's/^ℹ pass \([0-9]*\)$/\1/p' "$log" | tail -1)"
failed="$(sed -n 's/^ℹ fail \([0-9]*\)$/\1/p' "$log" | tail -1)"
passed="${passed:-0}"
failed="${failed:-0}"
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
echo "web: $passed passed, $failed failed"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ]
