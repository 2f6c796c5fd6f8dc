#!/usr/bin/env bash
# Writes the archive the portal's upload takes: the site's files with index.html at the root.
# usage: tools/web/package.sh SITE_DIR ZIP_FILE   (prints the archive's path last)
set -euo pipefail
site=$1
out=$(realpath -m "$2")
[ -f "$site/index.html" ] || { echo "package: no index.html in $site" >&2; exit 1; }
rm -f "$out"
# Fixed order and no extra attributes: the same site gives the same archive.
(cd "$site" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | zip -X -9 -q "$out" -@)
echo "$out"
