#!/usr/bin/env python3
"""Drives Renvik's page in a headless browser, as a user would: serves the
site from 127.0.0.1, starts a browser with a fresh profile that can reach no
other host, types into the window and reads what it shows back from the
browser's accessibility tree.

  page_test.py --browser chromium|firefox|webkit --check NAME --site DIR --cases JSON [--shots DIR]

Checks: StartInputs, WorkedCases, HelpKeys, ExitAndRestart, PhoneWidth,
Paste, Offline, Loading, Text (Chromium, over the DevTools protocol; the values from its
accessibility tree); StartInputs and WorkedCases also in Firefox (over
WebDriver BiDi); StartInputs, WorkedCases, HelpKeys, ExitAndRestart,
Offline and Text in WebKitGTK (over classic WebDriver, webkit_page.py). Every check also fails on an uncaught exception in the page
and on a request to any host but 127.0.0.1 (and in Chromium on an error
the browser logs, such as a refusal by the page's policy). Chromium runs without its
sandbox only as root, which the sandbox refuses.
Exits 77 (skipped) naming the package when python3-websocket is missing.
"""
import argparse
import base64
import json
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

# Run as a script, this file is __main__; the modules it imports (webkit_page)
# import it as page_test. One module, so that their Failure is this one's.
if __name__ == "__main__":
    sys.modules.setdefault("page_test", sys.modules[__name__])

try:
    import websocket  # python3-websocket
except ImportError:
    print("SKIPPED: this test needs the Debian package(s) python3-websocket; install them to run it.")
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tools", "web_server.py")
WINDOW = (529, 407)  # the client area, as on the desktop
RESULT_NAMES = ["Rise (A)", "Run (B)", "E (A + D)", "F (A - D)", "No. of Risers", "No. of Treads"]
INPUT_NAMES = ["Total Rise", "Total Run", "Max Rise", "Tread Thick. (D)"]


class Failure(Exception):
    pass


class BrowserCrashed(Failure):
    """A failure whose cause is a crash of the browser's own (see
    Page.own_crash), found where the failure was raised."""

    def __init__(self, message, crash):
        super().__init__(message)
        self.crash = crash


def log_tail(path, lines=20):
    """The last lines of a browser's log, or nothing when it has none."""
    try:
        with open(path, errors="replace") as log:
            return "".join(log.readlines()[-lines:])
    except OSError:
        return ""


def listening_port():
    """A free port below the kernel's range of source ports, for a server
    that a client will poll before it listens. A connect to a port inside
    that range, while nobody listens on it yet, can be given that very port
    as its source and so be connected to itself: the client then waits on
    its own words, and the server can no longer bind."""
    low = 32768
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        pass
    for _ in range(200):
        port = random.randrange(max(1024, low - 16384), low) if low > 1025 else 0
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                continue
            return probe.getsockname()[1]
    raise Failure("no free port below the source ports")


