"""Renvik's page in headless Chromium as a phone or a tablet would show it
(the device's size and scale, mobile, touch), or with a Mac's platform
string, over the DevTools protocol.

Devices: PhoneUpright (390 x 844 at 3), PhoneSideways (844 x 390 at 3),
TabletUpright (820 x 1180 at 2), TabletSideways (1180 x 820 at 2), and the
Mac (a desktop's 1024 x 768 with navigator.platform "MacIntel").

Sizes are measured as the screen shows them, in the CSS pixels of the page at
the device's own width (a rectangle in the page times the page's zoom).
"""
import os

import pytest

import browsers
from browsers import INPUT_NAMES, RESULT_NAMES, WINDOW, wait_for, wait_results, wait_windows

DEVICES = {
    "PhoneUpright": (390, 844, 3),
    "PhoneSideways": (844, 390, 3),
    "TabletUpright": (820, 1180, 2),
    "TabletSideways": (1180, 820, 2),
}
on_touch_devices = pytest.mark.parametrize("device", list(DEVICES))
HELP = [("1", "RENVIK: General Help"), ("2", "RENVIK: Stair Design Information"), ("12", "RENVIK: ")]
# Bounds for the compact layout, and WCAG 2.2's 2.5.8 for the classic one.
COMPACT_TARGET = 44
WCAG_TARGET = 24
BOX_TEXT, CAPTION_TEXT = 16, 14
# Liberation Sans' digits and capitals stand 1409 of its 2048 units high
# (0.688 of the font's size); the ink measured must reach 0.66 of the bound,
# which a font one pixel smaller does not.
CAP = 1409 / 2048
INK = 0.66


@pytest.fixture
def device():
    """A Mac, unless the test is parametrized with the touch devices."""
    return "Mac"


@pytest.fixture
def page(device, open_page):
    """The site opened on the test's device."""

    def prepare(page):
        if device == "Mac":
            agent = page.evaluate("navigator.userAgent")
            page.send("Emulation.setUserAgentOverride", {"userAgent": agent, "platform": "MacIntel"})
        else:
            page.use(*DEVICES[device])
    return open_page(browsers.Chromium, prepare)


def visible(page, r, slack=0.5):
    left, top, width, height, _ = page.view()
    scroll = page.evaluate("[scrollX, scrollY]")
    x, y = r[0] + scroll[0], r[1] + scroll[1]
    return (x >= left - slack and y >= top - slack and x + r[2] <= left + width + slack
            and y + r[3] <= top + height + slack)


def reachable(page, r):
    """Inside the page as it can be scrolled to (the page's whole layout)."""
    size = page.evaluate("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]")
    scroll = page.evaluate("[scrollX, scrollY]")
    return r[0] + scroll[0] >= 0 and r[1] + scroll[1] >= 0 and r[0] + scroll[0] + r[2] <= size[0] + 0.5 \
        and r[1] + scroll[1] + r[3] <= size[1] + 0.5


def compact(page):
    windows = page.windows()
    assert windows, "no window shown"
    return (round(windows[0][3]), round(windows[0][4])) != WINDOW


@on_touch_devices
def test_fit(page, shots, device):
    frame, _ = wait_for("the window's frame", page.frame)
    assert visible(page, frame), f"the window {frame} is not all in the visible area {page.view()}"
    for role, name, *r in page.qt_elements():
        assert visible(page, r) or reachable(page, r), \
            f"{name} ({role}) at {r} can neither be seen nor scrolled to in {page.view()}"
    # A phone is too small for the classic window; a tablet shows it.
    phone = min(DEVICES[device][:2]) < 500
    assert compact(page) == phone, f"the {'classic' if phone else 'compact'} window on {device}"
    help_row = page.page_rect("(h => h && !h.hidden ? h : null)(document.getElementById('help'))")
    assert help_row and visible(page, help_row), f"the help row {help_row} is not in view on a touch screen"
    if shots:
        page.screenshot(os.path.join(shots, f"device-{device}.png"))


def targets(page):
    """Every control a finger taps, [name, left, top, width, height] as the screen shows it."""
    scale = page.view()[4]
    found = [[name] + [v * scale for v in r] for role, name, *r in page.qt_elements()]
    _, buttons = page.frame()
    # The compact window fills the page, which is its frame: no title bar of
    # its own; the classic one keeps its close box.
    if compact(page):
        assert not buttons, f"the compact window has title bar buttons: {buttons}"
    else:
        assert buttons, "no close box on the window's title bar"
    for number, r in enumerate(buttons, 1):
        found.append([f"title bar button {number}/{len(buttons)}"] + [v * scale for v in r])
    for name, r in page.evaluate(f"[...document.querySelectorAll('#help button')].map(b => [b.textContent, {browsers.RECT}(b)])"):
        found.append([name] + [v * scale for v in r])
    return found


