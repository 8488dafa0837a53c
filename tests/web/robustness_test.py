"""Renvik's page in headless Chromium, handled roughly: drags of selected
text and menus that would need an event loop inside the browser's, a replayable
monkey, Exits and restarts with the memory they keep, and the keyboard after
a click on a box's text.

  test_text_drags        selected text dragged in the Invalid Entry box, in the
                         F1 box and out of a number box, and the menu of the F1
                         box's scroll bar; after each, Calculate must answer
                         with the right results.
  test_monkey            taps, clicks, keys, drags, pastes and hostile texts,
                         with Exits and restarts, for --seconds (60) from
                         --replay (a new one when not given; printed, to replay
                         a failure).
  test_restarts          ten Exits, each started again by a burst of Enter: one
                         program afterwards, counted by the wasm memories alive
                         in the renderer after a forced collection, and the
                         renderer's memory within 1.5 times its first figure.
  test_enter_after_click a click anywhere in a box, in the window behind it or
                         on either's title bar, then Enter closes the box.
  test_long_text         a text far wider than its box, Home, End and a key: the
                         window stays where it was, in a page that has not
                         scrolled; then Calculate answers right.

The page is frozen when it does not answer an evaluation, or an input
event, within 5 s (and then takes no screenshot). Every test also fails on
an uncaught exception, an error the browser or the page logs, Qt's word
that it cannot run a nested event loop, and a request to any host but
127.0.0.1.
"""
import json
import random
import time

import pytest

import browsers
from browsers import Failure, Frozen, exit_renvik, wait_for

ANSWER = 5.0  # seconds a live page takes at most to answer
START = {"Total Rise": "108", "Total Run": "132", "Max Rise": "8", "Tread Thick. (D)": "1.125"}
SCROLL_BAR_FROM_RIGHT = 18  # the middle of a box's scroll bar, from its right edge
# Two frames, in which Qt paints what the last event changed.
AFTER_TWO_FRAMES = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"


@pytest.fixture
def page(open_page):
    return open_page(lambda work: browsers.Chromium(work, answer_within=ANSWER))


# -- what the checks share ---------------------------------------------------

def start_results(cases):
    return cases[0]["results"]


def topmost_text_start(page):
    """A point on the first line of the topmost box's text, which starts at
    the box's top left, beside its icon if it has one. (The box's accessible
    elements are not where it draws them.)"""
    box = page.windows()[-1]
    return box[1] + 100, box[2] + 16


def drag_selected_text(page):
    """Selects part of the first line of the topmost box's text, then drags
    the selection."""
    x, y = topmost_text_start(page)
    page.drag((x, y), (x + 120, y))
    page.alive()
    page.drag((x + 60, y), (x + 200, y + 70), steps=12)
    page.alive()


def close_topmost(page, what):
    """Closes the topmost box with its frame's close button."""
    topmost = page.windows()[-1]
    box = topmost[5]
    close = page.close_box_rect(box)
    assert close, f"{what} shows no close box: the topmost window is {topmost}"
    page.click_rect(close)
    browsers.wait_closed(page, box, f"{what} to close", timeout=10)


def calculate_answers(page, cases, what):
    """Calculate still answers: the results emptied by an Invalid Entry box,
    then the start inputs' results."""
    page.set_box("Total Rise", "x")
    page.press("Calculate")
    browsers.wait_windows(page, 2, f"the Invalid Entry box after {what}")
    close_topmost(page, "the Invalid Entry box")
    assert not page.results().get("Rise (A)"), f"after {what}: the results were not emptied"
    for name, text in START.items():
        if page.results().get(name) != text:
            page.set_box(name, text)
    page.press("Calculate")
    got = browsers.wait_results(page, f"the results after {what}", timeout=10)
    assert [got[n] for n in browsers.RESULT_NAMES] == start_results(cases), \
        f"after {what}: results {[got[n] for n in browsers.RESULT_NAMES]}, wanted {start_results(cases)}"


def open_invalid_entry(page):
    page.set_box("Total Rise", "x")
    page.press("Calculate")
    shown = browsers.wait_windows(page, 2, "the Invalid Entry box")
    assert shown[1][0] == "ERROR: Invalid Entry!", f"the box is {shown[1][0]!r}"


def open_help(page):
    page.press("Calculate")  # the focus there, for F1
    page.key("F1", "F1", 112)
    shown = browsers.wait_windows(page, 2, "the F1 box")
    assert shown[1][0].startswith("RENVIK: General Help"), f"F1 showed {shown[1][0]!r}"


# -- the checks ----------------------------------------------------------------