def wait_for(what, probe, timeout=20.0, interval=0.05):
    """Calls probe until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


class Server:
    def __init__(self, site, work):
        self.site, self.work = site, work
        self.start()

    def start(self):
        self.log = os.path.join(self.work, "requests.log")
        port_file = os.path.join(self.work, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.process = subprocess.Popen(
            [sys.executable, SERVER, "--port", "0", "--port-file", port_file, "--log", self.log, self.site]
        )
        wait_for("the server", lambda: os.path.exists(port_file))
        with open(port_file) as f:
            self.port = int(f.read())
        self.url = f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Page:
    """What a check needs of the browser, over its remote protocol."""

    live = []  # every page made and not yet ended, for run_check to end

    def __init__(self):
        self.exceptions = []
        self.requests = []
        self.ended = False
        Page.live.append(self)

    def click_restart(self):
        """Clicks the ended page's "Start Renvik again"."""
        self.click_rect(self.evaluate(
            "(() => { const r = document.getElementById('restart').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()"))

    def end(self):
        """Stops the browser, once."""
        if not self.ended:
            self.ended = True
            self.stop()

    # Both protocols answer a command by its id, with events between.
    def send(self, method, params=None):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params or {}}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == wanted:
                error = self.error_of(message)
                if error is not None:
                    raise Failure(f"{method}: {error}")
                return message.get("result", {})
            self.handle(message)

    def own_crash(self):
        """How the browser crashed, when it did of a fault of its own that
        the page cannot have caused; else None."""
        return None

    # The browser's process, asked to end and then made to.
    def end_process(self, process=None):
        process = process or self.process
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()

    # -- what each browser provides --------------------------------------
    def evaluate(self, expression):
        raise NotImplementedError

    def click(self, x, y):
        raise NotImplementedError

    def key(self, key, code, vk, text="", modifiers=0, commands=None):
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    def offline(self):
        """Takes the network away; the page is then served by its worker alone."""
        raise NotImplementedError

    def results(self):
        """The values of the boxes, by accessible name, as a screen reader sees them."""
        raise NotImplementedError

    # -- built on those --------------------------------------------------
    # Qt keeps its windows in an open shadow root under the page's #screen.
    ROOT = "document.getElementById('qt-shadow-container')?.shadowRoot"

    def rect_of(self, finder):
        """The page rectangle of the element the JavaScript expression finds in Qt's root."""
        return self.evaluate(
            f"(() => {{ const root = {self.ROOT}; if (!root) return null;"
            f" const e = ({finder})(root); if (!e) return null;"
            " const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()"
        )

    def option_rect(self, option):
        """The page rectangle of the stair-type option named option, once it is there."""
        return wait_for(f"the {option} option", lambda: self.rect_of(
            "root => [...root.querySelectorAll('.qt-window-a11y-container input[type=radio]')]"
            f".find(e => e.textContent === {json.dumps(option)})"))

    def click_rect(self, r):
        self.click(r[0] + r[2] / 2, r[1] + r[3] / 2)

    def box_rect(self, name):
        return self.rect_of(f"root => root.querySelector('input[aria-label={json.dumps(name)}]')")

    def button_rect(self, name):
        """The Qt button whose accessible element carries that name, in the topmost window."""
        return self.rect_of(
            "root => { const ws = root.querySelectorAll('.qt-window');"
            " const w = ws[ws.length - 1]; if (!w) return null;"
            " return [...w.querySelectorAll('.qt-window-a11y-container button')]"
            f".find(e => e.textContent.replace('&', '') === {json.dumps(name)}); }}"
        )

    def type_text(self, text):
        for ch in text:
            if ch.isdigit():
                self.key(ch, "Digit" + ch, ord(ch), ch)
            elif ch == ".":
                self.key(".", "Period", 190, ".")
            elif ch == "-":
                self.key("-", "Minus", 189, "-")
            else:
                self.key(ch, "Key" + ch.upper(), ord(ch.upper()), ch)

    def set_box(self, name, text):
        self.click_rect(wait_for(f"the {name} box", lambda: self.box_rect(name)))
        self.key("a", "KeyA", 65, modifiers=2)  # Ctrl+A
        self.key("Delete", "Delete", 46)
        self.type_text(text)

    def press(self, name):
        self.click_rect(wait_for(f"the {name} button", lambda: self.button_rect(name)))

    def windows(self):
        """The shown Qt windows, each [title, left, top, width, height] of its client area."""
        return self.evaluate(
            f"(() => {{ const root = {self.ROOT}; if (!root) return [];"
            " return [...root.querySelectorAll('.qt-window')]"
            ".filter(w => w.style.display !== 'none').map(w => {"
            " const r = w.querySelector('.qt-window-canvas-container').getBoundingClientRect();"
            " const t = w.querySelector('.title-bar .window-name');"
            " return [t ? t.innerText : '', r.left, r.top, r.width, r.height, w.id]; }); })()"
        )

    def box_texts(self):
        """The texts of the topmost window's labels, as its accessible elements carry them."""
        return self.evaluate(
            f"(() => {{ const root = {self.ROOT}; const ws = root ? root.querySelectorAll('.qt-window') : [];"
            " const w = ws[ws.length - 1]; if (!w) return [];"
            " return [...w.querySelectorAll('.qt-window-a11y-container :is(div, textarea)')]"
            ".map(e => e.value || e.textContent).filter(t => t.length > 0); })()"
        )