def circle_hits(c, radius, r):
    """Whether a circle meets a rectangle."""
    nx = min(max(c[0], r[0]), r[0] + r[2])
    ny = min(max(c[1], r[1]), r[1] + r[3])
    return (nx - c[0]) ** 2 + (ny - c[1]) ** 2 < radius ** 2 - 1e-6


@on_touch_devices
def test_targets(page, device):
    found = targets(page)
    assert len(found) > 10, f"too few controls found: {found}"
    sizes = ", ".join(f"{n} {w:.0f}x{h:.0f}" for n, _, _, w, h in found)
    if compact(page):
        small = [f"{n} {w:.1f}x{h:.1f}" for n, _, _, w, h in found if w < COMPACT_TARGET or h < COMPACT_TARGET]
        print(f"{device} (compact): {sizes}")
        assert not small, f"targets under {COMPACT_TARGET} x {COMPACT_TARGET}: {small}"
        return
    print(f"{device} (classic, zoom {page.view()[4]:.2f}): {sizes}")
    # 2.5.8: a target under 24 x 24 passes if a 24 px circle on its centre
    # meets no other target, nor the circle of another small one.
    small = [t for t in found if t[3] < WCAG_TARGET or t[4] < WCAG_TARGET]
    failing = []
    for t in small:
        centre = (t[1] + t[3] / 2, t[2] + t[4] / 2)
        for other in found:
            if other is t:
                continue
            hit = circle_hits(centre, WCAG_TARGET / 2, other[1:])
            if other in small:
                oc = (other[1] + other[3] / 2, other[2] + other[4] / 2)
                hit = hit or (centre[0] - oc[0]) ** 2 + (centre[1] - oc[1]) ** 2 < WCAG_TARGET ** 2
            if hit:
                failing.append(f"{t[0]} {t[3]:.1f}x{t[4]:.1f} near {other[0]}")
    assert not failing, f"targets failing 2.5.8: {failing}"


@on_touch_devices
def test_text_size(page, device):
    if not compact(page):
        print(f"{device}: the classic window, at zoom {page.view()[4]:.2f}")
        return
    scale = page.view()[4]
    inputs = {name: r for role, name, *r in page.qt_elements() if name in INPUT_NAMES}
    # Digits in a box without the focus (whose caret would count), and a
    # caption with no descender.
    digits = page.ink(inputs["Total Run"]) * scale
    caption = page.rect_of("root => [...root.querySelector('.qt-window')"
                           ".querySelectorAll('.qt-window-a11y-container :is(div, textarea)')].find(e => e.textContent === 'Total Rise')")
    assert caption, "no caption Total Rise"
    capital = page.ink(caption) * scale
    print(f"{device}: digits in a box {digits:.1f} px high (a {digits / CAP:.1f} px font), "
          f"a caption {capital:.1f} px high (a {capital / CAP:.1f} px font)")
    assert digits >= INK * BOX_TEXT, f"the digits in a box are {digits:.1f} px high, under a {BOX_TEXT} px font's"
    assert capital >= INK * CAPTION_TEXT, f"a caption is {capital:.1f} px high, under a {CAPTION_TEXT} px font's"


def worked_case_without_boxes(cases):
    return next(c for c in cases if not c["boxes"] and c["name"] != "StartInputs")


@on_touch_devices
def test_typing(page, cases, shots, device):
    case = worked_case_without_boxes(cases)
    option = "Residential" if case["residential"] else "Commercial"
    page.tap_rect(page.option_rect(option))
    for name, text in zip(INPUT_NAMES, case["inputs"]):
        page.tap_rect(wait_for(f"the {name} box", lambda: page.box_rect(name)))
        old = page.results()[name]
        page.key("End", "End", 35)
        for _ in old:
            page.key("Backspace", "Backspace", 8)
        page.insert_text(text)
        wait_for(f"{text!r} in {name}", lambda: page.results()[name] == text, timeout=10)
    page.tap_rect(wait_for("Calculate", lambda: page.button_rect("Calculate")))
    got = wait_results(page, "the results")
    assert [got[n] for n in RESULT_NAMES] == case["results"], \
        f"{case['name']}: results {[got[n] for n in RESULT_NAMES]}, wanted {case['results']}"
    if shots:
        page.screenshot(os.path.join(shots, f"device-{device}-typed.png"))


