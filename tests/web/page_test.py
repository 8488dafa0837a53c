"""Renvik's page driven as a user would, in headless Chromium and Firefox and
in WebKitGTK, with the values read back as a screen reader gets them (see
browsers.py): the start inputs, every worked case with its boxes, the help
keys, Exit and a restart, a phone's width with touch, a paste, a start
offline, the loading bar on a slow line, the window's text drawn in its
faces, the page's policy, and the installed app's folder.
"""
import json
import os
import re
import shutil
import urllib.parse

import pytest

import browsers
from browsers import INPUT_NAMES, RESULT_NAMES, check_window, wait_for, wait_results, wait_started, wait_windows

# WebKit crashes now and then of faults of its own (browsers.WebKit.own_crash).
WEBKIT = pytest.param("webkit", marks=pytest.mark.own_crashes_again)


def engines(*names):
    return pytest.mark.parametrize("engine", [WEBKIT if name == "webkit" else name for name in names])


def run_case(page, case):
    """Types a worked case, presses Calculate, answers each box with OK and
    checks the boxes, in order, and the results the tree then holds."""
    browsers.type_case(page, case)
    typed = page.results()
    assert [typed[n] for n in INPUT_NAMES] == case["inputs"], \
        f"{case['name']}: typed {[typed[n] for n in INPUT_NAMES]}, wanted {case['inputs']}"
    page.press("Calculate")
    for number, box in enumerate(case["boxes"], 1):
        shown = wait_windows(page, 2, f"{case['name']}: box {number}, {box['title']!r}")
        assert shown[1][0] == box["title"], f"{case['name']}: box {number} is {shown[1][0]!r}, wanted {box['title']!r}"
        want = box["text"].replace("\r", "\n")
        texts = wait_for(f"{case['name']}: the text of box {number}", lambda: page.box_texts())
        assert want in texts, f"{case['name']}: box {number} says {texts}, wanted {want!r}"
        browsers.answer(page, shown[1][5], f"{case['name']}: box {number}")
    # No box beyond those: the window alone once the press has shown its
    # results (a box that followed would be up by then). Results that never
    # come are told by the checks below.
    try:
        wait_for(f"{case['name']}: the results",
                 lambda: [page.results()[n] for n in RESULT_NAMES] == case["results"])
    except browsers.Failure:
        pass
    assert len(page.windows()) == 1, f"{case['name']}: a box more than {len(case['boxes'])}"
    got = page.results()
    assert [got[n] for n in RESULT_NAMES] == case["results"], \
        f"{case['name']}: results {[got[n] for n in RESULT_NAMES]}, wanted {case['results']}"
    assert got["Total Run"] == case["totalRunAfter"] and got["Max Rise"] == case["maxRiseAfter"], \
        (f"{case['name']}: Total Run {got['Total Run']!r} and Max Rise {got['Max Rise']!r} afterwards, "
         f"wanted {case['totalRunAfter']!r} and {case['maxRiseAfter']!r}")


@engines("chromium", "firefox", "webkit")
def test_start_inputs(page, cases, shots):
    check_window(page)
    start = cases[0]
    assert start["name"] == "StartInputs", "the first worked case is the start inputs"
    before = page.results()
    assert [before[n] for n in INPUT_NAMES] == start["inputs"], f"start texts {before}"
    assert all(before[n] == "" for n in RESULT_NAMES), f"results at start {before}"
    page.press("Calculate")
    got = wait_results(page, "the results")
    assert [got[n] for n in RESULT_NAMES] == start["results"], f"results {got}, wanted {start['results']}"
    if shots:
        page.screenshot(os.path.join(shots, f"{page.name}-start-results.png"))


@engines("chromium", "firefox", "webkit")
def test_worked_cases(page, cases):
    for case in cases:
        # Each from a fresh start, as the cases are written.
        page.navigate(page.origin + "/")
        wait_started(page)
        run_case(page, case)


