"""What the browser tests share: the built site, its worked cases and the
screenshots' folder as options, a work folder, the site's server and a
page on it, each ended after its test. A test fails at its end on an
uncaught exception in the page or a request beyond 127.0.0.1 (see
browsers.Page.problems); a failed test leaves a screenshot of its page in
the screenshots' folder. A test marked own_crashes_again is run again, in a
new browser, when its browser crashed of a fault of its own; nothing else
is run again.
"""
import json
import os
import re
import shutil
import tempfile

import pytest

pytest.register_assert_rewrite("browsers")
import browsers  # noqa: E402 (once its asserts are rewritten)
from browsers import OWN_CRASH  # noqa: E402


def pytest_addoption(parser):
    group = parser.getgroup("renvik", "Renvik's page")
    group.addoption("--site", help="the built site (build-web/site)")
    group.addoption("--cases", help="the worked cases as JSON (build-web/tests/web/worked_cases.json)")
    group.addoption("--shots", help="a folder for screenshots, of what the tests show and of their failures")
    group.addoption("--replay", type=int, help="the monkey's run to replay, as a failure prints it")
    group.addoption("--seconds", type=float, default=60.0, help="how long the monkey runs (60 s)")


def pytest_configure(config):
    config.addinivalue_line("markers", "own_crashes_again: run again when the browser crashed of a fault of its own")
    # Only crashes are run again: the failures whose text says so (by the
    # option, which every release's pytest-rerunfailures reads).
    if hasattr(config.option, "only_rerun"):
        config.option.only_rerun = [re.escape(OWN_CRASH)]


def pytest_collection_modifyitems(config, items):
    for item in items:
        if item.get_closest_marker("own_crashes_again"):
            item.add_marker(pytest.mark.flaky(reruns=2))


@pytest.hookimpl(hookwrapper=True, tryfirst=True)
def pytest_runtest_makereport(item, call):
    """Makes a failure whose browser crashed of a fault of its own say so,
    before it is reported (the rerun plugin reads it there); and keeps
    each phase's failure on the item, for the clean-up's screenshot."""
    page = getattr(item, "funcargs", {}).get("page")
    failure = call.excinfo.value if call.excinfo is not None else None
    if isinstance(failure, Exception) and OWN_CRASH not in str(failure) and page is not None:
        crash = page.own_crash()
        if crash:
            try:
                raise browsers.BrowserCrashed(str(failure), crash) from failure
            except browsers.BrowserCrashed:
                call.excinfo = pytest.ExceptionInfo.from_current()
    if call.when == "setup":
        item.renvik_call = None  # of an attempt before
    setattr(item, "renvik_" + call.when, call.excinfo)
    yield


@pytest.fixture(scope="session")
def site(request):
    path = request.config.getoption("site")
    if not path:
        pytest.fail("this test needs --site DIR, the built site")
    return os.path.realpath(path)


@pytest.fixture(scope="session")
def cases(request):
    path = request.config.getoption("cases")
    if not path:
        pytest.fail("this test needs --cases JSON, the worked cases")
    with open(path) as f:
        return json.load(f)


@pytest.fixture(scope="session")
def shots(request):
    path = request.config.getoption("shots")
    if path:
        os.makedirs(path, exist_ok=True)
    return path


@pytest.fixture
def work():
    """A folder for the test's server, browsers and profiles, removed after it."""
    folder = tempfile.mkdtemp(prefix="renvik-web-")
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture
def server(site, work):
    served = browsers.Server(site, work)
    yield served
    served.stop()


@pytest.fixture
def engine():
    """The browser a test runs in, unless it is parametrized with others."""
    return "chromium"


@pytest.fixture
def open_page(request, server, work, shots):
    """Starts a browser: open_page(make, prepare=None) makes a page with
    make(work), runs prepare(page) and opens the site in it. At the end,
    the test fails on what every page must not do (unless it failed
    already), a failure is shot, and every browser started ends."""
    opened = []

    def start(make, prepare=None):
        page = make(work)
        page.server = server
        opened.append(page)
        if prepare:
            prepare(page)
        return browsers.open_site(page, server)

    yield start
    failed = getattr(request.node, "renvik_setup", None) or getattr(request.node, "renvik_call", None)
    try:
        problems = [] if failed or not opened else opened[-1].problems()
        if (failed or problems) and opened and shots and getattr(failed and failed.value, "screenshot", True):
            name = re.sub(r"[^\w.-]+", "-", request.node.name).strip("-")
            try:
                opened[-1].screenshot(os.path.join(shots, f"failed-{name}.png"))
            except Exception:  # noqa: BLE001 (the failure is reported already)
                pass
        assert not problems, "; ".join(problems)
    finally:
        browsers.Page.end_all()


@pytest.fixture
def page(engine, open_page):
    """Renvik started in the engine's browser, at a desktop's size."""
    return open_page(browsers.ENGINES[engine])
