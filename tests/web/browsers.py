"""What the browser tests (and tools/web_performance.py) drive Renvik's page
with: the site served from 127.0.0.1 (tools/web_server.py), a browser with
a fresh profile that can reach no other host, and what a user does to the
page and sees of it.

Chromium runs headless over the DevTools protocol, and the values are read
from its accessibility tree; Firefox headless over WebDriver BiDi; WebKitGTK,
the engine of Safari, as MiniBrowser on an Xvfb display of its own, driven
by WebKitWebDriver over classic WebDriver (HTTP, through urllib). Firefox
and WebKit have no accessibility tree to ask: their values are read where
Firefox's own tree reads them, the value property of Qt's accessible inputs.
Each page keeps the uncaught exceptions (and in Chromium the errors the
browser logs, such as a refusal by the page's policy) and the requests it
saw, for the tests to check at their end.
"""
import base64
import http.client
import json
import os
import random
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

try:
    import websocket  # python3-websocket
except ImportError:
    websocket = None

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tools", "web_server.py")
# The site's nginx configuration, as hosts use it, and the brotli module it needs.
NGINX_CONFIG = os.path.join(HERE, "..", "..", "data", "web", "nginx")
BROTLI_MODULE = "/usr/lib/nginx/modules/ngx_http_brotli_static_module.so"
WINDOW = (529, 407)  # the classic window's client area, as on the desktop
RESULT_NAMES = ["Rise (A)", "Run (B)", "E (A + D)", "F (A - D)", "No. of Risers", "No. of Treads"]
INPUT_NAMES = ["Total Rise", "Total Run", "Max Rise", "Tread Thick. (D)"]
# Qt keeps its windows in an open shadow root under the page's #screen.
ROOT = "document.getElementById('qt-shadow-container')?.shadowRoot"
# An element's rectangle in the page, [left, top, width, height], or null.
RECT = "(e => { if (!e) return null; const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })"
# The words that tell a crash of the browser's own in a failure, which the
# tests run again for (conftest.py).
OWN_CRASH = "The browser crashed of a fault of its own"


class Failure(AssertionError):
    """What a test found wrong while it drove the page."""

    screenshot = True  # whether the page can still be shot


class Frozen(Failure):
    """A page that no longer answers: nothing more can be asked of it."""

    screenshot = False


class BrowserCrashed(Failure):
    """A failure whose cause is a crash of the browser's own (see
    Page.own_crash), found where the failure was raised."""

    def __init__(self, message, crash):
        super().__init__(f"{OWN_CRASH}, while: {message}\n{crash}")
        self.crash = crash


def centre(r):
    """The centre of a rectangle [left, top, width, height]."""
    return (r[0] + r[2] / 2, r[1] + r[3] / 2)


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


def end_process(process):
    """Asks a process to end, and then makes it."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Server:
    """tools/web_server.py serving a site on 127.0.0.1, on a port of its
    choosing or the one given, with its log of requests in work; a build's
    label names its files apart from another's."""

    def __init__(self, site, work, build=None, port=0):
        self.site = site
        what, suffix = (f"the server of build {build}", f"-{build}") if build else ("the server", "")
        self.log = os.path.join(work, f"requests{suffix}.log")
        port_file = os.path.join(work, f"port{suffix}")
        self.process = subprocess.Popen([sys.executable, SERVER, "--port", str(port),
                                         "--port-file", port_file, "--log", self.log, site])
        wait_for(what, lambda: os.path.exists(port_file) or self.process.poll() is not None)
        if self.process.poll() is not None:
            raise Failure(f"{what} ended with {self.process.returncode}")
        with open(port_file) as f:
            self.port = int(f.read())
        self.url = f"http://127.0.0.1:{self.port}/"

    def sent(self):
        """The log's lines: path, bytes, coding."""
        with open(self.log) as f:
            return [line.split() for line in f]

    def problems(self):
        """What the server said went wrong with itself: it says nothing."""
        return []

    def stop(self):
        end_process(self.process)


