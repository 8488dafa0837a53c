#!/usr/bin/env python3
"""tools/web_server.py against a small site of its own on 127.0.0.1: which
copy it sends for each Accept-Encoding, its headers, its validators and
304s, keep-alive over HTTP/1.1, and its request log. No browser.

  server_test.py
"""
import email.utils
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tools", "web_server.py")

# Each copy holds different bytes, so a body says which copy was sent.
SITE = {
    "index.html": b"<!doctype html><p>page</p>\n",
    "sw.js": b"// worker\n",
    "app.wasm": b"\0asm the file as it is",
    "app.wasm.br": b"brotli copy",
    "app.wasm.gz": b"gzip copy, longer than the brotli one",
    "style.css": b"p { color: black }\n",
    "style.css.gz": b"gzip copy of the style",
}
OUTSIDE = b"not part of the site"


class Failures(list):
    def check(self, condition, message):
        if not condition:
            self.append(message)


def wait_for(what, probe, timeout=20.0):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            raise SystemExit(f"FAIL: timed out waiting for {what}")
        time.sleep(0.05)


def request(port, path, headers=None, method="GET"):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read(), response.version
    finally:
        connection.close()


def codings(port, failures):
    # (Accept-Encoding, or None for no header; path; the copy expected)
    table = [
        (None, "/app.wasm", "app.wasm"),
        ("", "/app.wasm", "app.wasm"),
        ("br", "/app.wasm", "app.wasm.br"),
        ("gzip", "/app.wasm", "app.wasm.gz"),
        ("gzip, deflate, br", "/app.wasm", "app.wasm.br"),
        ("BR", "/app.wasm", "app.wasm.br"),
        ("x-gzip", "/app.wasm", "app.wasm.gz"),
        ("br;q=0, gzip", "/app.wasm", "app.wasm.gz"),
        ("br; q=0", "/app.wasm", "app.wasm"),
        ("br;q=0.0", "/app.wasm", "app.wasm"),
        ("br;Q=0, gzip;q=0", "/app.wasm", "app.wasm"),
        ("br;q=0.001", "/app.wasm", "app.wasm.br"),
        ("gzip;q=0.9, br;q=0.5", "/app.wasm", "app.wasm.gz"),
        ("gzip;q=0.5, br;q=0.9", "/app.wasm", "app.wasm.br"),
        ("gzip;q=0.5, identity", "/app.wasm", "app.wasm"),
        ("gzip, identity;q=0.5", "/app.wasm", "app.wasm.gz"),
        ("*", "/app.wasm", "app.wasm.br"),
        ("*;q=0", "/app.wasm", "app.wasm"),
        ("*, br;q=0", "/app.wasm", "app.wasm.gz"),
        ("gzip, *;q=0", "/app.wasm", "app.wasm.gz"),
        ("identity", "/app.wasm", "app.wasm"),
        ("brotli, gzipped", "/app.wasm", "app.wasm"),
        ("br;q=2, gzip", "/app.wasm", "app.wasm.gz"),
        ("br;q=nan, gzip", "/app.wasm", "app.wasm.gz"),
        ("br", "/style.css", "style.css"),
        ("gzip, br", "/style.css", "style.css.gz"),
        ("gzip, br", "/index.html", "index.html"),
    ]
    for accept, path, wanted in table:
        headers = {} if accept is None else {"Accept-Encoding": accept}
        status, got, body, _ = request(port, path, headers)
        what = f"{path} with Accept-Encoding {accept!r}"
        sent = next((name for name, data in SITE.items() if data == body), None)
        failures.check(status == 200, f"{what}: status {status}")
        failures.check(sent == wanted, f"{what}: sent {sent or body!r}, wanted {wanted}")
        coding = {".br": "br", ".gz": "gzip"}.get(os.path.splitext(wanted)[1])
        failures.check(got.get("content-encoding") == coding,
                       f"{what}: Content-Encoding {got.get('content-encoding')!r}, wanted {coding!r}")
        failures.check(got.get("content-length") == str(len(body)),
                       f"{what}: Content-Length {got.get('content-length')!r} for {len(body)} bytes")
        failures.check(got.get("vary") == "Accept-Encoding", f"{what}: Vary {got.get('vary')!r}")


