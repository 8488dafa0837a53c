"""WebKitGTK, the engine of Safari, for page_test.py: MiniBrowser on an Xvfb
display of its own, driven by WebKitWebDriver over classic WebDriver (HTTP,
through urllib).

Classic WebDriver has no events, and MiniBrowser writes no console for the
views it makes for automation, so every script the test runs first makes
sure the page keeps what it logs: uncaught errors and rejections, refusals
by the page's policy, failed loads and console.error. Each answer carries
what was kept since the last. That starts once the document has loaded,
and again after every reload: what goes wrong before that, the Chromium and
Firefox checks see.
Every host but this machine goes to a proxy that is not there. Like
Firefox, it has no accessibility tree to ask: the values are read from Qt's
accessible inputs.
"""
import base64
import json
import os
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

import page_test
from page_test import BrowserCrashed, Failure, Firefox, listening_port, log_tail, wait_for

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


def sockets_of(pid):
    inodes = set()
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
    except OSError:
        pass
    return inodes


def listeners(port):
    """The processes listening on a TCP port of this machine."""
    inodes = set()
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                for row in f.readlines()[1:]:
                    cells = row.split()
                    if cells[3] == "0A" and int(cells[1].rsplit(":", 1)[1], 16) == port:  # 0A: listening
                        inodes.add(cells[9])
        except OSError:
            pass
    return {int(pid) for pid in os.listdir("/proc") if pid.isdigit() and sockets_of(pid) & inodes}


def descendants(root):
    """A process and its descendants, one line each: pid, state, command."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{entry}/cmdline", "rb") as f:
                    command = f.read().replace(b"\0", b" ").decode(errors="replace")[:100]
                parents[int(entry)] = (int(fields[1]), fields[0], command)
            except (OSError, IndexError, ValueError):
                pass
    family, frontier = set(), {root}
    while frontier:
        family |= frontier
        frontier = {pid for pid, (parent, _, _) in parents.items() if parent in frontier} - family
    return "\n".join(f"  {pid} {parents[pid][1]} {parents[pid][2]}" for pid in sorted(family) if pid in parents)


class WebKit(page_test.Page):
    name = "webkit"

    def __init__(self, work, width, height):
        super().__init__()
        # A folder of its own: a browser started again after a crash starts
        # afresh, with no cache or worker of the one before.
        self.work = work = tempfile.mkdtemp(prefix="webkit-", dir=work)
        self.server = None  # the site's server, which going offline stops
        # A display of its own: Xvfb picks a free number and writes it.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width + 200}x{height + 200}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "xvfb.log"), "w"))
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
            self.browser = subprocess.Popen(
                [MINIBROWSER.format(multiarch()), "--automation"],
                stdout=open(self.browser_log, "w"), stderr=subprocess.STDOUT,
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
        self.process = subprocess.Popen(["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1",
                                         f"--target={address}"],
                                        stdout=open(self.log, "w"), stderr=subprocess.STDOUT, env=env)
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

    def pump(self):
        self.evaluate("0")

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

    # The same W3C actions and reading as Firefox's.
    click = Firefox.click
    key = Firefox.key
    results = Firefox.results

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
        self.xvfb.terminate()
        self.xvfb.wait()
