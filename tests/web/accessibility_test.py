"""What a screen reader and a phone's keyboard get of Renvik's page in
headless Chromium, over the DevTools protocol: the focused accessibility
node after each Tab, each box's name and value (in its element and in the
tree, once) after each Tab and key, the names of the controls, ids and
images, what a tap focuses, where a message box's accessible OK is, and no warning that an
element hidden from screen readers holds the focus (each test also fails
on Chromium's aria-hidden focus warning).
"""
import os

import pytest

import browsers
from browsers import INPUT_NAMES, RESULT_NAMES, Failure, centre, wait_for


@pytest.fixture
def page(page, request):
    yield page
    if not getattr(request.node, "renvik_call", None):
        page.pump()
        warned = aria_hidden_warnings(page)
        assert not warned, f"Chromium warned: {warned}"


# The element that has the keyboard, through Qt's shadow root.
DEEP_ACTIVE = ("(() => { let a = document.activeElement;"
               " while (a && a.shadowRoot && a.shadowRoot.activeElement) a = a.shadowRoot.activeElement;"
               " return a; })()")
# Whether that element would take typing, and so open an on-screen keyboard.
EDITABLE = ("(e => !!e && (e.isContentEditable || ((e.tagName === 'TEXTAREA' || (e.tagName === 'INPUT' && ['text', 'search', 'number', 'email', 'tel', 'url', 'password'].includes(e.type)))"
            " && !e.readOnly && !e.disabled)))")


# What a screen reader announces as a control to operate.
CONTROL_ROLES = {"textbox", "radio", "checkbox", "button", "spinbutton", "slider", "combobox"}


def focused_node(page):
    """The accessibility node of the element that has the keyboard: (role, name, value)."""
    found = page.send("Runtime.evaluate", {"expression": DEEP_ACTIVE})["result"]
    if "objectId" not in found:
        return None
    nodes = page.send("Accessibility.getPartialAXTree",
                      {"objectId": found["objectId"], "fetchRelatives": False})["nodes"]
    page.send("Runtime.releaseObject", {"objectId": found["objectId"]})
    node = next((n for n in nodes if not n.get("ignored")), None)
    if node is None:
        return ("ignored", "", "")
    text = lambda key: str(node.get(key, {}).get("value", ""))  # noqa: E731
    return (text("role"), text("name"), text("value"))


def ax_nodes(page):
    return [n for n in page.send("Accessibility.getFullAXTree")["nodes"] if not n.get("ignored")]


def has_property(node, name):
    return any(p["name"] == name and p["value"].get("value") for p in node.get("properties", []))


# Where each Tab from Calculate goes, round to Calculate again.
TAB_ORDER = ["Exit"] + RESULT_NAMES + INPUT_NAMES + ["Residential", "Calculate"]


def boxes(page):
    """Each box's name with the value of its own accessible element, as the
    DOM holds it, and the values of the tree's text boxes of that name."""
    own = page.evaluate(
        f"(() => {{ const root = {browsers.ROOT}; if (!root) return {{}}; return Object.fromEntries("
        "[...root.querySelectorAll('.qt-window-a11y-container input[aria-label]')]"
        ".map(e => [e.getAttribute('aria-label'), e.value])); })()")
    tree = {}
    for node in ax_nodes(page):
        name = node.get("name", {}).get("value", "")
        if node["role"]["value"] == "textbox" and name in own:
            tree.setdefault(name, []).append(str(node.get("value", {}).get("value", "")))
    return {name: (own.get(name), tree.get(name, [])) for name in RESULT_NAMES + INPUT_NAMES}


def expect_boxes(page, texts, when):
    """Every box's element holds its text, and the tree has the box once, with that text."""
    want = {name: (text, [text]) for name, text in texts.items()}
    try:
        got = wait_for(f"the boxes {when}", lambda: (lambda b: b if b == want else None)(boxes(page)), timeout=5)
    except Failure:
        got = boxes(page)
    print(f"{when}: " + "; ".join(f"{name} {own!r} {tree}" for name, (own, tree) in got.items()))
    wrong = {name: got[name] for name in want if got[name] != want[name]}
    assert not wrong, \
        f"{when}, (the element's value, the tree's values) of the boxes {wrong}, wanted {[want[name] for name in wrong]}"