class Chromium(Page):
    name = "chromium"

    def __init__(self, work, width, height):
        super().__init__()
        profile = os.path.join(work, "profile")
        command = [
            "chromium",
            "--headless",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-extensions",
            f"--user-data-dir={profile}",
            # Every host but this machine resolves to nothing.
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--remote-debugging-port=0",
            "--remote-allow-origins=*",
            f"--window-size={width},{height}",
            "about:blank",
        ]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium's sandbox refuses root
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "chromium.log"), "w"))
        port_file = os.path.join(profile, "DevToolsActivePort")
        try:
            wait_for("Chromium's DevTools port", lambda: os.path.exists(port_file) and open(port_file).read().count("\n") >= 1)
        except Failure as failure:
            # Why it never listened (no usable sandbox, say) is in its log.
            tail = log_tail(os.path.join(work, "chromium.log"), 5)
            raise Failure(f"{failure}; the end of Chromium's log:\n{tail}") from None
        self.port = int(open(port_file).read().split("\n")[0])
        target = wait_for("a page target", lambda: [t for t in self.targets() if t["type"] == "page"])[0]
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=30)
        self.next_id = 0
        self.events = []
        for domain in ("Page", "Runtime", "Network", "Accessibility", "DOM", "Log"):
            self.send(domain + ".enable")

    def targets(self):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=5) as r:
                return json.load(r)
        except OSError:
            return []

    def pages(self):
        return [t for t in self.targets() if t["type"] == "page"]

    def handle(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled" and os.environ.get("RENVIK_PAGE_CONSOLE"):
            print("console:", " ".join(str(a.get("value", a.get("description"))) for a in params["args"]))
        if method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description") or details.get("text"))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            # What the browser itself refuses: a policy violation, a failed load.
            self.exceptions.append(params["entry"]["text"])
        elif method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])
        self.events.append(message)

    @staticmethod
    def error_of(message):
        return message["error"] if "error" in message else None

    def pump(self):
        """Takes the events that came meanwhile."""
        self.send("Runtime.evaluate", {"expression": "0"})

    def phone(self):
        """A phone's screen, 390 px wide at three device pixels each, with touch."""
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True, "userGesture": True})
        if "exceptionDetails" in result:
            raise Failure(f"evaluating {expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def tap(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def key(self, key, code, vk, text="", modifiers=0, commands=None):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text and not modifiers & 3:
            down["text"] = text
        if commands:
            down["commands"] = commands
        self.send("Input.dispatchKeyEvent", down)
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": vk, "modifiers": modifiers})

    def offline(self):
        self.send("Network.emulateNetworkConditions",
                  {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def results(self):
        values = {}
        for node in self.send("Accessibility.getFullAXTree")["nodes"]:
            name = node.get("name", {}).get("value")
            if name in RESULT_NAMES + INPUT_NAMES and node.get("role", {}).get("value") == "textbox":
                values[name] = node.get("value", {}).get("value", "")
        return values

    def stop(self):
        try:
            self.ws.close()
        except OSError:
            pass
        self.end_process()


class Firefox(Page):
    """Firefox over WebDriver BiDi. It has no accessibility tree to ask, so
    the values are read where Firefox's own tree reads them: the value
    property of Qt's accessible inputs."""

    name = "firefox"

    def __init__(self, work, width, height):
        super().__init__()
        profile = os.path.join(work, "firefox-profile")
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w") as f:
            # Every host but this machine goes to a proxy that is not there.
            for pref, value in (
                ("network.proxy.type", 1), ("network.proxy.http", "127.0.0.1"),
                ("network.proxy.http_port", 9), ("network.proxy.ssl", "127.0.0.1"),
                ("network.proxy.ssl_port", 9), ("network.proxy.no_proxies_on", "127.0.0.1"),
                ("app.update.enabled", False), ("browser.shell.checkDefaultBrowser", False),
                ("datareporting.policy.dataSubmissionEnabled", False),
                ("toolkit.telemetry.enabled", False), ("browser.safebrowsing.malware.enabled", False),
                ("browser.safebrowsing.phishing.enabled", False), ("extensions.update.enabled", False),
                ("network.captive-portal-service.enabled", False), ("network.connectivity-service.enabled", False),
                ("browser.startup.homepage_override.mstone", "ignore"), ("remote.prefs.recommended", True),
            ):
                f.write(f"user_pref({json.dumps(pref)}, {json.dumps(value)});\n")
        port = listening_port()
        self.process = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", profile,
             f"--remote-debugging-port={port}", f"--width={width}", f"--height={height}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "firefox.log"), "w"),
            env=dict(os.environ, MOZ_HEADLESS="1", HOME=work))

        def connect():
            try:
                return websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=30,
                                                   suppress_origin=True)
            except (OSError, websocket.WebSocketException):
                return None
        self.ws = wait_for("Firefox's remote protocol", connect, timeout=60, interval=0.2)
        self.next_id = 0
        self.send("session.new", {"capabilities": {}})
        self.send("session.subscribe", {"events": ["network.beforeRequestSent", "log.entryAdded"]})
        self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
        self.send("browsingContext.setViewport", {"context": self.context,
                                                   "viewport": {"width": width, "height": height}})

    def handle(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "network.beforeRequestSent":
            self.requests.append(params["request"]["url"])
        elif method == "log.entryAdded" and params.get("type") == "javascript" and params.get("level") == "error":
            self.exceptions.append(params.get("text"))
        elif method == "log.entryAdded" and os.environ.get("RENVIK_PAGE_CONSOLE"):
            print("console:", params.get("text"))

    @staticmethod
    def error_of(message):
        if message.get("type") != "error":
            return None
        return f"{message.get('error')}: {message.get('message')}"

    def pump(self):
        self.evaluate("0")

    def navigate(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def evaluate(self, expression):
        result = self.send("script.evaluate", {
            "expression": f"(async () => JSON.stringify(await ({expression})))()",
            "target": {"context": self.context}, "awaitPromise": True})
        if result.get("type") != "success":
            raise Failure(f"evaluating {expression}: {result.get('exceptionDetails')}")
        value = result["result"].get("value")
        return None if value is None else json.loads(value)

    def actions(self, *sources):
        self.send("input.performActions", {"context": self.context, "actions": list(sources)})

    def click(self, x, y):
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                  {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def key(self, key, code, vk, text="", modifiers=0, commands=None):
        names = {"Enter": "\ue007", "Escape": "\ue00c", "Delete": "\ue017", "F1": "\ue031", "F2": "\ue032", "F12": "\ue03c"}
        value = names.get(key, key)
        held = [m for bit, m in ((2, "\ue009"), (1, "\ue00a")) if modifiers & bit]
        steps = [{"type": "keyDown", "value": m} for m in held]
        steps += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        steps += [{"type": "keyUp", "value": m} for m in reversed(held)]
        self.actions({"type": "key", "id": "keyboard", "actions": steps})

    def screenshot(self, path):
        data = self.send("browsingContext.captureScreenshot", {"context": self.context})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def results(self):
        return self.evaluate(
            f"(() => {{ const root = {self.ROOT}; const values = {{}}; if (!root) return values;"
            " for (const e of root.querySelectorAll('input[aria-label]')) values[e.getAttribute('aria-label')] = e.value;"
            " return values; })()") or {}

    def stop(self):
        try:
            self.send("session.end")
            self.ws.close()
        except (OSError, Failure, websocket.WebSocketException):
            pass
        self.end_process()


def expect(condition, message):
    if not condition:
        raise Failure(message)


def wait_started(page):
    """Until the window is up and its boxes are in the accessibility tree."""
    # The window shown as well: the text input that stands for the focused
    # box may carry its name and text a moment before.
    return wait_for("the window's start texts in the accessibility tree",
                    lambda: page.results().get("Total Rise") == "108" and page.windows(), timeout=30)


def wait_windows(page, count, what):
    return wait_for(what, lambda: (lambda w: w if len(w) == count else None)(page.windows()))


def keyboard(page):
    """Where the browser's focus is: the page's element, Qt's, and the id of
    the Qt window that holds it."""
    return page.evaluate(
        f"(() => {{ const a = {page.ROOT}?.activeElement; const d = document.activeElement;"
        " return {page: d && d.outerHTML.slice(0, 120), qt: a && a.outerHTML.slice(0, 160),"
        " window: a && a.closest('.qt-window')?.id, text: a && a.textContent.replace('&', '')}; })()")


def answer(page, box, what):
    """Presses Enter (OK) once the box has the keyboard, and waits until it has gone."""
    try:
        wait_for(f"{what} to have the keyboard", lambda: keyboard(page)["window"] == box)
    except Failure as failure:
        raise Failure(f"{failure}; the keyboard is with {keyboard(page)}") from None
    page.key("Enter", "Enter", 13, "\r")
    wait_for(f"{what} to close after Enter", lambda: box not in [w[5] for w in page.windows()])


def check_window(page):
    windows = page.windows()
    expect(len(windows) == 1, f"one window expected, found {windows}")
    title, _, _, width, height, _ = windows[0]
    expect((round(width), round(height)) == WINDOW, f"window {width}x{height}, expected {WINDOW}")
    expect(title == "Renvik", f"window title {title!r}")
    return windows[0]


def type_case(page, case):
    """Chooses a worked case's type of stairs and types its four inputs."""
    option = "Residential" if case["residential"] else "Commercial"
    page.click_rect(page.option_rect(option))
    for name, text in zip(INPUT_NAMES, case["inputs"]):
        page.set_box(name, text)


def wait_results(page, what, timeout=20.0):
    """Waits until the window shows results, and returns every box's text."""
    return wait_for(what, lambda: (lambda r: r if r.get("Rise (A)") else None)(page.results()), timeout=timeout)


def open_site(page, server):
    """Opens the served site in a made page and waits until Renvik has started."""
    page.origin = server.url.rstrip("/")
    page.navigate(server.url)
    wait_started(page)
    return page


def run_case(page, case):
    """Types a worked case, presses Calculate, answers each box with OK and
    checks the boxes, in order, and the results the tree then holds."""
    type_case(page, case)
    typed = page.results()
    expect([typed[n] for n in INPUT_NAMES] == case["inputs"],
           f"{case['name']}: typed {[typed[n] for n in INPUT_NAMES]}, wanted {case['inputs']}")
    page.press("Calculate")
    for number, box in enumerate(case["boxes"], 1):
        shown = wait_windows(page, 2, f"{case['name']}: box {number}, {box['title']!r}")
        expect(shown[1][0] == box["title"], f"{case['name']}: box {number} is {shown[1][0]!r}, wanted {box['title']!r}")
        want = box["text"].replace("\r", "\n")
        texts = wait_for(f"{case['name']}: the text of box {number}", lambda: page.box_texts())
        expect(want in texts, f"{case['name']}: box {number} says {texts}, wanted {want!r}")
        answer(page, shown[1][5], f"{case['name']}: box {number}")
    # No box beyond those: the window alone once the press has shown its
    # results (a box that followed would be up by then). Results that never
    # come are told by the checks below.
    try:
        wait_for(f"{case['name']}: the results",
                 lambda: [page.results()[n] for n in RESULT_NAMES] == case["results"])
    except Failure:
        pass
    expect(len(page.windows()) == 1, f"{case['name']}: a box more than {len(case['boxes'])}")
    got = page.results()
    expect([got[n] for n in RESULT_NAMES] == case["results"],
           f"{case['name']}: results {[got[n] for n in RESULT_NAMES]}, wanted {case['results']}")
    expect(got["Total Run"] == case["totalRunAfter"] and got["Max Rise"] == case["maxRiseAfter"],
           f"{case['name']}: Total Run {got['Total Run']!r} and Max Rise {got['Max Rise']!r} afterwards, "
           f"wanted {case['totalRunAfter']!r} and {case['maxRiseAfter']!r}")


def check_start_inputs(page, cases, shots):
    check_window(page)
    start = cases[0]
    expect(start["name"] == "StartInputs", "the first worked case is the start inputs")
    before = page.results()
    expect([before[n] for n in INPUT_NAMES] == start["inputs"], f"start texts {before}")
    expect(all(before[n] == "" for n in RESULT_NAMES), f"results at start {before}")
    page.press("Calculate")
    got = wait_results(page, "the results")
    expect([got[n] for n in RESULT_NAMES] == start["results"], f"results {got}, wanted {start['results']}")
    if shots:
        page.screenshot(os.path.join(shots, f"{page.name}-start-results.png"))


def check_worked_cases(page, cases, shots):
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


def check_help_keys(page, cases, shots):
    pages = len(page.pages())
    page.press("Calculate")  # which also calculates, and leaves the focus there
    for key, vk, title, first_line in HELP_KEYS:
        page.key(key, key, vk)
        shown = wait_windows(page, 2, f"the {key} box")
        expect(shown[1][0].startswith(title), f"{key} showed {shown[1][0]!r}, wanted {title!r}")
        texts = page.box_texts()
        expect(any(t.startswith(first_line) for t in texts), f"{key}'s box says {texts}")
        if shots:
            page.screenshot(os.path.join(shots, f"{page.name}-{key}.png"))
        answer(page, shown[1][5], f"the {key} box")
        expect(len(page.pages()) == pages, f"{key} opened a tab: {page.pages()}")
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
    r = page.evaluate(f"(() => {{ const r = document.querySelector('#help button[data-key=\"{key[1:]}\"]')"
                      ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
    page.tap(r[0] + r[2] / 2, r[1] + r[3] / 2)


def box_takes_keys_at_once(page, what, show, enter):
    """Shows a box and closes it by Enter (or Escape) with no wait for its
    keyboard: the keyboard is in the box once it is shown, and back on
    Calculate once it has gone, as Qt moves it in the task that shows or
    closes the box. Then the page's queued tasks run, where Qt deletes it."""
    show()
    box = wait_windows(page, 2, what)[1][5]
    held = keyboard(page)
    expect(held["window"] == box, f"{what} has not the keyboard once shown; it is with {held}")
    if enter:
        page.key("Enter", "Enter", 13, "\r")
    else:
        page.key("Escape", "Escape", 27)
    wait_for(f"{what} to close after {'Enter' if enter else 'Escape'}", lambda: len(page.windows()) == 1)
    held = keyboard(page)
    expect(held["text"] == "Calculate", f"after {what}, the keyboard is with {held}, not Calculate")
    page.evaluate("new Promise(done => setTimeout(() => setTimeout(done)))")


def wait_ended(page, how):
    wait_for(f"the ended page after {how}", lambda: page.evaluate(
        "!document.getElementById('ended').hidden && document.getElementById('ended').innerText"))
    text = page.evaluate("document.getElementById('ended').innerText")
    expect(text.startswith("Renvik has ended."), f"after {how} the page says {text!r}")
    # Nothing of the ended program is left for a screen reader to find.
    left = page.evaluate("[...document.querySelectorAll('input, textarea')]"
                         ".filter(e => !e.closest('#ended')).map(e => e.outerHTML.slice(0, 80))")
    expect(not left, f"after {how} the ended program's inputs are still in the page: {left}")


def restart(page, shots, name):
    if shots:
        page.screenshot(os.path.join(shots, f"{page.name}-{name}.png"))
    page.click_restart()
    wait_started(page)
    check_window(page)


def exit_renvik(page, how):
    """Ends Renvik by its Exit button ("Exit") or by Alt+X from a box."""
    if how == "Exit":
        page.press("Exit")
    else:
        page.click_rect(wait_for("a box", lambda: page.box_rect("Total Rise")))
        page.key("x", "KeyX", 88, modifiers=1)  # Alt+X
    wait_ended(page, how)


def check_exit_and_restart(page, cases, shots):
    exit_renvik(page, "Exit")
    restart(page, shots, "ended")
    exit_renvik(page, "Alt+X")
    restart(page, None, "")
    # The frame's close box: the last button of the title bar.
    close = page.rect_of("root => { const b = root.querySelectorAll('.qt-window .title-bar .image-button');"
                         " return b[b.length - 1]; }")
    expect(close, "no close box on the window's frame")
    page.click_rect(close)
    wait_ended(page, "the close box")


def check_phone_width(page, cases, shots):
    view = page.evaluate("[visualViewport.width, visualViewport.height, visualViewport.scale]")
    windows = page.windows()
    expect(len(windows) == 1, f"one window expected, found {windows}")
    _, left, top, width, height, _ = windows[0]
    # The page is its frame, and says its name.
    expect(page.evaluate("document.title") == "Renvik", "the page is not called Renvik")
    expect(left >= 0 and top >= 0 and left + width <= view[0] and top + height <= view[1],
           f"the window {left},{top} {width}x{height} is not all inside the phone's view {view}")
    # Too small for the fixed window: the page is the phone's own width, and
    # the compact window fills it.
    expect(view[2] == 1 and width >= view[0] - 16,
           f"the window {width}x{height} does not fill the phone's view {view}")
    # Touch works: a tap presses Calculate.
    r = wait_for("the Calculate button", lambda: page.button_rect("Calculate"))
    page.tap(r[0] + r[2] / 2, r[1] + r[3] / 2)
    got = wait_results(page, "the results after a tap")
    expect([got[n] for n in RESULT_NAMES] == cases[0]["results"], f"results {got}")
    if shots:
        page.screenshot(os.path.join(shots, f"{page.name}-phone.png"))


def check_paste(page, cases, shots):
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
        expect(got == kept, f"pasting {pasted!r} gave {got!r}, wanted {kept!r}")


def check_offline(page, cases, shots):
    # Once the service worker holds the site, it starts with no network.
    wait_for("the service worker's cache", lambda: page.evaluate(
        "navigator.serviceWorker.ready.then(() => caches.keys()).then(keys => keys.find(k => k.startsWith('renvik-')))"))
    cached = page.evaluate("caches.keys().then(k => caches.open(k[0])).then(c => c.keys()).then(r => r.map(q => q.url))")
    for name in ("index.html", "renvik.wasm", "renvik.js", "qtloader.js", "page.js", "progress.js"):
        expect(any(url.split("?")[0].endswith("/" + name) for url in cached), f"{name} is not in the cache: {cached}")
    page.offline()
    page.navigate(page.origin + "/")
    wait_started(page)
    check_window(page)


def check_text(page, cases, shots):
    """The captions, the boxes' texts and the fraction table are drawn, the
    captions in the sans face: the carried faces are the only fonts the
    browser's Qt has, so one that is missing leaves text blank, and one not
    found under the name the window asks for is replaced by the other,
    whose wider letters leave less room at the captions' right. Counts the dark
    pixels of the window's canvas inside each element's place, and the
    room they leave at its right."""
    counts = page.evaluate(
        f"(() => {{ const root = {page.ROOT}; const w = root.querySelector('.qt-window');"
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
    expect(not blank, f"drawn without text: {blank} (dark pixels, room at the right: {counts})")
    # In the sans face every caption leaves 5 px or more of its label free
    # at its right; the mono face's wider letters run past the label, which
    # cuts them off there, leaving a pixel or none.
    wide = [n for n in INPUT_NAMES + RESULT_NAMES if counts[n][1] < 3]
    expect(not wide, f"captions wider than the sans face draws them: {wide} (dark pixels, room: {counts})")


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


def check_loading(page, cases, shots):
    """On a slow line the bar moves, and ends at what the server sent."""
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_LOADING})
    page.send("Network.setBypassServiceWorker", {"bypass": True})
    page.send("Network.setCacheDisabled", {"cacheDisabled": True})
    page.send("Network.emulateNetworkConditions",
              {"offline": False, "latency": 20, "downloadThroughput": 1_000_000, "uploadThroughput": -1})
    page.navigate(page.origin + "/")
    wait_started(page)
    states = page.evaluate("window.renvikLoading")
    with open(page.server.log) as f:
        sent = [int(line.split()[1]) for line in f if line.split()[0].split("?")[0].endswith("/renvik.wasm")]
    total = f"{sent[-1] / 1e6:.1f} MB"
    seen = f"{len(states or [])} states, from {(states or [])[:2]} to {(states or [])[-2:]}"
    expect(states and all(0 <= s[0] <= 1 for s in states), f"the bar's states: {seen}")
    expect(any(0 < s[0] < 1 for s in states), f"the bar never stood between empty and full: {seen}")
    expect([s[0] for s in states] == sorted(s[0] for s in states), f"the bar went back: {seen}")
    wrong = [s for s in states if s[1] != s[2] or not s[1].endswith(" of " + total)]
    expect(not wrong, f"the bar's text and value text, against {total} sent: {wrong[:3]} of {seen}")
    expect(states[-1][0] == 1 and states[-1][1] == total[:-3] + " of " + total,
           f"the bar ended at {states[-1]}, wanted full at {total}")


CHECKS = {
    "Loading": check_loading,
    "Text": check_text,
    "Offline": check_offline,
    "StartInputs": check_start_inputs,
    "WorkedCases": check_worked_cases,
    "HelpKeys": check_help_keys,
    "ExitAndRestart": check_exit_and_restart,
    "PhoneWidth": check_phone_width,
    "Paste": check_paste,
}


def parse_check_arguments(parser):
    """Adds the arguments every page check takes to parser, parses them, and
    returns them with the worked cases; makes the screenshots' folder."""
    parser.add_argument("--site", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--shots")
    args = parser.parse_args()
    with open(args.cases) as f:
        cases = json.load(f)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    return args, cases


def run_check(what, shot, shots, work, server, start, check, may_shoot=lambda failure: True):
    """Starts a page with start(), runs check(page) and what every check ends
    with (no uncaught exception, no request beyond 127.0.0.1), and prints PASS
    or FAIL for what, with a screenshot at shots/shot.png on a failure that
    may_shoot allows. A browser that crashed of a fault of its own (see
    Page.own_crash) is started again, twice at most, and the check run
    again from its start; that is said. Ends the page, the server and the
    work folder, and returns the exit code."""
    try:
        for attempt in range(1, 4):
            page = None
            try:
                page = start()
                check(page)
                page.pump()
                expect(not page.exceptions, f"uncaught exceptions in the page: {page.exceptions}")
                foreign = [u for u in page.requests if not u.startswith(f"http://127.0.0.1:{server.port}/")
                           and not u.startswith("data:") and not u.startswith("blob:")]
                expect(not foreign, f"requests beyond 127.0.0.1: {foreign}")
                print(f"PASS: {what}")
                return 0
            except Failure as failure:
                crash = failure.crash if isinstance(failure, BrowserCrashed) else page and page.own_crash()
                if crash and attempt < 3:
                    print(f"The browser crashed of a fault of its own, while: {failure}\n{crash}\n"
                          "Again, in a new browser.")
                    if server.process.poll() is not None:  # a check that went offline
                        server.start()
                    continue
                print(f"FAIL: {what}: {failure}")
                if page is not None and shots and may_shoot(failure):
                    try:
                        os.makedirs(shots, exist_ok=True)
                        page.screenshot(os.path.join(shots, f"{shot}.png"))
                    except Exception:  # noqa: BLE001 (the failure is reported already)
                        pass
                return 1
            finally:
                # A start that failed half-way leaves its browser too.
                while Page.live:
                    Page.live.pop().end()
    finally:
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=["chromium", "firefox", "webkit"], required=True)
    parser.add_argument("--check", required=True)
    args, cases = parse_check_arguments(parser)
    work = tempfile.mkdtemp(prefix="renvik-page-")
    server = Server(args.site, work)

    def start():
        if args.browser == "webkit":
            import webkit_page
            page = webkit_page.WebKit(work, 1024, 768)
        else:
            page = (Chromium if args.browser == "chromium" else Firefox)(work, 1024, 768)
        page.server = server
        if args.check == "PhoneWidth":
            page.phone()
        return open_site(page, server)

    return run_check(f"{args.check} in {args.browser}", f"failed-{args.browser}-{args.check}", args.shots,
                     work, server, start, lambda page: CHECKS[args.check](page, cases, args.shots))


if __name__ == "__main__":
    sys.exit(main())