def drag_in_box(opener):
    def run(page, cases):
        opener(page)
        drag_selected_text(page)
        close_topmost(page, "the box")
    return run


def drag_out_of_number_box(page, cases):
    rect = wait_for("the Total Rise box", lambda: page.box_rect("Total Rise"))
    target = wait_for("the Total Run box", lambda: page.box_rect("Total Run"))
    page.click_rect(rect)
    middle = (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)
    for end in ((target[0] + target[2] / 2, target[1] + target[3] / 2),  # onto another box
                (middle[0] + 300, middle[1] - 200)):  # out of the window
        page.key("a", "KeyA", 65, modifiers=2)  # Ctrl+A: all of it selected
        page.drag(middle, end, steps=12)
        page.alive()


def scroll_bar_menu(page, cases):
    # A short view, so that the help scrolls beside a scroll bar, at the
    # right of its text, above the OK button. Calculate gets the focus, for
    # F1, while it is still in view.
    page.press("Calculate")
    frozen = False
    page.send("Emulation.setDeviceMetricsOverride",
              {"width": 1024, "height": 420, "deviceScaleFactor": 1, "mobile": False})
    try:
        # The page is fitted to the short view and Qt follows in tasks of
        # their own; the box is laid out for the screen Qt has when F1 comes,
        # and puts its text beside the bar in a task after it is shown. A
        # click before then lands on the text, whose own menu opens.
        wait_for("the window in the short view", lambda: (lambda w: w and w[0][2] + w[0][4] <= 420)(page.windows()))
        page.key("F1", "F1", 112)
        shown = browsers.wait_windows(page, 2, "the F1 box")
        assert shown[1][0].startswith("RENVIK: General Help"), f"F1 showed {shown[1][0]!r}"
        wait_for("the F1 box's scroll bar", lambda: page.evaluate(
            f"[...{browsers.ROOT}.querySelectorAll('#{shown[1][5]} [role=scrollbar]')].some(e => !e.hidden)"))
        _, left, top, width, height, _ = page.windows()[-1]
        page.right_click(left + width - SCROLL_BAR_FROM_RIGHT, top + height / 3)
        page.alive()
        close_topmost(page, "the F1 box")
    except Frozen:
        frozen = True  # nothing more can be asked of the page
        raise
    finally:
        if not frozen:
            page.send("Emulation.clearDeviceMetricsOverride")
    # Once the view has changed, the text boxes take no typing until the
    # page is loaded again (a fault of its own); the Calculate after this
    # is what matters here.
    page.navigate(page.origin + "/")
    browsers.wait_started(page)


def test_text_drags(page, cases):
    for name, run in (
        ("the Invalid Entry box's text", drag_in_box(open_invalid_entry)),
        ("the F1 box's text", drag_in_box(open_help)),
        ("a number box's text", drag_out_of_number_box),
        ("the F1 box's scroll bar menu", scroll_bar_menu),
    ):
        print(f"  {name}", flush=True)
        try:
            run(page, cases)
            calculate_answers(page, cases, name)
        except AssertionError as failure:
            raise type(failure)(f"{name}: {failure}") from None


def behind(main, box, points):
    """The first of points (in the main window's client area, as fractions of
    its size) that the box and its frame leave uncovered."""
    _, left, top, width, height = box[:5]
    for fx, fy in points:
        x, y = main[1] + fx * main[3], main[2] + fy * main[4]
        if not (left - 8 <= x <= left + width + 8 and top - 36 <= y <= top + height + 8):
            return x, y
    return None


# Where a click lands, from the window and the box: a point, or None for
# none uncovered.
CLICK_SPOTS = [
    ("its text", lambda main, box: (box[1] + 100, box[2] + 16)),
    ("the end of its text", lambda main, box: (box[1] + 0.85 * box[3], box[2] + 0.25 * box[4])),
    ("its margin", lambda main, box: (box[1] + 4, box[2] + 0.5 * box[4])),
    ("beside its button", lambda main, box: (box[1] + 0.3 * box[3], box[2] + box[4] - 12)),
    ("its title bar", lambda main, box: (box[1] + 0.5 * box[3], box[2] - 12)),
    ("its frame's edge", lambda main, box: (box[1] - 2, box[2] + 0.5 * box[4])),
    ("the window behind it", lambda main, box: behind(
        main, box, [(0.05, 0.97), (0.95, 0.97), (0.05, 0.03), (0.95, 0.03)])),
    ("the window's title bar", lambda main, box: behind(
        main, box, [(0.2, -0.03), (0.8, -0.03)])),
]


