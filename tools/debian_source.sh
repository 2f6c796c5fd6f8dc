#!/usr/bin/env bash
# Debian's own source packages, unpacked with their patches applied, for the libraries the
# project compiles itself (Box2D in every build; SDL2, SDL2_mixer and the test libraries for
# the web). Nothing comes from anywhere but the Debian archive.
#
#   tools/debian_source.sh PACKAGE   unpack PACKAGE once into the cache, print its folder
#
# The cache, outside the checkout, holds one folder per package version:
#   ${PH_DEBIAN_SOURCES:-${XDG_CACHE_HOME:-$HOME/.cache}/portal-horde/debian-sources}/<pkg>_<version>/
# The last line printed is the unpacked source folder. Sourced (tools/web/build_wasm_deps.sh),
# it only defines the functions below.
set -euo pipefail

PH_DEBIAN_SOURCES=${PH_DEBIAN_SOURCES:-${XDG_CACHE_HOME:-$HOME/.cache}/portal-horde/debian-sources}
PH_SRC_LIST=/etc/apt/sources.list.d/portal-horde-src.sources

debian_source_log() { echo "debian-source: $*" >&2; }

debian_source_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        debian_source_log "needs root for: $*"
        return 1
    fi
}

# apt-get source needs a deb-src entry for the same archive the binaries come from.
ensure_deb_src() {
    if apt-cache showsrc "${1:-box2d}" 2>/dev/null | grep -q '^Version:'; then return 0; fi
    debian_source_log "adding a deb-src entry ($PH_SRC_LIST) and updating the package lists"
    debian_source_as_root tee "$PH_SRC_LIST" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    debian_source_as_root apt-get -o DPkg::Lock::Timeout=600 update -qq
}

# The newest source version apt would fetch for a package.
source_version() {
    apt-cache showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1
}

# Prints the unpacked source folder of the package's current version, fetching it the first
# time. Callers build out of tree: the folder is shared by every build and worktree.
debian_source() {
    local pkg=$1 version dir
    ensure_deb_src "$pkg"
    version=$(source_version "$pkg")
    [ -n "$version" ] || { debian_source_log "no source package $pkg"; return 1; }
    dir="$PH_DEBIAN_SOURCES/${pkg}_$version"
    if [ ! -f "$dir/.complete" ]; then
        mkdir -p "$PH_DEBIAN_SOURCES"
        # One fetch per version: a second caller waits, then finds it done.
        (
            flock 9
            if [ ! -f "$dir/.complete" ]; then
                command -v dpkg-source >/dev/null ||
                    { debian_source_log "apt-get source needs dpkg-dev"; exit 1; }
                debian_source_log "fetching $pkg $version"
                rm -rf "$dir"
                mkdir -p "$dir"
                (cd "$dir" && apt-get source -qq "$pkg=$version" >"$dir/fetch.log" 2>&1) ||
                    { tail -20 "$dir/fetch.log" >&2; debian_source_log "apt-get source $pkg failed"; exit 1; }
                find "$dir" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' >"$dir/.complete"
            fi
        ) 9>"$PH_DEBIAN_SOURCES/${pkg}.lock"
    fi
    echo "$dir/$(head -1 "$dir/.complete")"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    [ $# -eq 1 ] || { echo "usage: $0 PACKAGE" >&2; exit 2; }
    debian_source "$1"
fi