def fetch(port, path, headers=None, method="GET"):
    """One request to a server on 127.0.0.1: its status, its headers (by
    lower-case name), its body and its HTTP version (11 for 1.1)."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read(), response.version
    except (OSError, http.client.HTTPException) as error:
        raise Failure(f"the server broke off: {error!r}") from error
    finally:
        connection.close()


class Nginx:
    """Debian's nginx serving a site on 127.0.0.1 with the repo's
    configuration, as a host includes it; the same face as Server's."""

    def __init__(self, site, work):
        self.site = site
        self.port = listening_port()
        self.url = f"http://127.0.0.1:{self.port}/"
        self.error_log = os.path.join(work, "nginx-error.log")
        # One process, with no workers to drop to another user, and every
        # file it writes in the work folder, so that it runs as any user.
        temp = " ".join(f"{kind}_temp_path {work}/nginx-{kind};"
                        for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        config = os.path.join(work, "nginx.conf")
        with open(config, "w") as f:
            f.write(f"""load_module {BROTLI_MODULE};
daemon off;
master_process off;
pid {work}/nginx.pid;
error_log {self.error_log};
events {{}}
http {{
    access_log off;
    {temp}
    include {os.path.realpath(NGINX_CONFIG)}/renvik-http.conf;
    server {{
        listen 127.0.0.1:{self.port};
        root {site};
        include {os.path.realpath(NGINX_CONFIG)}/renvik-site.conf;
    }}
}}
""")
        nginx = next((path for path in ("/usr/sbin/nginx", "/usr/bin/nginx") if os.path.exists(path)), "nginx")
        self.process = subprocess.Popen([nginx, "-e", self.error_log, "-p", work, "-c", config])

        def listens():
            if self.process.poll() is not None:
                raise Failure(f"nginx ended with {self.process.returncode}: {log_tail(self.error_log)}")
            with socket.socket() as probe:
                probe.settimeout(1)
                return probe.connect_ex(("127.0.0.1", self.port)) == 0
        wait_for("nginx", listens)

    def problems(self):
        """What nginx logged as going wrong with itself."""
        if not os.path.exists(self.error_log):
            return []
        with open(self.error_log) as f:
            return [line.strip() for line in f if any(f"[{level}]" in line for level in ("emerg", "alert", "crit"))]

    def stop(self):
        end_process(self.process)


class Page:
    """What a test needs of the browser, over its remote protocol."""

    live = []  # every page made and not yet ended, for the tests' clean-up to end

    def __init__(self):
        self.exceptions = []
        self.requests = []
        self.ended = False
        self.server = None
        Page.live.append(self)

    @classmethod
    def end_all(cls):
        """Ends every page still live, a start that failed half-way's too."""
        while cls.live:
            cls.live.pop().end()

    def end(self):
        """Stops the browser, once."""
        if not self.ended:
            self.ended = True
            if self in Page.live:
                Page.live.remove(self)
            self.stop()

    def answer_within(self, method):
        """Seconds the browser may take to answer a command, or None for as
        long as the connection waits."""
        return None

    # Both protocols answer a command by its id, with events between.
    def send(self, method, params=None):
        self.next_id += 1
        wanted = self.next_id
        self.ws.send(json.dumps({"id": wanted, "method": method, "params": params or {}}))
        limit = self.answer_within(method)
        deadline = None if limit is None else time.monotonic() + limit
        while True:
            try:
                if deadline is not None:
                    remaining = deadline - time.monotonic()
                    if remaining <= 0:
                        raise websocket.WebSocketTimeoutException()
                    self.ws.settimeout(remaining)
                message = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                if deadline is None:
                    raise
                raise Frozen(f"the page did not answer {method} {json.dumps(params)[:160]} within "
                             f"{limit:g} s: frozen, having logged {self.logged_count} errors "
                             f"{self.logged[:2]}") from None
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

    def end_process(self, process=None):
        end_process(process or self.process)

    def problems(self):
        """What every test ends by checking: no uncaught exception, no
        request beyond 127.0.0.1."""
        self.pump()
        found = []
        if self.exceptions:
            found.append(f"uncaught exceptions in the page: {self.exceptions}")
        origin = f"http://127.0.0.1:{self.server.port}/"
        foreign = [u for u in self.requests if not u.startswith((origin, "data:", "blob:"))]
        if foreign:
            found.append(f"requests beyond 127.0.0.1: {foreign}")
        return found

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
    def rect_of(self, finder):
        """The page rectangle of the element the JavaScript function finder
        finds in Qt's root, or None."""
        return self.evaluate(f"(() => {{ const root = {ROOT}; return root ? {RECT}(({finder})(root)) : null; }})()")

    def page_rect(self, expression):
        """The page rectangle of the element a JavaScript expression finds in the page, or None."""
        return self.evaluate(f"{RECT}({expression})")

    def option_rect(self, option):
        """The page rectangle of the stair-type option named option, once it is there."""
        return wait_for(f"the {option} option", lambda: self.rect_of(
            "root => [...root.querySelectorAll('.qt-window-a11y-container input[type=radio]')]"
            f".find(e => e.textContent === {json.dumps(option)})"))

    def click_rect(self, r):
        self.click(*centre(r))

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

    def close_box_rect(self, window=None):
        """The close box of a window's frame, by its element's id (the
        first window when None): the last shown button of its title bar."""
        within = "root.querySelector('.qt-window')" if window is None else f"root.getElementById({json.dumps(window)})"
        return self.rect_of(f"root => [...({within}?.querySelectorAll('.title-bar .image-button') ?? [])]"
                            ".filter(e => e.offsetWidth > 0).pop()")

    def click_restart(self):
        """Clicks the ended page's "Start Renvik again"."""
        self.click_rect(self.page_rect("document.getElementById('restart')"))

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
        """The shown Qt windows, each [title, left, top, width, height] of its client area, and its id."""
        return self.evaluate(
            f"(() => {{ const root = {ROOT}; if (!root) return [];"
            " return [...root.querySelectorAll('.qt-window')]"
            ".filter(w => w.style.display !== 'none').map(w => {"
            f" const r = {RECT}(w.querySelector('.qt-window-canvas-container'));"
            " const t = w.querySelector('.title-bar .window-name');"
            " return [t ? t.innerText : '', ...r, w.id]; }); })()"
        )

    def box_texts(self):
        """The texts of the topmost window's labels, as its accessible elements carry them."""
        return self.evaluate(
            f"(() => {{ const root = {ROOT}; const ws = root ? root.querySelectorAll('.qt-window') : [];"
            " const w = ws[ws.length - 1]; if (!w) return [];"
            " return [...w.querySelectorAll('.qt-window-a11y-container :is(div, textarea)')]"
            ".map(e => e.value || e.textContent).filter(t => t.length > 0); })()"
        )


def needs_websocket():
    if websocket is None:
        raise Failure("this test needs the Debian package python3-websocket; install it to run it")


class Chromium(Page):
    """Headless Chromium over the DevTools protocol. With answer_within, a
    page that answers neither an input nor an evaluation in that many
    seconds is frozen (Frozen), and what the page logs as an error, or Qt's
    word that it cannot run a nested event loop, is kept in logged."""

    name = "chromium"
    NESTED_LOOP_WORDS = "WaitForMoreEvents"
    # What the memory-checked build's runtime (preset web-memcheck) logs of
    # the program's own end, which ends the runtime without its exit handlers
    # and drops what was still due: no fault, and the served build logs neither.
    CHECKED_RUNTIME_NOTICES = ("emscripten_force_exit cannot actually shut down the runtime",
                               "user callback triggered after runtime exited")

    def __init__(self, work, width=1024, height=768, answer_within=None):
        needs_websocket()
        super().__init__()
        self.quick_answer = answer_within
        self.logged = []
        self.logged_count = 0
        self.profile = os.path.join(work, "profile")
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
            f"--user-data-dir={self.profile}",
            # Every host but this machine resolves to nothing.
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--remote-debugging-port=0",
            "--remote-allow-origins=*",
            f"--window-size={width},{height}",
            "about:blank",
        ]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium's sandbox refuses root
        log = os.path.join(work, "chromium.log")
        with open(log, "w") as stderr:
            self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=stderr)
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def port_written():
            try:
                with open(port_file) as f:
                    return f.read().count("\n") >= 1
            except OSError:
                return False
        try:
            wait_for("Chromium's DevTools port", port_written)
        except Failure as failure:
            # Why it never listened (no usable sandbox, say) is in its log.
            raise Failure(f"{failure}; the end of Chromium's log:\n{log_tail(log, 5)}") from None
        with open(port_file) as f:
            self.port = int(f.read().split("\n")[0])
        target = wait_for("a page target", self.pages)[0]
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=30)
        self.next_id = 0
        self.events = []
        for domain in ("Page", "Runtime", "Network", "Accessibility", "DOM", "Log"):
            self.send(domain + ".enable")
        if answer_within is not None:
            self.send("HeapProfiler.enable")

    def answer_within(self, method):
        # A page spinning in a loop answers neither input nor evaluation (and
        # may log without end meanwhile); the rest (a screenshot, the whole
        # accessibility tree, a heap snapshot) may take longer.
        if self.quick_answer is None:
            return None
        quick = method.startswith("Input.") or method == "Runtime.evaluate"
        return self.quick_answer if quick else 120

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
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description"))) for a in params["args"])
            if os.environ.get("RENVIK_PAGE_CONSOLE"):
                print("console:", text)
            if (params["type"] == "error" and not text.startswith(self.CHECKED_RUNTIME_NOTICES)
                    or self.NESTED_LOOP_WORDS in text):
                self.logged_count += 1
                if len(self.logged) < 10:
                    self.logged.append(text[:300])
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description") or details.get("text"))
        elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
            # What the browser itself refuses: a policy violation, a failed load.
            self.exceptions.append(params["entry"]["text"])
        elif method == "Network.requestWillBeSent":
            self.requests.append(params["request"]["url"])
        self.events.append(message)
        if self.quick_answer is not None:
            # Kept short: a page in a loop sends events without end.
            del self.events[:-100]
            del self.exceptions[10:]

    @staticmethod
    def error_of(message):
        return message["error"] if "error" in message else None

    def problems(self):
        found = super().problems()
        if self.quick_answer is not None and self.logged:
            found.append(f"errors the page logged: {self.logged}")
        return found

    def pump(self):
        """Takes the events that came meanwhile."""
        self.send("Runtime.evaluate", {"expression": "0"})

    def alive(self):
        """Fails as frozen unless the page answers in time."""
        self.evaluate("1")

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True, "userGesture": True})
        if "exceptionDetails" in result:
            raise Failure(f"evaluating {expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def mouse(self, kind, x, y, button="left", buttons=0, clicks=1):
        self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                               "buttons": buttons, "clickCount": clicks})

    def click(self, x, y):
        self.mouse("mousePressed", x, y)
        self.mouse("mouseReleased", x, y)

    def right_click(self, x, y):
        self.mouse("mousePressed", x, y, button="right", buttons=2)
        self.mouse("mouseReleased", x, y, button="right")

    def touch(self, kind, points):
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])

    def drag(self, start, end, steps=8, finger=False):
        """The mouse's left button, or one finger, from start to end in steps."""
        (x0, y0), (x1, y1) = start, end
        path = [(x0 + (x1 - x0) * step / steps, y0 + (y1 - y0) * step / steps) for step in range(1, steps + 1)]
        if finger:
            self.touch("touchStart", [start])
            for point in path:
                self.touch("touchMove", [point])
            self.touch("touchEnd", [])
            return
        self.mouse("mouseMoved", x0, y0, button="none")
        self.mouse("mousePressed", x0, y0, buttons=1)
        for x, y in path:
            self.mouse("mouseMoved", x, y, buttons=1)
        self.mouse("mouseReleased", x1, y1)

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

    def insert_text(self, text):
        self.send("Input.insertText", {"text": text})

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

    # -- a phone's or a tablet's screen ------------------------------------
    def use(self, width, height, scale):
        """A mobile device's screen of that size in CSS pixels, at scale
        device pixels each, turned as its shape says, with touch."""
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
                   "screenOrientation": {"type": "portraitPrimary" if height > width else "landscapePrimary",
                                         "angle": 0 if height > width else 90}})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def phone(self):
        """A phone's screen, 390 px wide at three device pixels each, with touch."""
        self.use(390, 844, 3)

    def view(self):
        """The visual viewport: left, top, width, height in the page, and its zoom."""
        return self.evaluate("(() => { const v = visualViewport;"
                             " return [v.pageLeft, v.pageTop, v.width, v.height, v.scale]; })()")

    def on_screen(self, r):
        """A page rectangle's centre in the visual viewport, in CSS pixels, as
        the protocol takes a touch."""
        left, top, _, _, _ = self.view()
        page = self.evaluate("[scrollX, scrollY]")
        return (r[0] + page[0] - left + r[2] / 2, r[1] + page[1] - top + r[3] / 2)

    def tap_rect(self, r):
        self.tap(*self.on_screen(r))

    def wait_settled(self, what):
        """Until a fling has run out: the same view twice running."""
        last = [None]

        def settled():
            now = self.view()
            same = now == last[0]
            last[0] = now
            return same
        wait_for(f"the view to settle after {what}", settled, interval=0.15)

    def qt_elements(self):
        """The main window's accessible controls: [role, name, left, top, width, height] in the page."""
        return self.evaluate(
            f"(() => {{ const root = {ROOT}; const w = root?.querySelector('.qt-window'); if (!w) return [];"
            " return [...w.querySelectorAll('.qt-window-a11y-container :is(button, input)')].map(e =>"
            " [e.type || e.tagName, e.getAttribute('aria-label') || e.textContent.replace('&', ''),"
            f" ...{RECT}(e)]); }})()")

    def frame(self):
        """The main window with its frame, and the buttons of its title bar
        (the icon first is none), in the page."""
        return self.evaluate(
            f"(() => {{ const root = {ROOT}; const w = root?.querySelector('.qt-window'); if (!w) return null;"
            " const b = [...w.querySelectorAll('.title-bar .image-button')].slice(1).filter(e => e.offsetWidth > 0);"
            f" return [{RECT}(w), b.map({RECT})]; }})()")

    def ink(self, r):
        """The height, in the page's CSS pixels, of the dark ink in a page
        rectangle of the main window, from its canvas."""
        return self.evaluate(
            f"(() => {{ const root = {ROOT}; const c = root.querySelector('.qt-window canvas');"
            " const cr = c.getBoundingClientRect(); const k = c.width / cr.width;"
            f" const [x, y, w, h] = {json.dumps(r)};"
            # Inside the box's frame: 2 CSS px in from each side.
            " const l = Math.round((x - cr.left + 2) * k), t = Math.round((y - cr.top + 2) * k);"
            " const cw = Math.round((w - 4) * k), ch = Math.round((h - 4) * k);"
            " const d = c.getContext('2d').getImageData(l, t, cw, ch).data; let first = -1, last = -1;"
            " for (let row = 0; row < ch; row++) { for (let col = 0; col < cw; col++) {"
            " const i = 4 * (row * cw + col); if (d[i] + d[i + 1] + d[i + 2] < 200) {"
            " if (first < 0) first = row; last = row; break; } } }"
            " return first < 0 ? 0 : (last - first + 1) / k; })()")

    # -- the renderer's memory ---------------------------------------------
    def renderer_rss(self):
        """The resident memory of the renderer that holds the page, in bytes:
        the largest of the browser's renderers (the others are spares and
        the browser's own pages)."""
        import psutil
        profile = f"--user-data-dir={self.profile}"
        sizes = []
        for process in psutil.process_iter(["cmdline", "memory_info"]):
            # This browser's, by its profile (a renderer rewrites its
            # arguments as one string).
            command = " ".join(process.info["cmdline"] or [])
            if "--type=renderer" in command and profile in command and process.info["memory_info"]:
                sizes.append(process.info["memory_info"].rss)
        assert sizes, "no renderer process found"
        return max(sizes)

    def wasm_memories(self):
        """The WebAssembly memories alive in the page's renderer, whatever
        page made them, after a collection (a heap snapshot takes one)."""
        chunks = []

        def take(message):
            if message.get("method") == "HeapProfiler.addHeapSnapshotChunk":
                chunks.append(message["params"]["chunk"])

        self.send("HeapProfiler.collectGarbage")
        handle = self.handle
        self.handle = lambda message: (take(message), handle(message))
        try:
            self.send("HeapProfiler.takeHeapSnapshot", {"reportProgress": False})
        finally:
            self.handle = handle
        snapshot = json.loads("".join(chunks))
        meta = snapshot["snapshot"]["meta"]
        node_fields, edge_fields = meta["node_fields"], meta["edge_fields"]
        node_kinds, edge_kinds = meta["node_types"][0], meta["edge_types"][0]
        kind_at, name_at = node_fields.index("type"), node_fields.index("name")
        edges_at = node_fields.index("edge_count")
        edge_kind_at, edge_name_at = edge_fields.index("type"), edge_fields.index("name_or_index")
        edge_to_at = edge_fields.index("to_node")
        strings, nodes, edges = snapshot["strings"], snapshot["nodes"], snapshot["edges"]
        # A memory is an object "Memory" whose prototype is a
        # "WebAssembly.Memory" (each page has its own prototype).
        count = 0
        edge = 0
        for node in range(0, len(nodes), len(node_fields)):
            first, edge = edge, edge + nodes[node + edges_at] * len(edge_fields)
            if node_kinds[nodes[node + kind_at]] != "object" or strings[nodes[node + name_at]] != "Memory":
                continue
            for at in range(first, edge, len(edge_fields)):
                if (edge_kinds[edges[at + edge_kind_at]] == "property"
                        and strings[edges[at + edge_name_at]] == "__proto__"
                        and strings[nodes[edges[at + edge_to_at] + name_at]] == "WebAssembly.Memory"):
                    count += 1
        return count

    def stop(self):
        try:
            self.ws.close()
        except OSError:
            pass
        self.end_process()