def calculated(page, cases):
    """Presses Calculate on the start inputs; every box's text, by name, once the results are in."""
    start = cases[0]
    texts = dict(zip(INPUT_NAMES, start["inputs"]))
    texts.update(zip(RESULT_NAMES, start["results"]))
    # Calculate, pressed, keeps the keyboard; from there each Tab.
    page.press("Calculate")
    wait_for("the results", lambda: page.results().get("Rise (A)") == texts["Rise (A)"])
    assert focused_node(page)[:2] == ("button", "Calculate"), \
        f"after pressing Calculate the focused node is {focused_node(page)}"
    return texts


def tab(page, name):
    """Presses Tab, which should take the focus to name; the focused node then."""
    page.key("Tab", "Tab", 9)
    # The focus moves on Qt's side first; wait until the page's follows.
    try:
        return wait_for(f"the focus on {name!r}",
                        lambda: (lambda n: n if n and n[1] == name else None)(focused_node(page)), timeout=5)
    except Failure:
        return focused_node(page)


def test_tab_stops(page, cases):
    texts = calculated(page, cases)
    stops = [("button", "Exit", "")]
    stops += [("textbox", name, texts[name]) for name in RESULT_NAMES + INPUT_NAMES]
    stops += [("radio", "Residential", ""), ("button", "Calculate", "")]
    seen = []
    for want in stops:
        got = tab(page, want[1])
        seen.append(got)
        print(f"Tab: {got}")
        assert got == want, f"after Tab {len(seen)} the focused node is {got}, wanted {want}; so far {seen}"
        expect_boxes(page, texts, f"after Tab {len(seen)}, to {want[1]}")


def typed(text):
    """Each key of text, with the box's text after it."""
    return [(key, text[:i + 1]) for i, key in enumerate(text)]


# Undo and redo, with Ctrl.
CTRL_KEYS = {"Ctrl+Z": ("z", "KeyZ", 90), "Ctrl+Y": ("y", "KeyY", 89)}
# Keys pressed in a box that a Tab has selected the whole of, in turn, each
# with the box's text after it: the first a single key over one character.
TYPED = [
    ("Max Rise", typed("7") + [("Ctrl+Z", "8"), ("Ctrl+Y", "7")]),
    ("Tread Thick. (D)", typed("3.125")),
    ("Total Run", typed("150")),
    ("Max Rise", typed("77")),
]


def test_keys(page, cases):
    texts = calculated(page, cases)
    at = TAB_ORDER.index("Calculate")

    def next_stop():
        nonlocal at
        at = (at + 1) % len(TAB_ORDER)
        got = tab(page, TAB_ORDER[at])
        assert got and got[1] == TAB_ORDER[at], f"a Tab took the focus to {got}, wanted {TAB_ORDER[at]!r}"
        expect_boxes(page, texts, f"after a Tab to {TAB_ORDER[at]}")

    for box, keys in TYPED:
        next_stop()
        while TAB_ORDER[at] != box:
            next_stop()
        for key, text in keys:
            if key in CTRL_KEYS:
                page.key(*CTRL_KEYS[key], modifiers=2)
            else:
                page.type_text(key)
            texts[box] = text
            expect_boxes(page, texts, f"after {key} in {box}, which holds {text!r}")
    next_stop()


def test_names(page):
    nodes = ax_nodes(page)
    radios = sorted(n.get("name", {}).get("value", "") for n in nodes if n["role"]["value"] == "radio")
    assert radios == ["Commercial", "Residential"], f"the radio buttons are named {radios}"
    # Whatever takes the keyboard says what it is: no caption or text is a
    # focusable, unnamed stop.
    unnamed = [(n["role"]["value"], n.get("value", {}).get("value", ""))
               for n in nodes if has_property(n, "focusable") and n["role"]["value"] in CONTROL_ROLES
               and not n.get("name", {}).get("value")]
    assert not unnamed, f"focusable nodes without a name (role, value): {unnamed}"
    every = ("(() => { const all = []; const walk = root => { for (const e of root.querySelectorAll('*')) {"
             " all.push(e); if (e.shadowRoot) walk(e.shadowRoot); } }; walk(document); return all; })()")
    ids = page.evaluate(f"{every}.filter(e => e.id).map(e => e.id)")
    repeated = sorted({i for i in ids if ids.count(i) > 1})
    assert not repeated, f"ids used more than once: {repeated}"
    spaced = [i for i in ids if any(c.isspace() for c in i)]
    assert not spaced, f"ids with blanks: {spaced}"
    no_alt = page.evaluate(f"{every}.filter(e => e.tagName === 'IMG' && !e.hasAttribute('alt'))"
                           ".map(e => e.outerHTML.slice(0, 80))")
    assert not no_alt, f"images without alt: {no_alt}"
    focusable_captions = page.evaluate(
        f"{every}.filter(e => e.closest('.qt-window-a11y-container') && e.tagName !== 'BUTTON'"
        " && e.tagName !== 'INPUT' && e.tabIndex >= 0).map(e => e.tagName + ' ' + (e.value || e.textContent))")
    assert not focusable_captions, f"focusable captions: {focusable_captions}"
    # What a screen reader is not to meet, Tab does not reach either.
    hidden_stops = page.evaluate(f"{every}.filter(e => e.getAttribute('aria-hidden') === 'true' && e.tabIndex >= 0)"
                                 ".map(e => e.tagName + ' ' + (e.getAttribute('aria-label') || e.id))")
    assert not hidden_stops, f"aria-hidden elements in the tab order: {hidden_stops}"