HELP_KEYS = (
    ("F1", 112, "RENVIK: General Help", "How to Use This Program"),
    ("F2", 113, "RENVIK: Stair Design Information", "Stair Design Criteria"),
    ("F12", 123, "RENVIK: ", "Renvik"),
)
# Boxes opened and closed in a row: Qt deletes a closed box in a task of its
# own, and a box shown after one was deleted is where the keyboard was lost.
BOX_ROUNDS = 10


@engines("chromium", "webkit")
def test_help_keys(page, shots):
    pages = len(page.pages())
    page.press("Calculate")  # which also calculates, and leaves the focus there
    for key, vk, title, first_line in HELP_KEYS:
        page.key(key, key, vk)
        shown = wait_windows(page, 2, f"the {key} box")
        assert shown[1][0].startswith(title), f"{key} showed {shown[1][0]!r}, wanted {title!r}"
        texts = page.box_texts()
        assert any(t.startswith(first_line) for t in texts), f"{key}'s box says {texts}"
        if shots:
            page.screenshot(os.path.join(shots, f"{page.name}-{key}.png"))
        browsers.answer(page, shown[1][5], f"the {key} box")
        assert len(page.pages()) == pages, f"{key} opened a tab: {page.pages()}"
    for n in range(BOX_ROUNDS):
        for key, vk, _, _ in HELP_KEYS:
            box_takes_keys_at_once(page, f"round {n}: the {key} box", lambda: page.key(key, key, vk), n % 2)
    if page.name == "chromium":
        # The page's help row, as a touch screen shows it.
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        wait_for("the help row", lambda: page.evaluate("!document.getElementById('help').hidden"))
        for n in range(BOX_ROUNDS):
            for key, _, _, _ in HELP_KEYS:
                box_takes_keys_at_once(page, f"round {n}: the {key} button's box",
                                       lambda: tap_help_button(page, key), n % 2)


def tap_help_button(page, key):
    page.tap(*browsers.centre(page.page_rect(f"document.querySelector('#help button[data-key=\"{key[1:]}\"]')")))


def box_takes_keys_at_once(page, what, show, enter):
    """Shows a box and closes it by Enter (or Escape) with no wait for its
    keyboard: the keyboard is in the box once it is shown, and back on
    Calculate once it has gone, as Qt moves it in the task that shows or
    closes the box. Then the page's queued tasks run, where Qt deletes it."""
    show()
    box = wait_windows(page, 2, what)[1][5]
    held = browsers.keyboard(page)
    assert held["window"] == box, f"{what} has not the keyboard once shown; it is with {held}"
    if enter:
        page.key("Enter", "Enter", 13, "\r")
    else:
        page.key("Escape", "Escape", 27)
    wait_windows(page, 1, f"{what} to close after {'Enter' if enter else 'Escape'}")
    held = browsers.keyboard(page)
    assert held["text"] == "Calculate", f"after {what}, the keyboard is with {held}, not Calculate"
    page.evaluate("new Promise(done => setTimeout(() => setTimeout(done)))")


def restart(page, shots, name):
    if shots:
        page.screenshot(os.path.join(shots, f"{page.name}-{name}.png"))
    page.click_restart()
    wait_started(page)
    check_window(page)


@engines("chromium", "webkit")
def test_exit_and_restart(page, shots):
    browsers.exit_renvik(page, "Exit")
    restart(page, shots, "ended")
    browsers.exit_renvik(page, "Alt+X")
    restart(page, None, "")
    close = page.close_box_rect()
    assert close, "no close box on the window's frame"
    page.click_rect(close)
    browsers.wait_ended(page, "the close box")


