"""A visitor's page across an update, in headless Chromium: two builds A
and B of the site, made from the built one and differing only in the build
and a marker in each program file, are served one after the other on the
same port. The page comes to B's worker by the browser's look for a new
worker, and again, in a fresh browser, by a reload. Once B's service worker
has taken over the page that runs A, Exit and a restart there must still
run one build's files alone; a reload must then run B's alone, from a
cache holding B's files; the older build's cache must go, and a cache that
another app made on the same origin must stay.

Fails on an uncaught exception or an error the browser logs, as the
page's tests do.
"""
import gzip
import hashlib
import json
import os
import re
import shutil

import pytest

import browsers
from browsers import Failure, Server, wait_for, wait_started

MARKED_SCRIPTS = ("renvik.js", "qtloader.js", "progress.js", "page.js")
SECTION = "renvik-trial"
# Records the marker of every wasm module the page instantiates, before any
# of the page's own scripts runs.
WASM_WATCH = """(() => {
  const seen = (globalThis.renvikTrialWasm = []);
  const note = (module) => {
    for (const s of WebAssembly.Module.customSections(module, "%s")) seen.push(new TextDecoder().decode(s));
  };
  const streaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = async (...args) => {
    const result = await streaming.apply(WebAssembly, args);
    note(result.module);
    return result;
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async (...args) => {
    const result = await instantiate.apply(WebAssembly, args);
    note(args[0] instanceof WebAssembly.Module ? args[0] : result.module);
    return result;
  };
})();""" % SECTION
ANOTHER_APP = "another-app-v1"


def leb128(n):
    out = bytearray()
    while True:
        byte, n = n & 0x7F, n >> 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def custom_section(name, payload):
    body = leb128(len(name)) + name + payload
    return b"\0" + leb128(len(body)) + body


def make_build(site, folder, label, old_build=None, new_build=None):
    """A copy of the site as a build of its own would be: its build named
    anew wherever the site names it, a marker at the end of each program
    file (a statement in the scripts, a custom section in the wasm) and
    its compressed copies made again."""
    shutil.copytree(site, folder)
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name.endswith((".br", ".gz")):
            os.remove(path)
        elif new_build and name.endswith((".html", ".js", ".webmanifest", ".css")):
            with open(path) as f:
                text = f.read()
            with open(path, "w") as f:
                f.write(text.replace(old_build, new_build))
    for name in MARKED_SCRIPTS:
        with open(os.path.join(folder, name), "a") as f:
            f.write(f"\n;(globalThis.renvikTrial ??= []).push({json.dumps(name + ' ' + label)});\n")
    with open(os.path.join(folder, "renvik.wasm"), "ab") as f:
        f.write(custom_section(SECTION.encode(), label.encode()))
    # The server sends a compressed copy in place of the file: these are the
    # marked files'.
    for name in os.listdir(site):
        if name.endswith(".gz"):
            with open(os.path.join(folder, name[:-3]), "rb") as f:
                data = f.read()
            with open(os.path.join(folder, name), "wb") as f:
                f.write(gzip.compress(data, mtime=0))


def ran(page):
    """The markers of the scripts this document ran and of each wasm it instantiated."""
    return page.evaluate("({scripts: globalThis.renvikTrial || [], wasm: globalThis.renvikTrialWasm || []})")


def builds_of(markers):
    return {m.rsplit(" ", 1)[1] for m in markers["scripts"]} | set(markers["wasm"])


def expect_one_build(markers, wanted, when, problems):
    """Every program file, and every wasm started, of one build: the one
    wanted, or any one when None."""
    scripts = sorted(m.split(" ")[0] for m in markers["scripts"])
    if scripts != sorted(MARKED_SCRIPTS) or not markers["wasm"]:
        problems.append(f"{when}: the page ran {markers}, not each program file once and a wasm")
        return
    found = builds_of(markers)
    if len(found) != 1 or (wanted and found != {wanted}):
        wanted = f"build {wanted}'s" if wanted else "one build's"
        problems.append(f"{when}: the page ran {markers}, wanted {wanted} files alone")


def load(page, how):
    """Navigates (or reloads) and waits for the new document's window."""
    page.evaluate("window.renvikTrialOld = true")
    if how == "reload":
        page.send("Page.reload")
    else:
        page.navigate(how)
    wait_for(f"the new document after {how}",
             lambda: page.evaluate("!window.renvikTrialOld && document.readyState === 'complete'"))


def worker_of(page, cache):
    """Until a worker is active with no other coming, and its cache is the one named."""
    wait_for(f"the service worker of {cache}", lambda: page.evaluate(
        "navigator.serviceWorker.getRegistration().then(r => !!r && !r.installing && !r.waiting"
        f" && !!r.active && r.active.state === 'activated' && !!navigator.serviceWorker.controller)"
        f".then(ok => ok && caches.has({json.dumps(cache)}))"), timeout=60)