def test_enter_after_click(page):
    page.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
    for name, opener in (("the Invalid Entry box", open_invalid_entry), ("the F1 box", open_help)):
        for spot, where in CLICK_SPOTS:
            opener(page)
            windows = page.windows()
            point = where(windows[0], windows[-1])
            box = windows[-1][5]
            if point is None:  # the box covers it
                close_topmost(page, name)
                continue
            page.click(*point)
            page.key("Enter", "Enter", 13, "\r")
            try:
                browsers.wait_closed(page, box, f"{name} to close after a click on {spot} and Enter", timeout=5)
            except Failure:
                focused = page.evaluate("document.activeElement && document.activeElement.tagName")
                raise Failure(f"{name} stayed open after a click on {spot} and Enter "
                              f"(the keyboard's focus: {focused})") from None
            page.set_box("Total Rise", START["Total Rise"])


def test_long_text(page, cases):
    # A text far wider than its box, its caret taken to the start and to the
    # end, then a key typed: Qt's typing input follows the caret, which a
    # line edit reports from its scroll as last painted, and an input placed
    # there had the page scrolled sideways, the window out of reach.
    window = page.windows()[0][1:5]
    page.click_rect(wait_for("the Total Rise box", lambda: page.box_rect("Total Rise")))
    page.key("a", "KeyA", 65, modifiers=2)  # Ctrl+A
    page.send("Input.insertText", {"text": "1" * 5000})
    # Each key once the box has painted after the one before, as when typed.
    for key, code, vk in (("Home", "Home", 36), ("End", "End", 35)):
        page.key(key, code, vk)
        page.evaluate(AFTER_TWO_FRAMES)
    page.type_text("2")
    wait_for("the long text in the box", lambda: page.results().get("Total Rise") == "1" * 5000 + "2")
    scroll = page.evaluate("[scrollX, scrollY]")
    moved = page.windows()[0][1:5]
    assert scroll == [0, 0] and moved == window, \
        f"after a long text, Home, End and a key the page is scrolled by {scroll} " \
        f"and the window is at {moved}, not {window}"
    calculate_answers(page, cases, "a long text")


def restart_by_enter(page, presses):
    wait_for("the restart button to have the focus",
             lambda: page.evaluate("document.activeElement && document.activeElement.id === 'restart'"))
    for _ in range(presses):
        page.key("Enter", "Enter", 13, "\r")
    browsers.wait_started(page)


def test_restarts(page):
    page.press("Calculate")
    wait_for("the results", lambda: page.results().get("Rise (A)"))
    first_memories = page.wasm_memories()
    first_rss = page.renderer_rss()
    for number in range(10):
        exit_renvik(page, "Exit" if number % 2 == 0 else "Alt+X")
        restart_by_enter(page, 1)
        page.press("Calculate")
        wait_for(f"the results after restart {number + 1}", lambda: page.results().get("Rise (A)"))
    memories = page.wasm_memories()
    rss = page.renderer_rss()
    print(f"  wasm memories alive: {first_memories} at first, {memories} after ten restarts; "
          f"renderer RSS {first_rss / 2**20:.0f} MiB at first, {rss / 2**20:.0f} MiB after")
    problems = []
    if memories > 1:
        problems.append(f"{memories} programs' memories alive after ten restarts")
    if rss > 1.5 * first_rss:
        problems.append(f"the renderer holds {rss / 2**20:.0f} MiB after ten restarts, "
                        f"{first_rss / 2**20:.0f} MiB at first")
    # And a burst of Enter on the button starts one program.
    exit_renvik(page, "Exit")
    try:
        restart_by_enter(page, 3)
        page.press("Calculate")
        wait_for("the results after a burst of Enter", lambda: page.results().get("Rise (A)"))
        count = page.evaluate("document.querySelectorAll('#qt-shadow-container').length")
        if count != 1:
            problems.append(f"a burst of three Enters started {count} programs")
    except Frozen:
        raise
    except AssertionError as failure:
        problems.append(f"after a burst of three Enters: {failure}")
    assert not problems, "; ".join(problems)
    browsers.check_window(page)


HOSTILE = ["", " ", "x", "-1", "0", "1e308", "1e-308", "NaN", "inf", "9" * 400, "1 1/0", "1/", "½",
           "١٠٨", "１０８", "7\u200b7", "\u202e801", "1,5", "<b>1</b>", "%s%n", "🪜", "\ufffd",
           "1\t2\n3", "\r\n96.5\r\n", "1" * 5000, "0.0000000001", "-0", "8.001", "7 7/8", "1⅛"]
