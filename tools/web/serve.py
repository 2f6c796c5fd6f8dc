#!/usr/bin/python3
"""Serves a site folder on 127.0.0.1 as a game portal would: compressed (brotli where the
browser takes it and python3-brotli is installed, else gzip), wasm with its own type.

usage: tools/web/serve.py SITE_DIR [PORT]   (PORT 0 picks a free one; the address is printed)
"""
import gzip
import http.server
import os
import sys

try:
    import brotli
except ImportError:
    brotli = None

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}


CACHE = {}


def compressed(full, encoding):
    """The file's bytes as sent with that encoding ("" for none), kept until the file changes."""
    key = (full, os.path.getmtime(full), encoding)
    if key not in CACHE:
        with open(full, "rb") as f:
            raw = f.read()
        if encoding == "br":
            raw = brotli.compress(raw, quality=11)
        elif encoding == "gzip":
            raw = gzip.compress(raw, 9)
        CACHE[key] = raw
    return CACHE[key]


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def log_message(self, fmt, *args):  # quiet: the game's console is what matters
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        # Only files inside the site, never a path that climbs out of it.
        full = os.path.realpath(os.path.join(self.root, path.lstrip("/")))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            self.send_error(404)
            return
        accept = self.headers.get("Accept-Encoding", "")
        encoding = "br" if brotli and "br" in accept else ("gzip" if "gzip" in accept else "")
        body = compressed(full, encoding)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        self.wfile.write(body)


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    Handler.root = os.path.realpath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    # Compressed once before the address is out, so no first visitor waits for it.
    for folder, _, files in os.walk(Handler.root):
        for name in files:
            full = os.path.join(folder, name)
            for encoding in (["br"] if brotli else []) + ["gzip"]:
                compressed(full, encoding)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