@engines("chromium")
def test_phone_width(engine, open_page, cases, shots):
    page = open_page(browsers.ENGINES[engine], lambda page: page.phone())
    view = page.evaluate("[visualViewport.width, visualViewport.height, visualViewport.scale]")
    windows = page.windows()
    assert len(windows) == 1, f"one window expected, found {windows}"
    _, left, top, width, height, _ = windows[0]
    # The page is its frame, and says its name.
    assert page.evaluate("document.title") == "Renvik", "the page is not called Renvik"
    assert left >= 0 and top >= 0 and left + width <= view[0] and top + height <= view[1], \
        f"the window {left},{top} {width}x{height} is not all inside the phone's view {view}"
    # Too small for the fixed window: the page is the phone's own width, and
    # the compact window fills it.
    assert view[2] == 1 and width >= view[0] - 16, f"the window {width}x{height} does not fill the phone's view {view}"
    # Touch works: a tap presses Calculate.
    r = wait_for("the Calculate button", lambda: page.button_rect("Calculate"))
    page.tap(r[0] + r[2] / 2, r[1] + r[3] / 2)
    got = wait_results(page, "the results after a tap")
    assert [got[n] for n in RESULT_NAMES] == cases[0]["results"], f"results {got}"
    if shots:
        page.screenshot(os.path.join(shots, f"{page.name}-phone.png"))