class W3CActions:
    """Clicks, keys and values as Firefox and WebKit both take them: W3C
    actions, and the value property of Qt's accessible inputs."""

    def click(self, x, y):
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                  {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def key(self, key, code, vk, text="", modifiers=0, commands=None):
        names = {"Enter": "\ue007", "Escape": "\ue00c", "Delete": "\ue017", "F1": "\ue031", "F2": "\ue032",
                 "F12": "\ue03c"}
        value = names.get(key, key)
        held = [m for bit, m in ((2, "\ue009"), (1, "\ue00a")) if modifiers & bit]
        steps = [{"type": "keyDown", "value": m} for m in held]
        steps += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        steps += [{"type": "keyUp", "value": m} for m in reversed(held)]
        self.actions({"type": "key", "id": "keyboard", "actions": steps})

    def results(self):
        return self.evaluate(
            f"(() => {{ const root = {ROOT}; const values = {{}}; if (!root) return values;"
            " for (const e of root.querySelectorAll('input[aria-label]')) values[e.getAttribute('aria-label')] = e.value;"
            " return values; })()") or {}

    def pump(self):
        self.evaluate("0")


class Firefox(W3CActions, Page):
    """Headless Firefox over WebDriver BiDi."""

    name = "firefox"

    def __init__(self, work, width=1024, height=768):
        needs_websocket()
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
        with open(os.path.join(work, "firefox.log"), "w") as stderr:
            self.process = subprocess.Popen(
                ["firefox-esr", "--headless", "--no-remote", "--profile", profile,
                 f"--remote-debugging-port={port}", f"--width={width}", f"--height={height}", "about:blank"],
                stdout=subprocess.DEVNULL, stderr=stderr, env=dict(os.environ, MOZ_HEADLESS="1", HOME=work))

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

    def screenshot(self, path):
        data = self.send("browsingContext.captureScreenshot", {"context": self.context})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def stop(self):
        try:
            self.send("session.end")
            self.ws.close()
        except (OSError, Failure, websocket.WebSocketException):
            pass
        self.end_process()


# -- WebKit ------------------------------------------------------------------
# Classic WebDriver has no events, and MiniBrowser writes no console for the
# views it makes for automation, so every script the test runs first makes
# sure the page keeps what it logs: uncaught errors and rejections, refusals
# by the page's policy, failed loads and console.error. Each answer carries
# what was kept since the last. That starts once the document has loaded,
# and again after every reload: what goes wrong before that, the Chromium and
# Firefox tests see. Every host but this machine goes to a proxy that is not
# there.
MINIBROWSER = "/usr/lib/{}/webkit2gtk-4.1/MiniBrowser"
# Kept in the page, once per document.
KEEP_ERRORS = """
if (!window.renvikLogged) {
  window.renvikLogged = [];
  const keep = (text) => window.renvikLogged.push(String(text));
  addEventListener('error', (e) => keep(e.message || 'failed to load ' + (e.target.src || e.target.href)), true);
  addEventListener('unhandledrejection', (e) => keep('unhandled rejection: ' + ((e.reason && e.reason.stack) || e.reason)));
  addEventListener('securitypolicyviolation', (e) => keep('refused ' + e.blockedURI + ' by ' + e.violatedDirective));
  const error = console.error;
  console.error = (...args) => { keep(args.join(' ')); error.apply(console, args); };
}
"""


def multiarch():
    try:
        return subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"], capture_output=True,
                              text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "x86_64-linux-gnu"


def listeners(port):
    """The processes listening on a TCP port of this machine."""
    import psutil  # python3-psutil, which the server's test goes without
    return {c.pid for c in psutil.net_connections("tcp")
            if c.status == psutil.CONN_LISTEN and c.laddr and c.laddr.port == port and c.pid}


def descendants(root):
    """A process and its descendants, one line each: pid, state, command."""
    import psutil
    try:
        family = [psutil.Process(root)]
        family += family[0].children(recursive=True)
    except psutil.Error:
        return ""
    lines = []
    for process in sorted(family, key=lambda p: p.pid):
        try:
            lines.append(f"  {process.pid} {process.status()} {' '.join(process.cmdline())[:100]}")
        except psutil.Error:
            pass
    return "\n".join(lines)


class WebKit(W3CActions, Page):
    """WebKitGTK's MiniBrowser on an Xvfb display, over classic WebDriver."""

    name = "webkit"

    def __init__(self, work, width=1024, height=768):
        super().__init__()
        # A folder of its own: a browser started again after a crash starts
        # afresh, with no cache or worker of the one before.
        self.work = work = tempfile.mkdtemp(prefix="webkit-", dir=work)
        # A display of its own: Xvfb picks a free number and writes it.
        read_end, write_end = os.pipe()
        with open(os.path.join(work, "xvfb.log"), "w") as stderr:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width + 200}x{height + 200}x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=stderr)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            display = f.readline().strip()
        if not display:
            self.xvfb.kill()
            self.xvfb.wait()
            raise Failure("Xvfb did not start: see xvfb.log")
        self.process = self.browser = None
        try:
            self.start_driver(display, width, height)
        except Failure as failure:
            crash = self.own_crash()
            self.end()
            if crash:
                raise BrowserCrashed(str(failure), crash) from None
            raise
        except BaseException:
            self.end()
            raise

    # Crashes of WebKit's own seen on a busy machine: MiniBrowser killed by
    # a signal before any page was loaded, and a web process that aborted in
    # Skia, which now and then fails to read a small integer ("integer is
    # too large: 1") while compiling its built-in shader module.
    SKIA_ABORT = ("Source/ThirdParty/skia/", "fatal error")

    def own_crash(self):
        if self.browser is None:
            return None
        log = log_tail(self.browser_log, 40)
        if self.browser.poll() is not None and self.browser.returncode < 0:
            return f"MiniBrowser ended by signal {-self.browser.returncode}; the end of its log:\n{log}"
        if "WebProcess CRASHED" in log and all(mark in log for mark in self.SKIA_ABORT):
            return f"its web process aborted in Skia:\n{log}"
        return None

    def start_driver(self, display, width, height):
        work = self.work
        self.log = os.path.join(work, "webkit.log")
        self.browser_log = os.path.join(work, "minibrowser.log")
        env = dict(os.environ, DISPLAY=":" + display, HOME=work, XDG_CACHE_HOME=os.path.join(work, "cache"),
                   XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                   NO_AT_BRIDGE="1", GTK_A11Y="none", LIBGL_ALWAYS_SOFTWARE="1")
        # MiniBrowser is started here, not by the driver, so that the test
        # sees it listen or die and keeps what it prints; the driver is
        # attached once MiniBrowser itself listens.
        for _ in range(3):
            address = f"127.0.0.1:{listening_port()}"
            with open(self.browser_log, "w") as out:
                self.browser = subprocess.Popen(
                    [MINIBROWSER.format(multiarch()), "--automation"], stdout=out, stderr=subprocess.STDOUT,
                    env=dict(env, WEBKIT_INSPECTOR_SERVER=address))
            # MiniBrowser starts slowly on a busy machine.
            wait_for("MiniBrowser's automation port", lambda: self.browser.poll() is not None
                     or self.browser.pid in listeners(int(address.rsplit(":", 1)[1])),
                     timeout=120, interval=0.1)
            if self.browser.poll() is None:
                break
            self.end_process(self.browser)  # another took the port first: again, elsewhere
        else:
            raise Failure(f"MiniBrowser never listened; the end of its log:\n{log_tail(self.browser_log)}")
        port = listening_port()
        with open(self.log, "w") as out:
            self.process = subprocess.Popen(["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1",
                                             f"--target={address}"], stdout=out, stderr=subprocess.STDOUT, env=env)
        self.url = f"http://127.0.0.1:{port}"
        wait_for("WebKitWebDriver", lambda: self.status_ready(), timeout=30, interval=0.1)
        # Asked aside, so that a MiniBrowser that dies meanwhile ends the wait.
        answer = {}

        def ask():
            try:
                answer["session"] = self.new_session()
            except (OSError, Failure) as failure:
                answer["failure"] = failure
        threading.Thread(target=ask, daemon=True).start()
        try:
            wait_for("a WebKit session", lambda: answer or self.browser.poll() is not None,
                     timeout=90, interval=0.1)
        except Failure as failure:
            answer["failure"] = failure
        if "session" not in answer:
            failure = answer.get("failure", "MiniBrowser ended")
            raise Failure(f"no WebKit session: {failure}\n{self.describe()}")
        session = answer["session"]
        self.session = f"/session/{session['sessionId']}"
        self.http("POST", self.session + "/window/rect", {"width": width, "height": height, "x": 0, "y": 0})

    def describe(self):
        """What a session that never came, or went, needs to be understood:
        the two logs' ends and the browser's processes."""
        state = "running" if self.browser.poll() is None else f"ended with {self.browser.returncode}"
        return (f"the end of WebKitWebDriver's log:\n{log_tail(self.log)}\n"
                f"MiniBrowser {state}; the end of its log:\n{log_tail(self.browser_log)}\n"
                f"its processes:\n{descendants(self.browser.pid)}")

    def new_session(self):
        return self.http("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "MiniBrowser",
            "proxy": {"proxyType": "manual", "httpProxy": "127.0.0.1:9", "sslProxy": "127.0.0.1:9",
                      "noProxy": ["127.0.0.1"]},
        }}}, timeout=60)

    def status_ready(self):
        try:
            return self.http("GET", "/status").get("ready")
        except (OSError, Failure):
            return False

    def http(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.load(response).get("value")
        except urllib.error.HTTPError as error:
            value = json.load(error).get("value", {})
            message = f"{method} {path}: {value.get('error')}: {value.get('message')}"
            if value.get("error") == "invalid session id" and self.browser is not None:
                crash = self.own_crash()
                if crash:
                    raise BrowserCrashed(message, crash) from None
                message += "\n" + self.describe()  # the browser went away under the session
            raise Failure(message) from None

    def navigate(self, url):
        self.pump()  # what the page it leaves kept
        self.http("POST", self.session + "/url", {"url": url})
        self.pump()

    def evaluate(self, expression):
        script = (KEEP_ERRORS + "const done = arguments[arguments.length - 1];"
                  " const logged = () => window.renvikLogged.splice(0);"
                  f" (async () => JSON.stringify(await ({expression})))()"
                  " .then(v => done({value: v === undefined ? null : v, logged: logged()}),"
                  " e => done({error: String(e), logged: logged()}));")
        # While a page loads, the script may find no document to run in yet.
        deadline = time.monotonic() + 10
        while True:
            try:
                result = self.http("POST", self.session + "/execute/async", {"script": script, "args": []})
                break
            except Failure as failure:
                if "javascript error" in str(failure) or time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        self.exceptions.extend(result.get("logged", []))
        if result.get("error"):
            raise Failure(f"evaluating {expression}: {result['error']}")
        value = result.get("value")
        return None if value is None else json.loads(value)

    def actions(self, *sources):
        self.http("POST", self.session + "/actions", {"actions": list(sources)})
        self.http("DELETE", self.session + "/actions")

    def pages(self):
        return self.http("GET", self.session + "/window/handles")

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.http("GET", self.session + "/screenshot")))

    def offline(self):
        # No network at all: the site's server ends.
        self.server.stop()

    def stop(self):
        try:
            self.http("DELETE", self.session, timeout=10)
        except (OSError, Failure, AttributeError):
            pass
        if self.process is not None:
            self.end_process()
        if self.browser is not None:
            self.end_process(self.browser)
        end_process(self.xvfb)


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}


