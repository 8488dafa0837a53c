#!/usr/bin/env python3
"""Serves a built site from 127.0.0.1 as a static host should: .wasm as
application/wasm, the .br or .gz copy of a file when the browser accepts it,
and cache headers (the page and the service worker always checked again,
the rest kept for an hour).

  web_server.py [--port N] [--port-file FILE] [--log FILE] SITE

--port 0 takes any free port; --port-file writes the port taken, once
listening. --log writes each request's path and the bytes sent, one a line.
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
}
ALWAYS_CHECKED = {"index.html", "sw.js", "manifest.webmanifest"}


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    log = None

    def do_GET(self):  # noqa: N802 (the library's name)
        self.send_file(body=True)

    def do_HEAD(self):  # noqa: N802
        self.send_file(body=False)

    def send_file(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        name = path.lstrip("/") or "index.html"
        if name.endswith("/"):
            name += "index.html"
        full = os.path.realpath(os.path.join(self.site, name))
        if not full.startswith(self.site + os.sep) or not os.path.isfile(full):
            self.send_error(404)
            return
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        served = full
        for suffix, token in ((".br", "br"), (".gz", "gzip")):
            if token in accepted and os.path.isfile(full + suffix):
                served, encoding = full + suffix, token
                break
        with open(served, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        if os.path.basename(full) in ALWAYS_CHECKED:
            self.send_header("Cache-Control", "no-cache")
        else:
            self.send_header("Cache-Control", "public, max-age=3600")
        self.send_header("X-Content-Type-Options", "nosniff")
        self.end_headers()
        if body:
            self.wfile.write(data)
        if self.log:
            with open(self.log, "a") as f:
                f.write(f"{path} {len(data) if body else 0} {encoding or 'identity'}\n")

    def log_message(self, format, *args):  # noqa: A002 (the library's name)
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--port-file")
    parser.add_argument("--log")
    parser.add_argument("site")
    args = parser.parse_args()
    Handler.site = os.path.realpath(args.site)
    Handler.log = args.log
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    if args.port_file:
        with open(args.port_file + ".new", "w") as f:
            f.write(str(server.server_address[1]))
        os.replace(args.port_file + ".new", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