@engines("chromium")
def test_paste(page):
    # A headless page never has the focus, which the clipboard asks for.
    page.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
    page.send("Browser.grantPermissions", {"origin": page.origin,
                                           "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    # Line breaks go, as on the desktop. (Chromium's hidden input that Qt
    # pastes through would make them blanks.) A tab pasted into a fresh
    # window reaches no box in headless Chromium, typed or not, so the
    # desktop tests alone cover tabs.
    for pasted, kept in (("\n96.5\r\n", "96.5"),):
        page.evaluate(f"navigator.clipboard.writeText({json.dumps(pasted)})")
        page.click_rect(wait_for("the Total Rise box", lambda: page.box_rect("Total Rise")))
        page.key("a", "KeyA", 65, modifiers=2)
        page.key("v", "KeyV", 86, modifiers=2, commands=["paste"])
        got = wait_for(f"{pasted!r} pasted", lambda: (lambda v: v if v != "108" and v else None)(
            page.results().get("Total Rise")), timeout=10)
        assert got == kept, f"pasting {pasted!r} gave {got!r}, wanted {kept!r}"


@engines("chromium", "webkit")
def test_offline(page):
    # Once the service worker holds the site, it starts with no network.
    wait_for("the service worker's cache", lambda: page.evaluate(
        "navigator.serviceWorker.ready.then(() => caches.keys()).then(keys => keys.find(k => k.startsWith('renvik-')))"))
    cached = page.evaluate("caches.keys().then(k => caches.open(k[0])).then(c => c.keys()).then(r => r.map(q => q.url))")
    for name in ("index.html", "renvik.wasm", "renvik.js", "qtloader.js", "page.js", "progress.js"):
        assert any(url.split("?")[0].endswith("/" + name) for url in cached), f"{name} is not in the cache: {cached}"
    page.offline()
    page.navigate(page.origin + "/")
    wait_started(page)
    check_window(page)


@engines("chromium", "webkit")
def test_text(page):
    """The captions, the boxes' texts and the fraction table are drawn, the
    captions in the sans face: the carried faces are the only fonts the
    browser's Qt has, so one that is missing leaves text blank, and one not
    found under the name the window asks for is replaced by the other,
    whose wider letters leave less room at the captions' right. Counts the dark
    pixels of the window's canvas inside each element's place, and the
    room they leave at its right."""
    counts = page.evaluate(
        f"(() => {{ const root = {browsers.ROOT}; const w = root.querySelector('.qt-window');"
        " const canvas = w.querySelector('canvas'); const c = canvas.getBoundingClientRect();"
        " const scale = canvas.width / c.width; const g = canvas.getContext('2d');"
        " const dark = (r) => { const x = Math.round((r.left - c.left) * scale), y = Math.round((r.top - c.top) * scale);"
        "   const d = g.getImageData(x, y, Math.max(1, Math.round(r.width * scale)), Math.max(1, Math.round(r.height * scale))).data;"
        "   const width = Math.max(1, Math.round(r.width * scale)); let n = 0, right = -1;"
        "   for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] < 200) { n++; right = Math.max(right, (i / 4) % width); }"
        "   return [n, (width - 1 - right) / scale]; };"
        " const places = {};"
        " for (const e of w.querySelectorAll('.qt-window-a11y-container :is(div, textarea)'))"
        "   if (e.childElementCount === 0 && (e.value || e.textContent)) places[e.value || e.textContent] = dark(e.getBoundingClientRect());"
        " for (const e of w.querySelectorAll('.qt-window-a11y-container input[aria-label]'))"
        "   places[e.getAttribute('aria-label') + ' box'] = dark(e.getBoundingClientRect());"
        " const table = [...w.querySelectorAll('.qt-window-a11y-container div')].find(e => e.textContent.startsWith('Sixteenths'));"
        " if (table) places['the fraction table'] = dark(table.getBoundingClientRect());"
        " return places; })()")

    # A caption of a few letters at 7.8 pt darkens dozens of pixels; a box's
    # text ("8" at the least) a few more than its empty frame, which the
    # result boxes show at the start.
    def dark(name):
        return counts.get(name, [0, 0])[0]
    empty = max(dark(n + " box") for n in RESULT_NAMES)
    blank = [n for n in INPUT_NAMES + RESULT_NAMES + ["the fraction table"] if dark(n) < 20]
    blank += [n + " box" for n in INPUT_NAMES if dark(n + " box") < empty + 4]
    assert not blank, f"drawn without text: {blank} (dark pixels, room at the right: {counts})"
    # In the sans face every caption leaves 5 px or more of its label free
    # at its right; the mono face's wider letters run past the label, which
    # cuts them off there, leaving a pixel or none.
    wide = [n for n in INPUT_NAMES + RESULT_NAMES if counts[n][1] < 3]
    assert not wide, f"captions wider than the sans face draws them: {wide} (dark pixels, room: {counts})"


# Keeps each state of the loading bar, from the document's start.
WATCH_LOADING = """
window.renvikLoading = [];
new MutationObserver(() => {
  const bar = document.getElementById('loading-bar');
  const size = document.getElementById('loading-size');
  if (!bar || !bar.hasAttribute('value')) return;
  const state = [bar.value, size.textContent, bar.getAttribute('aria-valuetext')];
  const last = window.renvikLoading[window.renvikLoading.length - 1];
  if (!last || last.join() !== state.join()) window.renvikLoading.push(state);
}).observe(document, {subtree: true, childList: true, characterData: true, attributes: true});
"""


@engines("chromium")
def test_loading(page):
    """On a slow line the bar moves, and ends at what the server sent."""
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_LOADING})
    page.send("Network.setBypassServiceWorker", {"bypass": True})
    page.send("Network.setCacheDisabled", {"cacheDisabled": True})
    page.send("Network.emulateNetworkConditions",
              {"offline": False, "latency": 20, "downloadThroughput": 1_000_000, "uploadThroughput": -1})
    page.navigate(page.origin + "/")
    wait_started(page)
    states = page.evaluate("window.renvikLoading")
    sent = [int(line[1]) for line in page.server.sent() if line[0].split("?")[0].endswith("/renvik.wasm")]
    total = f"{sent[-1] / 1e6:.1f} MB"
    seen = f"{len(states or [])} states, from {(states or [])[:2]} to {(states or [])[-2:]}"
    assert states and all(0 <= s[0] <= 1 for s in states), f"the bar's states: {seen}"
    assert any(0 < s[0] < 1 for s in states), f"the bar never stood between empty and full: {seen}"
    assert [s[0] for s in states] == sorted(s[0] for s in states), f"the bar went back: {seen}"
    wrong = [s for s in states if s[1] != s[2] or not s[1].endswith(" of " + total)]
    assert not wrong, f"the bar's text and value text, against {total} sent: {wrong[:3]} of {seen}"
    assert states[-1][0] == 1 and states[-1][1] == total[:-3] + " of " + total, \
        f"the bar ended at {states[-1]}, wanted full at {total}"