# -- what the tests do with a page -------------------------------------------

def open_site(page, server):
    """Opens the served site in a made page and waits until Renvik has started."""
    page.server = server
    page.origin = server.url.rstrip("/")
    page.navigate(server.url)
    wait_started(page)
    return page


def wait_started(page):
    """Until the window is up and its boxes are in the accessibility tree."""
    # The window shown as well: the text input that stands for the focused
    # box may carry its name and text a moment before.
    return wait_for("the window's start texts in the accessibility tree",
                    lambda: page.results().get("Total Rise") == "108" and page.windows(), timeout=30)


def wait_windows(page, count, what):
    return wait_for(what, lambda: (lambda w: w if len(w) == count else None)(page.windows()))


def wait_closed(page, window, what, timeout=20.0):
    """Until the window of that id is no longer shown."""
    wait_for(what, lambda: window not in [w[5] for w in page.windows()], timeout=timeout)


def wait_results(page, what, timeout=20.0):
    """Waits until the window shows results, and returns every box's text."""
    return wait_for(what, lambda: (lambda r: r if r.get("Rise (A)") else None)(page.results()), timeout=timeout)


def keyboard(page):
    """Where the browser's focus is: the page's element, Qt's, the id of the
    Qt window that holds it, and its text."""
    return page.evaluate(
        f"(() => {{ const a = {ROOT}?.activeElement; const d = document.activeElement;"
        " return {page: d && d.outerHTML.slice(0, 120), qt: a && a.outerHTML.slice(0, 160),"
        " window: a && a.closest('.qt-window')?.id, text: a && a.textContent.replace('&', '')}; })()")


