// Fits Renvik's window to the screen it is shown on and fits it again when
// the screen turns; lets a zoomed page pan and keeps the typing in view;
// gives a touch screen the help keys it lacks, and a Mac's Option key the
// window's Alt+C and Alt+X. page.js tells it when Renvik starts and ends.
"use strict";

window.renvikScreen = (function () {
  const viewport = document.querySelector('meta[name="viewport"]');
  const screen = document.getElementById("screen");
  const help = document.getElementById("help");
  // This page's build, as index.html names it in this script's address:
  // window.css is asked for with it, as every file of the page is.
  const buildQuery = new URL(document.currentScript.src).search;
  let renvik = null;

  // The screen that the window code (ChooseArrangement) needs for the
  // classic window: its 529 x 407 client area with room for a frame.
  const classic = { width: 529 + 16, height: 407 + 40 };

  // -- the fit -------------------------------------------------------------
  // Where the classic window fits at its full size, the page is zoomed in
  // until the window (and the help row under it) fills the width or the
  // height of the screen, whichever comes first; Qt's screen is then the
  // page in CSS pixels, and the window keeps its size there. Where it does
  // not fit, the page stays at the screen's own size and the window code
  // lays out its compact window in it. Browsers without a viewport (the
  // desktop's) keep their own size either way.
  let fitted = "";
  let fittedFor = "";
  let fittedScale = 1;
  function fit() {
    fittedFor = screenShape();
    viewport.content = "width=device-width, initial-scale=1, interactive-widget=resizes-visual";
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const scale = Math.min(width / classic.width, height / (classic.height + helpHeight()));
    let content = viewport.content;
    fittedScale = 1;
    if (scale > 1) {
      // Rounded up, so that the page is never narrower than the window needs.
      const pageWidth = Math.ceil(width / scale);
      content = `width=${pageWidth}, interactive-widget=resizes-visual`;
      fittedScale = width / pageWidth;
    }
    viewport.content = content;
    if (content !== fitted) {
      fitted = content;
      tellQt();
    }
  }

  function helpHeight() {
    return help.hidden ? 0 : help.getBoundingClientRect().height;
  }

  // Qt follows the window's resize events; the help row coming or going is
  // none, so it is told.
  function tellQt() {
    if (renvik && renvik.qtResizeAllScreens) renvik.qtResizeAllScreens(null);
  }

  // Fitted again when the screen turns or changes, and only then: a pinch
  // zoom resizes the window too, in some browsers, and the user's zoom must
  // stay. (A desktop's window resized needs nothing: its browser has no
  // viewport to set, and Qt follows the page.) The on-screen keyboard resizes
  // only the visual viewport.
  function screenShape() {
    const turn = window.screen.orientation ? window.screen.orientation.type : window.orientation;
    return `${window.screen.width}x${window.screen.height} ${turn}`;
  }
  window.addEventListener("resize", () => {
    if (screenShape() !== fittedFor) fit();
  });

  // -- touch ---------------------------------------------------------------
  // A person with only a touch screen has no F keys. The row is the page's,
  // outside the classic window's fixed layout, and shown only where the main
  // pointer is a finger.
  const touch = window.matchMedia("(pointer: coarse)");
  function showHelp() {
    help.hidden = !touch.matches || !renvik;
    fit();
    tellQt();
  }
  touch.addEventListener("change", showHelp);
  help.addEventListener("click", (event) => {
    const button = event.target.closest("button[data-key]");
    if (button && renvik) renvik.renvikPressHelpKey(Number(button.dataset.key));
  });

  // Qt's windows are drawn in place, and nothing of theirs scrolls: but a
  // long text pasted where the browser put it scrolled an element of Qt's
  // sideways, and the window with it, out of the page where no pointer could
  // reach it. Such a scroll is undone at once.
  function unscroll(event) {
    const element = event.target;
    if (!(element instanceof Element) || element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement) {
      return;
    }
    if (element.scrollLeft !== 0 || element.scrollTop !== 0) {
      element.scrollLeft = 0;
      element.scrollTop = 0;
    }
  }
  screen.addEventListener("scroll", unscroll, true);

  // Qt lets no touch gesture through its windows, so a zoomed page could not
  // be panned over them; its screen is in a shadow root, out of page.css's
  // reach, and gets window.css of its own.
  new MutationObserver(() => {
    const root = document.getElementById("qt-shadow-container")?.shadowRoot;
    if (root && !root.querySelector("link[data-renvik]")) {
      const link = document.createElement("link");
      link.rel = "stylesheet";
      link.href = "window.css" + buildQuery;
      link.dataset.renvik = "";
      root.append(link);
      root.addEventListener("scroll", unscroll, true);
      markZoom();
    }
  }).observe(screen, { childList: true, subtree: true });

  // The browser cancels a finger's touch once it becomes a pan or a zoom. Qt
  // 6.8 then keeps that finger down for good, and no later tap clicked
  // anything; it is told instead that the finger lifted outside every
  // control, which ends the touch and clicks nothing.
  window.addEventListener(
    "pointercancel",
    (event) => {
      if (!event.isTrusted || !event.composedPath().includes(screen)) return;
      event.stopImmediatePropagation();
      event.composedPath()[0].dispatchEvent(
        new PointerEvent("pointerup", {
          pointerId: event.pointerId,
          pointerType: event.pointerType,
          isPrimary: event.isPrimary,
          clientX: -10000,
          clientY: -10000,
          bubbles: true,
          composed: true,
        }),
      );
    },
    true,
  );

  // Zoomed in beyond the fit, one finger pans the page over the window too.
  function markZoom() {
    const host = document.getElementById("qt-shadow-container");
    if (host && window.visualViewport) {
      host.classList.toggle("zoomed", window.visualViewport.scale > fittedScale * 1.01);
    }
  }
  if (window.visualViewport) window.visualViewport.addEventListener("resize", markZoom);

  // Qt moves the browser's focus on every tap, between its windows and the
  // hidden input that takes the typing, which sits at the page's top-left
  // corner until Qt moves it to the caret. The browser would scroll each into
  // view, throwing a zoomed page away from the finger in mid-tap, so focus
  // never scrolls; the page keeps the caret in view itself instead.
  const focus = HTMLElement.prototype.focus;
  HTMLElement.prototype.focus = function (options) {
    focus.call(this, { ...options, preventScroll: true });
  };

  // Qt's hidden input lies over the caret of the box being typed into. When
  // the on-screen keyboard opens (or the page is zoomed) and covers it, the
  // view moves just enough to show it again.
  function isQtInput(element) {
    return element instanceof HTMLInputElement && element.parentNode === document.body;
  }
  function keepCaretInView() {
    const input = document.activeElement;
    if (!isQtInput(input)) return;
    const caret = input.getBoundingClientRect();
    const view = window.visualViewport;
    const line = 24;
    if (
      caret.left < view.offsetLeft ||
      caret.top < view.offsetTop ||
      caret.left > view.offsetLeft + view.width - line ||
      caret.top + line > view.offsetTop + view.height
    ) {
      input.scrollIntoView({ block: "center", inline: "nearest" });
    }
  }
  if (window.visualViewport) window.visualViewport.addEventListener("resize", keepCaretInView);

  // -- a Mac's keys ----------------------------------------------------------
  // Option with C or X types a character on a Mac (ç, ≈), which would reach
  // the box. Renvik's Alt+C and Alt+X are matched by the key's place instead
  // (its code), and given to Qt as those letters with Alt. Every other Option
  // key types as before.
  if (/^Mac/.test(navigator.platform)) {
    const letters = { KeyC: "c", KeyX: "x" };
    const toRenvik = (event) => {
      const letter = letters[event.code];
      if (!event.isTrusted || !letter || !event.altKey || event.ctrlKey || event.metaKey) return;
      const target = event.composedPath()[0];
      if (!(isQtInput(target) || event.composedPath().includes(screen))) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      target.dispatchEvent(
        new KeyboardEvent(event.type, {
          key: event.shiftKey ? letter.toUpperCase() : letter,
          code: event.code,
          altKey: true,
          shiftKey: event.shiftKey,
          repeat: event.repeat,
          bubbles: true,
          cancelable: true,
          composed: true,
        }),
      );
    };
    window.addEventListener("keydown", toRenvik, true);
    window.addEventListener("keyup", toRenvik, true);
  }

  fit();

  return {
    started(instance) {
      renvik = instance;
      showHelp();
    },
    ended() {
      renvik = null;
      showHelp();
    },
  };
})();