def cache_markers(page, cache):
    """The marker at the end of each program file in that cache."""
    return page.evaluate(
        f"caches.open({json.dumps(cache)}).then(c => Promise.all({json.dumps(list(MARKED_SCRIPTS) + ['renvik.wasm'])}"
        ".map(name => c.match(name, {ignoreSearch: true}).then(r => r ? r.arrayBuffer() : new ArrayBuffer(0)).then(b => {"
        " const tail = String.fromCharCode(...new Uint8Array(b).slice(-16));"
        " const m = tail.match(/(?: |trial)([AB])[^AB]*$/); return [name, m ? m[1] : null]; }))))"
        ".then(Object.fromEntries)")


# How the page comes to B's worker: the browser's own look for a new
# worker (asked for at once here), or a reload, whose page the old worker
# may still answer while the new one installs.
SWITCHES = ("the browser's look for a new worker", "a reload")


@pytest.mark.parametrize("switch", SWITCHES, ids=["worker-update", "reload"])
def test_update(site, work, switch):
    with open(os.path.join(site, "sw.js")) as f:
        found = re.search(r'"(?:renvik-)?([0-9][0-9.]*-([0-9a-f]{12}))"', f.read())
    assert found, "sw.js names no build"
    build_a, hash_a = found.group(1), found.group(2)
    hash_b = hashlib.sha256((hash_a + " B").encode()).hexdigest()[:12]
    build_b = build_a.replace(hash_a, hash_b)
    cache_a, cache_b = "renvik-" + build_a, "renvik-" + build_b
    site_a, site_b = os.path.join(work, "A"), os.path.join(work, "B")
    make_build(site, site_a, "A")
    make_build(site, site_b, "B", hash_a, hash_b)
    problems = []
    server = Server(site_a, work, "A")
    port = server.port
    origin = f"http://127.0.0.1:{port}"
    try:
        page = browsers.Chromium(work)
        page.server = server
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": WASM_WATCH})
        load(page, origin + "/")
        wait_started(page)
        first = ran(page)
        print(f"build A served, first visit: the page ran {first}")
        expect_one_build(first, "A", "the first visit", problems)
        worker_of(page, cache_a)
        # Another app's cache on the same origin.
        page.evaluate(f"caches.open({json.dumps(ANOTHER_APP)})"
                      ".then(c => c.put('/another-app/data', new Response('another app'))).then(() => true)")
        print(f"  caches: {page.evaluate('caches.keys()')}")

        server.stop()
        server = page.server = Server(site_b, work, "B", port)
        print(f"build B served; the page comes to it by {switch}")
        if switch == "a reload":
            load(page, "reload")
            wait_started(page)
            reloaded = ran(page)
            print(f"  the reload: the page ran {reloaded}")
            expect_one_build(reloaded, None, "the reload that found B", problems)
        else:
            page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => true)")
        worker_of(page, cache_b)
        print(f"  B's worker active; B's server sent: "
              f"{[' '.join(line) for line in server.sent() if line[0].split('?')[0].lstrip('/') in MARKED_SCRIPTS + ('renvik.wasm', 'sw.js')]}")
        # The HTTP cache may have dropped A's files by now: what the page that
        # runs A asks for must come from A's own cache.
        page.send("Network.clearBrowserCache")
        # The page may still run A; Exit and a restart run what it asks for then.
        page.press("Exit")
        browsers.wait_ended(page, "Exit")
        page.click_restart()
        wait_started(page)
        restarted = ran(page)
        print(f"  Exit and a restart in that page: it ran {restarted}")
        expect_one_build(restarted, None, "Exit and a restart after B's worker took over", problems)

        load(page, "reload")
        wait_started(page)
        reloaded = ran(page)
        print(f"  a reload with B's worker active: the page ran {reloaded}")
        expect_one_build(reloaded, "B", "a reload with B's worker active", problems)
        held = cache_markers(page, cache_b)
        print(f"  B's cache {cache_b} holds the program files of builds {held}")
        if set(held.values()) != {"B"}:
            problems.append(f"B's cache holds the program files of builds {held}")
        try:
            wait_for("A's cache to go", lambda: not page.evaluate(f"caches.has({json.dumps(cache_a)})"))
        except Failure:
            problems.append(f"A's cache {cache_a} is still there after the reload")
        keys = page.evaluate("caches.keys()")
        print(f"  caches: {keys}")
        if ANOTHER_APP not in keys:
            problems.append(f"the cache {ANOTHER_APP} is gone: the caches are {keys}")
        problems += page.problems()
    finally:
        browsers.Page.end_all()
        server.stop()
    assert not problems, "\n".join(f"by {switch}: {p}" for p in problems)