def answer(page, box, what):
    """Presses Enter (OK) once the box has the keyboard, and waits until it has gone."""
    try:
        wait_for(f"{what} to have the keyboard", lambda: keyboard(page)["window"] == box)
    except Failure as failure:
        raise Failure(f"{failure}; the keyboard is with {keyboard(page)}") from None
    page.key("Enter", "Enter", 13, "\r")
    wait_closed(page, box, f"{what} to close after Enter")


def check_window(page):
    windows = page.windows()
    assert len(windows) == 1, f"one window expected, found {windows}"
    title, _, _, width, height, _ = windows[0]
    assert (round(width), round(height)) == WINDOW, f"window {width}x{height}, expected {WINDOW}"
    assert title == "Renvik", f"window title {title!r}"
    return windows[0]


def type_case(page, case):
    """Chooses a worked case's type of stairs and types its four inputs."""
    option = "Residential" if case["residential"] else "Commercial"
    page.click_rect(page.option_rect(option))
    for name, text in zip(INPUT_NAMES, case["inputs"]):
        page.set_box(name, text)


def wait_ended(page, how):
    wait_for(f"the ended page after {how}", lambda: page.evaluate(
        "!document.getElementById('ended').hidden && document.getElementById('ended').innerText"))
    text = page.evaluate("document.getElementById('ended').innerText")
    assert text.startswith("Renvik has ended."), f"after {how} the page says {text!r}"
    # Nothing of the ended program is left for a screen reader to find.
    left = page.evaluate("[...document.querySelectorAll('input, textarea')]"
                         ".filter(e => !e.closest('#ended')).map(e => e.outerHTML.slice(0, 80))")
    assert not left, f"after {how} the ended program's inputs are still in the page: {left}"


def exit_renvik(page, how):
    """Ends Renvik by its Exit button ("Exit") or by Alt+X from a box."""
    if how == "Exit":
        page.press("Exit")
    else:
        page.click_rect(wait_for("a box", lambda: page.box_rect("Total Rise")))
        page.key("x", "KeyX", 88, modifiers=1)  # Alt+X
    wait_ended(page, how)