def headers(port, failures):
    # (path, Content-Type, Cache-Control)
    table = [
        ("/", "text/html; charset=utf-8", "no-cache"),
        ("/index.html", "text/html; charset=utf-8", "no-cache"),
        ("/sw.js", "text/javascript; charset=utf-8", "no-cache"),
        ("/app.wasm", "application/wasm", "public, max-age=3600"),
        ("/style.css?build=1", "text/css; charset=utf-8", "public, max-age=31536000, immutable"),
        ("/style.css?build=", "text/css; charset=utf-8", "public, max-age=3600"),
    ]
    for path, content_type, cache in table:
        for method in ("GET", "HEAD"):
            status, got, body, version = request(port, path, method=method)
            what = f"{method} {path}"
            failures.check(status == 200, f"{what}: status {status}")
            failures.check(version == 11, f"{what}: answered as HTTP/{version / 10}")
            failures.check(got.get("content-type") == content_type, f"{what}: Content-Type {got.get('content-type')!r}")
            failures.check(got.get("cache-control") == cache, f"{what}: Cache-Control {got.get('cache-control')!r}")
            failures.check(got.get("content-security-policy") == "frame-ancestors 'none'",
                           f"{what}: Content-Security-Policy {got.get('content-security-policy')!r}")
            failures.check(got.get("x-content-type-options") == "nosniff", f"{what}: no nosniff")
            name = path.split("?")[0].lstrip("/") or "index.html"
            failures.check(got.get("content-length") == str(len(SITE[name])),
                           f"{what}: Content-Length {got.get('content-length')!r}, wanted {len(SITE[name])}")
            failures.check(body == (SITE[name] if method == "GET" else b""), f"{what}: body {body[:40]!r}")
    for path in ("/missing.js", "/../outside.txt", "/%2e%2e/outside.txt", "/app.wasm/"):
        status, _, body, _ = request(port, path)
        failures.check(status == 404 and OUTSIDE not in body, f"GET {path}: status {status}, wanted 404")


def validators(port, site, failures):
    variants = {}
    for accept in ("", "br", "gzip"):
        _, got, _, _ = request(port, "/app.wasm", {"Accept-Encoding": accept})
        variants[accept] = got
        tag = got.get("etag", "")
        failures.check(tag.startswith('"') and tag.endswith('"') and len(tag) > 2,
                       f"app.wasm ({accept or 'identity'}): ETag {tag!r}, wanted a strong tag")
        _, again, _, _ = request(port, "/app.wasm", {"Accept-Encoding": accept})
        failures.check(again.get("etag") == tag, f"app.wasm ({accept or 'identity'}): ETag {tag!r}, then {again.get('etag')!r}")
        modified = os.stat(os.path.join(site, "app.wasm" + {"": "", "br": ".br", "gzip": ".gz"}[accept])).st_mtime
        failures.check(got.get("last-modified") == email.utils.formatdate(modified, usegmt=True),
                       f"app.wasm ({accept or 'identity'}): Last-Modified {got.get('last-modified')!r}")
    tags = {accept: got.get("etag", "") for accept, got in variants.items()}
    failures.check(len(set(tags.values())) == 3, f"the three copies of app.wasm share tags: {tags}")
    br, plain = tags["br"], tags[""]
    last = variants["br"].get("last-modified", "")
    mtime = os.stat(os.path.join(site, "app.wasm.br")).st_mtime
    before = email.utils.formatdate(mtime - 10, usegmt=True)
    after = email.utils.formatdate(mtime + 10, usegmt=True)
    # (what, request headers, status wanted)
    table = [
        ("its own tag", {"If-None-Match": br}, 304),
        ("its tag, weak", {"If-None-Match": "W/" + br}, 304),
        ("a list with its tag", {"If-None-Match": f'"other", {br}'}, 304),
        ("*", {"If-None-Match": "*"}, 304),
        ("another copy's tag", {"If-None-Match": plain}, 200),
        ("a tag of no copy", {"If-None-Match": '"other"'}, 200),
        ("its tag unquoted", {"If-None-Match": br.strip('"')}, 200),
        ("its Last-Modified", {"If-Modified-Since": last}, 304),
        ("a later date", {"If-Modified-Since": after}, 304),
        ("an earlier date", {"If-Modified-Since": before}, 200),
        ("a date that is none", {"If-Modified-Since": "yesterday"}, 200),
        ("another tag, with its Last-Modified", {"If-None-Match": '"other"', "If-Modified-Since": last}, 200),
        ("its tag, with an earlier date", {"If-None-Match": br, "If-Modified-Since": before}, 304),
    ]
    for what, conditions, wanted in table:
        status, got, body, _ = request(port, "/app.wasm", {"Accept-Encoding": "br", **conditions})
        failures.check(status == wanted, f"app.wasm (br) with {what}: status {status}, wanted {wanted}")
        if wanted == 304:
            failures.check(body == b"", f"app.wasm (br) with {what}: a body on a 304: {body!r}")
            failures.check(got.get("etag") == br, f"app.wasm (br) with {what}: the 304's ETag {got.get('etag')!r}")
        else:
            failures.check(body == SITE["app.wasm.br"], f"app.wasm (br) with {what}: body {body!r}")
    # A new build's file has another tag, and the old one no longer matches.
    with open(os.path.join(site, "app.wasm.br"), "wb") as f:
        f.write(b"brotli copy of a new build")
    os.utime(os.path.join(site, "app.wasm.br"), (mtime + 60, mtime + 60))
    status, got, body, _ = request(port, "/app.wasm", {"Accept-Encoding": "br", "If-None-Match": br})
    failures.check(status == 200 and body == b"brotli copy of a new build",
                   f"a changed app.wasm.br with its old tag: status {status}, body {body!r}")
    failures.check(got.get("etag") not in (None, br), f"a changed app.wasm.br keeps its tag {got.get('etag')!r}")


