"""What a host sends for the built site: nginx with the configuration in
data/web/nginx/, as the README tells hosts to serve it, and
tools/web_server.py, which must serve the same. Each runs on 127.0.0.1
against a small site of the build's shape; no browser.

  python3 -m pytest tests/web/hosting_test.py [-k nginx|-k web_server]
"""
import os

import pytest

from browsers import Nginx, Server, fetch

# The build's files with their copies; each holds different bytes, so a body
# says which one was sent.
SITE = {
    "index.html": b"<!doctype html><p>page</p>\n",
    "sw.js": b"// worker\n",
    "manifest.webmanifest": b'{"name": "Renvik"}\n',
    "renvik.wasm": b"\0asm the program as it is",
    "renvik.wasm.br": b"brotli copy of the program",
    "renvik.wasm.gz": b"gzip copy of the program, longer",
    "renvik.js": b"// glue as it is\n",
    "renvik.js.br": b"brotli copy of the glue",
    "renvik.js.gz": b"gzip copy of the glue, longer",
    "page.css": b"body { margin: 0 }\n",
    "icon-192.png": b"\x89PNG an icon",
}
OUTSIDE = b"not part of the site"
BUILD = "?build=1.0-0123456789ab"
CHECKED = "no-cache"
BUILD_NAMED = "public, max-age=31536000, immutable"
BARE_NAMED = "public, max-age=3600"


@pytest.fixture(scope="module")
def small_site(tmp_path_factory):
    work = tmp_path_factory.mktemp("hosting")
    folder = work / "site"
    folder.mkdir()
    for name, data in SITE.items():
        (folder / name).write_bytes(data)
    (work / "outside.txt").write_bytes(OUTSIDE)
    return str(folder)


@pytest.fixture(scope="module", params=[Nginx, Server], ids=["nginx", "web_server"])
def host(request, small_site, tmp_path_factory):
    """The port of a host serving the small site."""
    served = request.param(small_site, str(tmp_path_factory.mktemp(request.node.name)))
    yield served.port
    served.stop()
    problems = served.problems()
    assert not problems, f"the host logged: {problems}"


# (path, Accept-Encoding or None, the file whose bytes are sent, Content-Type, Cache-Control)
SERVED = [
    ("/", "br, gzip", "index.html", "text/html; charset=utf-8", CHECKED),
    ("/index.html", "br, gzip", "index.html", "text/html; charset=utf-8", CHECKED),
    ("/sw.js", "br, gzip", "sw.js", "text/javascript; charset=utf-8", CHECKED),
    ("/manifest.webmanifest", "br, gzip", "manifest.webmanifest", "application/manifest+json", CHECKED),
    ("/renvik.wasm" + BUILD, "gzip, deflate, br", "renvik.wasm.br", "application/wasm", BUILD_NAMED),
    ("/renvik.wasm" + BUILD, "gzip", "renvik.wasm.gz", "application/wasm", BUILD_NAMED),
    ("/renvik.wasm" + BUILD, None, "renvik.wasm", "application/wasm", BUILD_NAMED),
    ("/renvik.js" + BUILD, "br", "renvik.js.br", "text/javascript; charset=utf-8", BUILD_NAMED),
    ("/page.css" + BUILD, "br, gzip", "page.css", "text/css; charset=utf-8", BUILD_NAMED),
    # Without its build, an address may come to name another build's file.
    ("/renvik.wasm", "br", "renvik.wasm.br", "application/wasm", BARE_NAMED),
    ("/renvik.js?build=", "br", "renvik.js.br", "text/javascript; charset=utf-8", BARE_NAMED),
    ("/icon-192.png", "br, gzip", "icon-192.png", "image/png", BARE_NAMED),
]


@pytest.mark.parametrize("path, accept, sent, content_type, lifetime", SERVED)
@pytest.mark.parametrize("method", ["GET", "HEAD"])
def test_served(host, method, path, accept, sent, content_type, lifetime):
    headers = {} if accept is None else {"Accept-Encoding": accept}
    status, got, body, _ = fetch(host, path, headers, method)
    assert status == 200, f"{method} {path}: status {status}"
    assert body == (SITE[sent] if method == "GET" else b""), f"{method} {path}: body {body[:40]!r}, wanted {sent}"
    assert got.get("content-length") == str(len(SITE[sent])), f"{method} {path}: Content-Length {got.get('content-length')}"
    coding = {".br": "br", ".gz": "gzip"}.get(os.path.splitext(sent)[1])
    assert got.get("content-encoding") == coding, f"{method} {path}: Content-Encoding {got.get('content-encoding')!r}"
    if coding:
        assert "Accept-Encoding" in got.get("vary", ""), f"{method} {path}: Vary {got.get('vary')!r}"
    assert got.get("content-type") == content_type, f"{method} {path}: Content-Type {got.get('content-type')!r}"
    assert got.get("cache-control") == lifetime, f"{method} {path}: Cache-Control {got.get('cache-control')!r}"
    assert got.get("content-security-policy") == "frame-ancestors 'none'", \
        f"{method} {path}: Content-Security-Policy {got.get('content-security-policy')!r}"
    assert got.get("x-content-type-options") == "nosniff", f"{method} {path}: no nosniff"
    assert got.get("etag", "").endswith('"'), f"{method} {path}: ETag {got.get('etag')!r}"


@pytest.mark.parametrize("path", ["/index.html", "/sw.js", "/manifest.webmanifest", "/renvik.wasm" + BUILD])
def test_checked_again_costs_a_304(host, path):
    """A page that is always checked again is cheap to check: its tag gives
    a 304 with no body, which still says how long to keep it."""
    headers = {"Accept-Encoding": "br"}
    _, first, _, _ = fetch(host, path, headers)
    status, got, body, _ = fetch(host, path, {**headers, "If-None-Match": first.get("etag", '"none"')})
    assert status == 304 and body == b"", f"{path} with its own ETag: status {status}, body {body[:40]!r}"
    assert got.get("cache-control") == first.get("cache-control"), f"{path}: the 304's Cache-Control {got.get('cache-control')!r}"


@pytest.mark.parametrize("path", ["/missing.js", "/missing.js" + BUILD, "/../outside.txt", "/%2e%2e/outside.txt"])
def test_not_served(host, path):
    """Nothing outside the site, and an error is not kept: a file missing
    half-way through an update must not stay missing for a year."""
    status, got, body, _ = fetch(host, path)
    assert status in (400, 404) and OUTSIDE not in body, f"GET {path}: status {status}"
    assert got.get("cache-control") == "no-store", f"GET {path}: Cache-Control {got.get('cache-control')!r}"
    assert got.get("x-content-type-options") == "nosniff", f"GET {path}: no nosniff"