# The page's own policy, directive by directive: its own files alone, the
# wasm compiled, no script but its files, and one inline style, Qt's, by its
# hash (written by tools/qt-wasm.sh).
POLICY = {
    "default-src": {"'self'"},
    "script-src": {"'self'", "'wasm-unsafe-eval'"},
    "img-src": {"'self'", "data:"},
    "object-src": {"'none'"},
    "base-uri": {"'none'"},
    "form-action": {"'none'"},
}


def test_policy(page):
    """The policy the page is served with is the one intended, and it holds:
    a script put into the page does not run."""
    _, headers, body, _ = browsers.fetch(page.server.port, "/index.html")
    assert headers.get("content-security-policy") == "frame-ancestors 'none'", \
        f"the page's header policy is {headers.get('content-security-policy')!r}"
    meta = re.search(rb'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', body)
    assert meta, "the page carries no policy"
    served = {d.split()[0]: set(d.split()[1:]) for d in meta.group(1).decode().split(";") if d.strip()}
    styles = served.pop("style-src", set())
    assert served == POLICY, f"the page's policy is {served}, wanted {POLICY}"
    assert len(styles) == 2 and "'self'" in styles and any(s.startswith("'sha256-") for s in styles), \
        f"the page's styles are allowed from {styles}, wanted its own and Qt's one by its hash"
    ran = page.evaluate(
        "(() => { window.renvikRefused = [];"
        " document.addEventListener('securitypolicyviolation', e => window.renvikRefused.push(e.effectiveDirective));"
        " const s = document.createElement('script'); s.textContent = 'window.renvikInlineRan = true;';"
        " document.head.appendChild(s); return !!window.renvikInlineRan; })()")
    assert not ran, "a script put into the page ran"
    refused = wait_for("the policy's refusal of the script", lambda: page.evaluate("window.renvikRefused"))
    assert refused[0].startswith("script-src"), f"the policy refused {refused}"
    # The browser reports the refusal as an exception of the page's: the one
    # this test asked for, and no other, is let go.
    page.pump()
    words = "violates the following Content Security Policy directive 'script-src"
    page.exceptions[:] = [e for e in page.exceptions if words not in str(e)]


def test_installed_app_stays_in_its_folder(site, work):
    """Served from a folder of a host's, as most hosts serve it, the installed
    app's start, scope and identity are that folder, as the manifest's
    members are resolved: start_url and scope against the manifest's
    address, id against the start."""
    host = os.path.join(work, "host")
    shutil.copytree(site, os.path.join(host, "tools", "renvik"))
    server = browsers.Server(host, work)
    try:
        page_url = urllib.parse.urljoin(server.url, "tools/renvik/")
        _, _, body, _ = browsers.fetch(server.port, urllib.parse.urlsplit(page_url).path)
        link = re.search(rb'<link rel="manifest" href="([^"]*)">', body)
        assert link, "the page names no manifest"
        manifest_url = urllib.parse.urljoin(page_url, link.group(1).decode())
        status, _, text, _ = browsers.fetch(server.port, urllib.parse.urlsplit(manifest_url).path)
        assert status == 200, f"the manifest at {manifest_url}: status {status}"
        manifest = json.loads(text)
    finally:
        server.stop()
    start = urllib.parse.urljoin(manifest_url, manifest.get("start_url", ""))
    scope = urllib.parse.urljoin(manifest_url, manifest.get("scope", ""))
    identity = urllib.parse.urljoin(start, manifest.get("id", ""))
    assert (start, scope, identity) == (page_url,) * 3, \
        f"served at {page_url}, the app starts at {start}, its scope is {scope} and its id {identity}"