def keep_alive(port, failures):
    """Request after request on one connection: each answer's length must be
    right, a 304's and a HEAD's bodies absent, or the next answer is misread."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request("GET", "/app.wasm", headers={"Accept-Encoding": "gzip"})
        first = connection.getresponse()
        tag, first_body = first.getheader("ETag", '"none"'), first.read()
        # http.client drops the socket when the answer says it will close.
        sock = connection.sock
        failures.check(sock is not None, "the server closed the connection after one answer")
        steps = [
            ("GET", "/app.wasm", {"Accept-Encoding": "gzip", "If-None-Match": tag}, 304, b""),
            ("HEAD", "/index.html", {}, 200, b""),
            ("GET", "/style.css", {"Accept-Encoding": "gzip"}, 200, SITE["style.css.gz"]),
            ("GET", "/app.wasm", {"Accept-Encoding": "gzip"}, 200, first_body),
        ]
        for method, path, headers, status, body in steps:
            connection.request(method, path, headers=headers)
            response = connection.getresponse()
            got = response.read()
            what = f"{method} {path} {headers} on the kept connection"
            failures.check(response.status == status, f"{what}: status {response.status}, wanted {status}")
            failures.check(got == body, f"{what}: body {got[:40]!r}")
            failures.check(response.version == 11, f"{what}: HTTP/{response.version / 10}")
            failures.check(sock is not None and connection.sock is sock, f"{what}: the connection was not kept")
    finally:
        connection.close()


def request_log(log, failures):
    with open(log) as f:
        lines = [line.split() for line in f]
    failures.check(all(len(line) == 3 for line in lines), f"log lines not path, bytes, coding: {lines[:3]}")
    failures.check(["/style.css?build=1", str(len(SITE["style.css"])), "identity"] in lines,
                   "the log lacks the request for /style.css?build=1")
    failures.check(["/app.wasm", "0", "br"] in lines, "the log lacks a 304 of app.wasm's brotli copy with 0 bytes")


def main():
    work = tempfile.mkdtemp(prefix="renvik-server-")
    site = os.path.join(work, "site")
    os.makedirs(site)
    for name, data in SITE.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(work, "outside.txt"), "wb") as f:
        f.write(OUTSIDE)
    port_file, log = os.path.join(work, "port"), os.path.join(work, "requests.log")
    server = subprocess.Popen([sys.executable, SERVER, "--port", "0", "--port-file", port_file, "--log", log, site])
    failures = Failures()
    try:
        wait_for("the server's port", lambda: os.path.exists(port_file) or server.poll() is not None)
        if server.poll() is not None:
            raise SystemExit(f"FAIL: the server ended with {server.returncode}")
        with open(port_file) as f:
            port = int(f.read())
        for part in (lambda: codings(port, failures), lambda: headers(port, failures),
                     lambda: validators(port, site, failures), lambda: keep_alive(port, failures),
                     lambda: request_log(log, failures)):
            try:
                part()
            except (OSError, http.client.HTTPException) as error:
                failures.append(f"the server broke off: {error!r}")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("PASS: the web server")
    return 0


if __name__ == "__main__":
    sys.exit(main())
