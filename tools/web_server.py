#!/usr/bin/env python3
"""Serves a built site from 127.0.0.1 as a static host should: .wasm as
application/wasm, the .br or .gz copy of a file when the browser accepts it
(by the q-values of its Accept-Encoding), HTTP/1.1 with keep-alive, an ETag
and Last-Modified on every file and 304 to a request that already has it,
framing by other sites refused, and the lifetimes that the site's nginx
configuration (data/web/nginx/) gives: the page, the manifest and the service
worker always checked again, a file asked for with its build in the query
kept for a year, the rest for an hour, and an error not kept.

  web_server.py [--port N] [--port-file FILE] [--log FILE] SITE

--port 0 takes any free port; --port-file writes the port taken, once
listening. --log writes each request's path (with its query), the body's
bytes sent and the coding, one request a line.
"""
import argparse
import email.utils
import hashlib
import http.server
import os
import re
import sys
import threading
import urllib.parse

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
# A build's file never changes under an address that names the build.
BUILD_NAMED = "public, max-age=31536000, immutable"
BARE_NAMED = "public, max-age=3600"
# The copies a build puts beside a file, in the order preferred when the
# browser accepts both equally: brotli is the smaller.
CODED_COPIES = ((".br", "br"), (".gz", "gzip"))
# RFC 9110's qvalue: 0 to 1, at most three decimals.
QVALUE = re.compile(r"(?:0(?:\.[0-9]{0,3})?|1(?:\.0{0,3})?)\Z")
ENTITY_TAG = re.compile(r'\s*(?:W/)?("[^"]*")\s*(?:,|\Z)')


def accepted_codings(header):
    """The q-value the browser gives each coding it names in Accept-Encoding
    ("*" standing for the rest); an item with a malformed q-value counts as
    not sent. x-gzip is gzip, as RFC 9110 asks."""
    weights = {}
    for item in header.split(","):
        coding, *params = (part.strip() for part in item.split(";"))
        coding = coding.lower()
        if not coding:
            continue
        weight = 1.0
        for param in params:
            name, _, value = param.partition("=")
            if name.strip().lower() == "q":
                value = value.strip()
                weight = float(value) if QVALUE.match(value) else None
        if weight is not None:
            weights["gzip" if coding == "x-gzip" else coding] = weight
    return weights


def choose_coding(header, available):
    """The coding to send, of those the site has a copy in (None: the file
    as it is). No header means the file as it is; a coding the browser
    refuses (q=0, or "*;q=0" without naming it) is never sent, and neither
    is one it likes less than the file as it is."""
    if header is None:
        return None
    weights = accepted_codings(header)
    best, best_weight = None, 0.0
    for coding in available:
        weight = weights.get(coding, weights.get("*", 0.0))
        if weight > best_weight:
            best, best_weight = coding, weight
    # Without a q-value of its own, the file as it is yields to any coding
    # accepted: it is acceptable then only by default.
    if best is not None and "identity" in weights and weights["identity"] > best_weight:
        return None
    return best


def none_match(header, tag):
    """Whether If-None-Match names the tag (the weak comparison, as RFC 9110
    asks for this header) or is "*"."""
    if header.strip() == "*":
        return True
    return tag in ENTITY_TAG.findall(header)


class Handler(http.server.BaseHTTPRequestHandler):
    # Keep-alive, as every real host does: every answer carries its length
    # (or has no body), so a connection serves request after request.
    protocol_version = "HTTP/1.1"
    # An idle connection's thread ends in time.
    timeout = 120
    site = "."
    log = None
    # What an answer may be kept for; an error, of any request, is not kept.
    lifetime = "no-store"
    # The tag of each variant, by its path, size and time: hashed once.
    tags = {}
    tags_lock = threading.Lock()

    def handle_one_request(self):
        # Each request on a kept connection starts unkept, so that an error
        # never carries the lifetime of the file sent before it.
        self.lifetime = Handler.lifetime
        super().handle_one_request()

    def do_GET(self):  # noqa: N802 (the library's name)
        self.send_file(body=True)

    def do_HEAD(self):  # noqa: N802
        self.send_file(body=False)

    def end_headers(self):
        # On every answer, errors too, as nginx's "always" sends them.
        self.send_header("Cache-Control", self.lifetime)
        self.send_header("X-Content-Type-Options", "nosniff")
        # Only a header can forbid framing: a <meta> policy's frame-ancestors
        # is ignored.
        self.send_header("Content-Security-Policy", "frame-ancestors 'none'")
        super().end_headers()

    def tag_of(self, served, status, coding):
        key = (served, status.st_size, status.st_mtime_ns)
        with self.tags_lock:
            tag = self.tags.get(key)
        if tag is None:
            digest = hashlib.sha256()
            with open(served, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    digest.update(block)
            # Strong, of the bytes sent, and named by the coding too, so no
            # two variants of a file can share a tag.
            tag = f'"{digest.hexdigest()[:32]}-{coding or "identity"}"'
            with self.tags_lock:
                self.tags[key] = tag
        return tag

    def not_modified(self, tag, modified):
        """Whether the request's conditions say the browser has this variant."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            return none_match(match, tag)
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError):
            return False
        if when is None or when.tzinfo is None:
            return False
        # Last-Modified has whole seconds.
        return int(modified) <= when.timestamp()

    def send_file(self, body):
        path, _, query = self.path.split("#", 1)[0].partition("?")
        name = path.lstrip("/") or "index.html"
        if name.endswith("/"):
            name += "index.html"
        full = os.path.realpath(os.path.join(self.site, name))
        if not full.startswith(self.site + os.sep) or not os.path.isfile(full):
            self.send_error(404)
            return
        copies = {token: full + suffix for suffix, token in CODED_COPIES if os.path.isfile(full + suffix)}
        coding = choose_coding(self.headers.get("Accept-Encoding"), list(copies))
        served = copies.get(coding, full)
        status = os.stat(served)
        tag = self.tag_of(served, status, coding)
        unchanged = self.not_modified(tag, status.st_mtime)
        data = b""
        if body and not unchanged:
            with open(served, "rb") as f:
                data = f.read()
        self.send_response(304 if unchanged else 200)
        if not unchanged:
            self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
            # HEAD says the length that GET would send.
            self.send_header("Content-Length", str(len(data) if body else status.st_size))
            if coding:
                self.send_header("Content-Encoding", coding)
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(status.st_mtime, usegmt=True))
        self.send_header("Vary", "Accept-Encoding")
        if os.path.basename(full) in ALWAYS_CHECKED:
            self.lifetime = "no-cache"
        elif urllib.parse.parse_qs(query).get("build", [""])[0]:
            self.lifetime = BUILD_NAMED
        else:
            self.lifetime = BARE_NAMED
        self.end_headers()
        sent = len(data)
        if sent:
            self.wfile.write(data)
        if self.log:
            with open(self.log, "a") as f:
                f.write(f"{self.path.split('#', 1)[0]} {sent} {coding or 'identity'}\n")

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
