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
import socket
import subprocess
import time
import urllib.error
import urllib.request

import page_test
from page_test import Failure, Firefox, wait_for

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


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class WebKit(page_test.Page):
    name = "webkit"

    def __init__(self, work, width, height):
        super().__init__()
        self.work = work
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
        self.process = None
        try:
            self.start_driver(display, width, height)
        except BaseException:
            self.stop()
            raise

    def start_driver(self, display, width, height):
        work = self.work
        self.log = os.path.join(work, "webkit.log")
        port = free_port()
        env = dict(os.environ, DISPLAY=":" + display, HOME=work, XDG_CACHE_HOME=os.path.join(work, "cache"),
                   XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                   NO_AT_BRIDGE="1", GTK_A11Y="none", LIBGL_ALWAYS_SOFTWARE="1")
        self.process = subprocess.Popen(["WebKitWebDriver", f"--port={port}", "--host=127.0.0.1"],
                                        stdout=open(self.log, "w"), stderr=subprocess.STDOUT, env=env)
        self.url = f"http://127.0.0.1:{port}"
        wait_for("WebKitWebDriver", lambda: self.status_ready(), timeout=30, interval=0.1)
        try:
            session = self.new_session()
        except (OSError, Failure) as failure:
            # Why MiniBrowser never answered is in the driver's log.
            with open(self.log, errors="replace") as log:
                tail = "".join(log.readlines()[-5:])
            raise Failure(f"no WebKit session: {failure}; the end of WebKitWebDriver's log:\n{tail}") from None
        self.session = f"/session/{session['sessionId']}"
        self.http("POST", self.session + "/window/rect", {"width": width, "height": height, "x": 0, "y": 0})

    def new_session(self):
        # MiniBrowser starts slowly on a busy machine.
        return self.http("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "MiniBrowser",
            "webkitgtk:browserOptions": {
                "binary": MINIBROWSER.format(multiarch()),
                "args": ["--automation"],
            },
            "proxy": {"proxyType": "manual", "httpProxy": "127.0.0.1:9", "sslProxy": "127.0.0.1:9",
                      "noProxy": ["127.0.0.1"]},
        }}}, timeout=150)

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
            raise Failure(f"{method} {path}: {value.get('error')}: {value.get('message')}") from None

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
        self.xvfb.terminate()
        self.xvfb.wait()