@on_touch_devices
def test_help_by_touch(page, shots, device):
    for key, title in HELP:
        r = page.page_rect(f"(b => b && b.offsetWidth > 0 ? b : null)(document.querySelector('#help button[data-key=\"{key}\"]'))")
        assert r, f"no help button for F{key} on the page"
        page.tap_rect(r)
        shown = wait_windows(page, 2, f"the F{key} box after a tap")
        assert shown[1][0].startswith(title), f"the F{key} button showed {shown[1][0]!r}, wanted {title!r}"
        if shots and key == "1":
            page.screenshot(os.path.join(shots, f"device-{device}-help.png"))
        close = page.close_box_rect(shown[1][5])
        assert close, f"the F{key} box has no close box"
        page.tap_rect(close)
        browsers.wait_closed(page, shown[1][5], f"the F{key} box to close after a tap")


@on_touch_devices
def test_turning(page, shots, device):
    width, height, scale = DEVICES[device]
    for turn, (w, h) in enumerate(((height, width), (width, height)), 1):
        page.use(w, h, scale)
        # The page is fitted again and Qt places the window again, one after
        # the other: both have settled once the frame and the client area
        # are in view together.
        wait_for(f"the window in view after turning to {w} x {h}",
                 lambda: (lambda f: f and visible(page, f[0]) and visible(page, page.windows()[0][1:5]))(
                     page.frame()), timeout=10)
        # The window's client area takes the turned screen's shape.
        frame, _ = page.frame()
        _, left, top, cw, ch, _ = page.windows()[0]
        assert visible(page, [left, top, cw, ch]), f"after turning to {w} x {h}, the window {frame} is cut"
        if shots and turn == 1:
            page.screenshot(os.path.join(shots, f"device-{device}-turned.png"))


@on_touch_devices
def test_zoomed_tap(page, device):
    # Zoomed in, the boxes at the far corners are out of view in turn; drags
    # of one finger over the window bring each in, and a tap on it then lands
    # in it, with the view where it was.
    zoom = 1.6 * page.view()[4]
    page.send("Emulation.setPageScaleFactor", {"pageScaleFactor": zoom})
    wait_for("the zoom", lambda: abs(page.view()[4] - zoom) < 0.01)
    for name in ("Tread Thick. (D)", "Total Rise"):
        target = wait_for(f"the {name} box", lambda: page.box_rect(name))
        for _ in range(8):
            if visible(page, target):
                break
            left, top, width, height, _ = page.view()
            scroll = page.evaluate("[scrollX, scrollY]")
            x, y = target[0] + scroll[0], target[1] + scroll[1]
            # One axis at a time, as a browser keeps a drag to its main axis;
            # the page follows the finger.
            if x + target[2] > left + width or x < left:
                move = (-width / 3 if x > left else width / 3, 0)
            else:
                move = (0, -height / 3 if y > top else height / 3)
            page.drag((width / 2, height / 2), (width / 2 + move[0], height / 2 + move[1]), steps=10, finger=True)
            page.wait_settled("a drag")
            target = page.box_rect(name)
        assert visible(page, target), \
            f"drags over the zoomed window did not bring {name} {target} into view {page.view()}"
        before = page.view()
        texts = page.results()
        page.tap_rect(target)
        # Typed where the caret went, which is where the finger was.
        page.insert_text("7")
        got = wait_for(f"the typing after a tap on {name}",
                       lambda: (lambda v: v if any(v[n] != texts[n] for n in INPUT_NAMES) else None)(page.results()))
        typed = [n for n in INPUT_NAMES if got[n] != texts[n]]
        assert typed == [name], f"a tap on {name} at zoom {before[4]:.2f} typed into {typed}"
        after = page.view()
        assert abs(after[0] - before[0]) < 2 and abs(after[1] - before[1]) < 2, \
            f"the view jumped from {before} to {after} on a tap on {name}"


def test_mac_keys(page, cases):
    def option(key, code, vk):
        page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": key, "code": code, "text": key,
                                             "windowsVirtualKeyCode": vk, "modifiers": 1})
        page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": vk, "modifiers": 1})

    assert page.evaluate("navigator.platform") == "MacIntel", "not a Mac's platform string"
    page.click_rect(wait_for("the Total Rise box", lambda: page.box_rect("Total Rise")))
    # What Option types elsewhere still goes into the box.
    option("®", "KeyR", 82)
    wait_for("® typed with Option+R", lambda: page.results()["Total Rise"] == "108®", timeout=10)
    page.key("Backspace", "Backspace", 8)
    wait_for("108 again", lambda: page.results()["Total Rise"] == "108", timeout=10)
    option("ç", "KeyC", 67)
    got = wait_results(page, "the results after Option+C")
    assert [got[n] for n in RESULT_NAMES] == cases[0]["results"], f"results after Option+C {got}"
    assert got["Total Rise"] == "108", f"Option+C typed into the box: {got['Total Rise']!r}"
    page.click_rect(wait_for("the Total Run box", lambda: page.box_rect("Total Run")))
    option("≈", "KeyX", 88)
    wait_for("the ended page after Option+X",
             lambda: page.evaluate("!document.getElementById('ended').hidden"), timeout=10)
