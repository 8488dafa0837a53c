"""tools/web_server.py against a small site of its own on 127.0.0.1: which
copy it sends for each Accept-Encoding, its headers, its validators and
304s, keep-alive over HTTP/1.1, and its request log. No browser.
"""
import email.utils
import http.client
import os
import shutil
import tempfile

import pytest

from browsers import Server
from browsers import fetch as request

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


# (Accept-Encoding, or None for no header; path; the copy expected)
CODINGS = [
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

# (path, Content-Type, Cache-Control)
HEADERS = [
    ("/", "text/html; charset=utf-8", "no-cache"),
    ("/index.html", "text/html; charset=utf-8", "no-cache"),
    ("/sw.js", "text/javascript; charset=utf-8", "no-cache"),
    ("/app.wasm", "application/wasm", "public, max-age=3600"),
    ("/style.css?build=1", "text/css; charset=utf-8", "public, max-age=31536000, immutable"),
    ("/style.css?build=", "text/css; charset=utf-8", "public, max-age=3600"),
]
MISSING = ["/missing.js", "/../outside.txt", "/%2e%2e/outside.txt", "/app.wasm/"]


def make_site(work):
    site = os.path.join(work, "site")
    os.makedirs(site)
    for name, data in SITE.items():
        with open(os.path.join(site, name), "wb") as f:
            f.write(data)
    with open(os.path.join(work, "outside.txt"), "wb") as f:
        f.write(OUTSIDE)
    return site


@pytest.fixture(scope="module")
def served():
    """The server on a site of its own, for the module's tests."""
    work = tempfile.mkdtemp(prefix="renvik-server-")
    server = Server(make_site(work), work)
    yield server
    server.stop()
    shutil.rmtree(work, ignore_errors=True)


@pytest.fixture
def served_alone(work):
    """The server on a site of its own, for a test that changes the site."""
    server = Server(make_site(work), work)
    yield server
    server.stop()


@pytest.mark.parametrize("accept, path, wanted", CODINGS)
def test_coding(served, accept, path, wanted):
    headers = {} if accept is None else {"Accept-Encoding": accept}
    status, got, body, _ = request(served.port, path, headers)
    what = f"{path} with Accept-Encoding {accept!r}"
    sent = next((name for name, data in SITE.items() if data == body), None)
    assert status == 200, f"{what}: status {status}"
    assert sent == wanted, f"{what}: sent {sent or body!r}, wanted {wanted}"
    coding = {".br": "br", ".gz": "gzip"}.get(os.path.splitext(wanted)[1])
    assert got.get("content-encoding") == coding, \
        f"{what}: Content-Encoding {got.get('content-encoding')!r}, wanted {coding!r}"
    assert got.get("content-length") == str(len(body)), \
        f"{what}: Content-Length {got.get('content-length')!r} for {len(body)} bytes"
    assert got.get("vary") == "Accept-Encoding", f"{what}: Vary {got.get('vary')!r}"


@pytest.mark.parametrize("method", ["GET", "HEAD"])
@pytest.mark.parametrize("path, content_type, cache", HEADERS)
def test_headers(served, path, content_type, cache, method):
    status, got, body, version = request(served.port, path, method=method)
    what = f"{method} {path}"
    assert status == 200, f"{what}: status {status}"
    assert version == 11, f"{what}: answered as HTTP/{version / 10}"
    assert got.get("content-type") == content_type, f"{what}: Content-Type {got.get('content-type')!r}"
    assert got.get("cache-control") == cache, f"{what}: Cache-Control {got.get('cache-control')!r}"
    assert got.get("content-security-policy") == "frame-ancestors 'none'", \
        f"{what}: Content-Security-Policy {got.get('content-security-policy')!r}"
    assert got.get("x-content-type-options") == "nosniff", f"{what}: no nosniff"
    name = path.split("?")[0].lstrip("/") or "index.html"
    assert got.get("content-length") == str(len(SITE[name])), \
        f"{what}: Content-Length {got.get('content-length')!r}, wanted {len(SITE[name])}"
    assert body == (SITE[name] if method == "GET" else b""), f"{what}: body {body[:40]!r}"


@pytest.mark.parametrize("path", MISSING)
def test_missing(served, path):
    status, _, body, _ = request(served.port, path)
    assert status == 404 and OUTSIDE not in body, f"GET {path}: status {status}, wanted 404"


def copies(server):
    """Each copy of app.wasm's answer, by the coding asked for."""
    return {accept: request(server.port, "/app.wasm", {"Accept-Encoding": accept})[1] for accept in ("", "br", "gzip")}


@pytest.mark.parametrize("accept", ["", "br", "gzip"])
def test_validators(served, accept):
    _, got, _, _ = request(served.port, "/app.wasm", {"Accept-Encoding": accept})
    tag = got.get("etag", "")
    assert tag.startswith('"') and tag.endswith('"') and len(tag) > 2, \
        f"app.wasm ({accept or 'identity'}): ETag {tag!r}, wanted a strong tag"
    _, again, _, _ = request(served.port, "/app.wasm", {"Accept-Encoding": accept})
    assert again.get("etag") == tag, f"app.wasm ({accept or 'identity'}): ETag {tag!r}, then {again.get('etag')!r}"
    modified = os.stat(os.path.join(served.site, "app.wasm" + {"": "", "br": ".br", "gzip": ".gz"}[accept])).st_mtime
    assert got.get("last-modified") == email.utils.formatdate(modified, usegmt=True), \
        f"app.wasm ({accept or 'identity'}): Last-Modified {got.get('last-modified')!r}"


def test_tags_apart(served):
    tags = {accept: got.get("etag", "") for accept, got in copies(served).items()}
    assert len(set(tags.values())) == 3, f"the three copies of app.wasm share tags: {tags}"


# (what, the request's conditions from the brotli copy's tag, another
# copy's, its Last-Modified and dates 10 s before and after it; the status
# wanted)
CONDITIONS = [
    ("its own tag", lambda v: {"If-None-Match": v["br"]}, 304),
    ("its tag, weak", lambda v: {"If-None-Match": "W/" + v["br"]}, 304),
    ("a list with its tag", lambda v: {"If-None-Match": f'"other", {v["br"]}'}, 304),
    ("*", lambda v: {"If-None-Match": "*"}, 304),
    ("another copy's tag", lambda v: {"If-None-Match": v["plain"]}, 200),
    ("a tag of no copy", lambda v: {"If-None-Match": '"other"'}, 200),
    ("its tag unquoted", lambda v: {"If-None-Match": v["br"].strip('"')}, 200),
    ("its Last-Modified", lambda v: {"If-Modified-Since": v["last"]}, 304),
    ("a later date", lambda v: {"If-Modified-Since": v["after"]}, 304),
    ("an earlier date", lambda v: {"If-Modified-Since": v["before"]}, 200),
    ("a date that is none", lambda v: {"If-Modified-Since": "yesterday"}, 200),
    ("another tag, with its Last-Modified", lambda v: {"If-None-Match": '"other"', "If-Modified-Since": v["last"]}, 200),
    ("its tag, with an earlier date", lambda v: {"If-None-Match": v["br"], "If-Modified-Since": v["before"]}, 304),
]


def validator_values(server):
    answers = copies(server)
    mtime = os.stat(os.path.join(server.site, "app.wasm.br")).st_mtime
    return {"br": answers["br"].get("etag", ""), "plain": answers[""].get("etag", ""),
            "last": answers["br"].get("last-modified", ""),
            "before": email.utils.formatdate(mtime - 10, usegmt=True),
            "after": email.utils.formatdate(mtime + 10, usegmt=True)}


@pytest.mark.parametrize("what, conditions, wanted", CONDITIONS, ids=[c[0] for c in CONDITIONS])
def test_conditional(served, what, conditions, wanted):
    values = validator_values(served)
    status, got, body, _ = request(served.port, "/app.wasm", {"Accept-Encoding": "br", **conditions(values)})
    assert status == wanted, f"app.wasm (br) with {what}: status {status}, wanted {wanted}"
    if wanted == 304:
        assert body == b"", f"app.wasm (br) with {what}: a body on a 304: {body!r}"
        assert got.get("etag") == values["br"], f"app.wasm (br) with {what}: the 304's ETag {got.get('etag')!r}"
    else:
        assert body == SITE["app.wasm.br"], f"app.wasm (br) with {what}: body {body!r}"


def test_new_build(served_alone):
    """A new build's file has another tag, and the old one no longer matches."""
    br = validator_values(served_alone)["br"]
    path = os.path.join(served_alone.site, "app.wasm.br")
    mtime = os.stat(path).st_mtime
    with open(path, "wb") as f:
        f.write(b"brotli copy of a new build")
    os.utime(path, (mtime + 60, mtime + 60))
    status, got, body, _ = request(served_alone.port, "/app.wasm", {"Accept-Encoding": "br", "If-None-Match": br})
    assert status == 200 and body == b"brotli copy of a new build", \
        f"a changed app.wasm.br with its old tag: status {status}, body {body!r}"
    assert got.get("etag") not in (None, br), f"a changed app.wasm.br keeps its tag {got.get('etag')!r}"


def test_keep_alive(served):
    """Request after request on one connection: each answer's length must be
    right, a 304's and a HEAD's bodies absent, or the next answer is misread."""
    connection = http.client.HTTPConnection("127.0.0.1", served.port, timeout=10)
    try:
        connection.request("GET", "/app.wasm", headers={"Accept-Encoding": "gzip"})
        first = connection.getresponse()
        tag, first_body = first.getheader("ETag", '"none"'), first.read()
        # http.client drops the socket when the answer says it will close.
        sock = connection.sock
        assert sock is not None, "the server closed the connection after one answer"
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
            assert response.status == status, f"{what}: status {response.status}, wanted {status}"
            assert got == body, f"{what}: body {got[:40]!r}"
            assert response.version == 11, f"{what}: HTTP/{response.version / 10}"
            assert connection.sock is sock, f"{what}: the connection was not kept"
    except (OSError, http.client.HTTPException) as error:
        pytest.fail(f"the server broke off: {error!r}")
    finally:
        connection.close()


def test_request_log(served):
    # A request with a query, and a 304 of the brotli copy.
    request(served.port, "/style.css?build=1")
    tag = request(served.port, "/app.wasm", {"Accept-Encoding": "br"})[1].get("etag", "")
    request(served.port, "/app.wasm", {"Accept-Encoding": "br", "If-None-Match": tag})
    lines = served.sent()
    assert all(len(line) == 3 for line in lines), f"log lines not path, bytes, coding: {lines[:3]}"
    assert ["/style.css?build=1", str(len(SITE["style.css"])), "identity"] in lines, \
        "the log lacks the request for /style.css?build=1"
    assert ["/app.wasm", "0", "br"] in lines, "the log lacks a 304 of app.wasm's brotli copy with 0 bytes"