def test_taps(page):
    page.phone()
    page.navigate(page.origin + "/")
    browsers.wait_started(page)
    for name in INPUT_NAMES:
        page.tap(*centre(wait_for(f"the {name} box", lambda: page.box_rect(name))))
        state = wait_for(f"a tap on {name} to focus an editable element", lambda: page.evaluate(
            f"(e => {EDITABLE}(e) ? [e.inputMode, getComputedStyle(e).fontSize] : null)({DEEP_ACTIVE})"), timeout=10)
        print(f"tap on {name}: inputmode {state[0]!r}, font {state[1]}")
        assert state[0] == "decimal", f"a tap on {name} focused an element with inputmode {state[0]!r}"
        assert float(state[1].rstrip("px")) >= 16, f"a tap on {name} focused an element with a {state[1]} font"
    for what, finder in (
        ("Calculate", lambda: page.button_rect("Calculate")),
        ("Commercial", lambda: page.option_rect("Commercial")),
        ("Rise (A)", lambda: page.box_rect("Rise (A)")),
    ):
        # From a text box, whose input is editable, to the control.
        page.tap(*centre(page.box_rect("Total Rise")))
        wait_for("a tap on Total Rise to focus an editable element",
                 lambda: page.evaluate(f"{EDITABLE}({DEEP_ACTIVE})"), timeout=10)
        page.tap(*centre(wait_for(what, finder)))
        try:
            wait_for(f"a tap on {what} to leave no editable element focused",
                     lambda: not page.evaluate(f"{EDITABLE}({DEEP_ACTIVE})"), timeout=5)
        except Failure:
            raise Failure(f"a tap on {what} focused an editable element: {focused_node(page)}") from None
        print(f"tap on {what}: focused node {focused_node(page)}")


def test_message_box(page, cases, shots):
    case = next(c for c in cases if c["boxes"] and c["boxes"][0]["title"] == "Code Violation!")
    browsers.type_case(page, case)
    page.press("Calculate")
    shown = browsers.wait_windows(page, 2, "the Code Violation! box")
    title, left, top, width, height, box = shown[1]
    assert title == "Code Violation!", f"the box is {title!r}"
    ok = wait_for("the box's OK", lambda: page.button_rect("OK"))
    print(f"box at {[left, top, width, height]}, its accessible OK at {ok}")
    x, y = centre(ok)
    assert left <= x <= left + width and top <= y <= top + height, \
        f"the accessible OK {ok} is outside the box {[left, top, width, height]}"
    if shots:
        page.screenshot(os.path.join(shots, "chromium-code-violation.png"))
    # A press where the accessible OK is presses the OK drawn there.
    page.click(x, y)
    try:
        browsers.wait_closed(page, box, "the box to close", timeout=10)
    except Failure:
        raise Failure(f"a click at the accessible OK {ok} left the box open") from None


def aria_hidden_warnings(page):
    texts = []
    for message in page.events:
        params = message.get("params", {})
        if message.get("method") == "Log.entryAdded":
            texts.append(params["entry"].get("text", ""))
        elif message.get("method") == "Runtime.consoleAPICalled":
            texts.append(" ".join(str(a.get("value", a.get("description"))) for a in params.get("args", [])))
    return [t for t in texts if "aria-hidden" in t]