KEYS = [("Enter", "Enter", 13, "\r", 0), ("Escape", "Escape", 27, "", 0), ("Tab", "Tab", 9, "", 0),
        ("Tab", "Tab", 9, "", 8), ("F1", "F1", 112, "", 0), ("F2", "F2", 113, "", 0),
        ("F12", "F12", 123, "", 0), ("c", "KeyC", 67, "", 1), ("a", "KeyA", 65, "", 2),
        ("c", "KeyC", 67, "", 2), ("Delete", "Delete", 46, "", 0), ("Backspace", "Backspace", 8, "", 0),
        ("ArrowLeft", "ArrowLeft", 37, "", 0), ("ArrowDown", "ArrowDown", 40, "", 0),
        (" ", "Space", 32, " ", 0), ("ContextMenu", "ContextMenu", 93, "", 0), ("x", "KeyX", 88, "", 1),
        ("Home", "Home", 36, "", 4), ("End", "End", 35, "", 4)]


def test_monkey(page, cases, request):
    replay, seconds = request.config.getoption("replay"), request.config.getoption("seconds")
    start = replay if replay is not None else random.SystemRandom().randrange(2**32)
    print(f"  run {start} (--replay {start} replays it)", flush=True)
    rng = random.Random(start)
    page.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
    page.send("Browser.grantPermissions", {"origin": page.origin,
                                           "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    started = time.monotonic()
    history = []
    try:
        events, restarts = monkey_steps(page, rng, seconds, started, history)
    except AssertionError as failure:
        raise type(failure)(f"run {start}, after {len(history)} events in "
                            f"{time.monotonic() - started:.0f} s: {failure}") from None
    elapsed = time.monotonic() - started
    counts = {k: history.count(k) for k in sorted(set(history))}
    print(f"  run {start}: {events} events, {restarts} restarts in {elapsed:.0f} s: {counts}")
    # Still the program it was: a fresh start calculates right.
    page.navigate(page.origin + "/")
    browsers.wait_started(page)
    calculate_answers(page, cases, "the monkey")


def monkey_steps(page, rng, seconds, started, history):
    events = restarts = 0
    while time.monotonic() - started < seconds:
        if page.evaluate("!document.getElementById('ended').hidden"):
            page.click_restart()
            browsers.wait_started(page)
            restarts += 1
            continue
        windows = page.windows()
        if not windows:
            page.alive()
            continue
        _, left, top, width, height, _ = windows[rng.randrange(len(windows))]

        def anywhere():
            return left + rng.random() * width, top + rng.random() * height

        kind = rng.choices(["click", "tap", "key", "drag", "right", "paste", "type", "double", "exit"],
                           [24, 8, 24, 14, 5, 5, 10, 5, 1])[0]
        if kind == "click":
            x, y = anywhere()
            page.click(x, y)
        elif kind == "tap":
            page.tap(*anywhere())
        elif kind == "key":
            key, code, vk, text, modifiers = rng.choice(KEYS)
            page.key(key, code, vk, text, modifiers)
        elif kind == "drag":
            a, b = anywhere(), anywhere()
            page.drag(a, b, steps=rng.randrange(2, 10))
            if rng.random() < 0.7:  # and the selection the drag made
                m = (a[0] + (b[0] - a[0]) / 2, a[1] + (b[1] - a[1]) / 2)
                page.drag(m, anywhere(), steps=rng.randrange(2, 10))
        elif kind == "right":
            page.right_click(*anywhere())
        elif kind == "paste":
            page.evaluate(f"navigator.clipboard.writeText({json.dumps(rng.choice(HOSTILE))}).catch(() => 0)")
            page.key("v", "KeyV", 86, modifiers=2, commands=["paste"])
        elif kind == "type":
            page.send("Input.insertText", {"text": rng.choice(HOSTILE)})
        elif kind == "double":
            x, y = anywhere()
            for clicks in (1, 2):
                page.mouse("mousePressed", x, y, buttons=1, clicks=clicks)
                page.mouse("mouseReleased", x, y, clicks=clicks)
        elif kind == "exit" and len(windows) == 1:
            exit_renvik(page, rng.choice(["Exit", "Alt+X"]))
        events += 1
        history.append(kind)
        # Nothing may scroll the page, which carries the window out of reach
        # (and the page answers).
        scroll = page.evaluate("[scrollX, scrollY]")
        assert scroll == [0, 0], f"after event {events} ({kind}): the page is scrolled by {scroll}"
        assert not page.exceptions and not page.logged, \
            f"after event {events} ({kind}): {page.exceptions + page.logged}"
    return events, restarts
