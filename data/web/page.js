// Starts Renvik in the page, keeps the keys it uses from the browser, says
// when it has ended, and caches the site for use offline.
"use strict";

(function () {
  const screen = document.getElementById("screen");
  const loading = document.getElementById("loading");
  const ended = document.getElementById("ended");

  // F1, F2 and F12 belong to Renvik while it has the focus: without this the
  // browser opens its help in a new tab on F1. Qt still gets the keys, as it
  // listens on its own elements after this capturing listener has run.
  const renvikKeys = new Set(["F1", "F2", "F12"]);
  window.addEventListener(
    "keydown",
    (event) => {
      if (renvikKeys.has(event.key) && screen.contains(document.activeElement)) {
        event.preventDefault();
      }
    },
    true,
  );

  function start() {
    // eslint-disable-next-line no-undef -- defined by qtloader.js
    qtLoad({
      qt: {
        // Qt's loader instantiates this module and then asks for no wasm
        // itself; a page starts Renvik once, a restart being a reload.
        module: window.renvikProgress.compile(),
        // eslint-disable-next-line no-undef -- defined by renvik.js
        entryFunction: window.renvik_entry,
        containerElements: [screen],
        onLoaded: () => {
          loading.hidden = true;
          keepForOffline();
        },
        // A page cannot close its tab: after Exit or the close box it says
        // that Renvik has ended, and can start it again.
        onExit: () => {
          // Qt leaves the input it types through in the body, named after
          // the last box, where a screen reader would still find it.
          for (const input of document.body.querySelectorAll(":scope > input")) {
            input.remove();
          }
          screen.hidden = true;
          loading.hidden = true;
          window.renvikScreen.ended();
          ended.hidden = false;
          document.getElementById("restart").focus();
        },
      },
    })
      .then((instance) => window.renvikScreen.started(instance))
      .catch((error) => {
        loading.textContent = "Renvik could not start: " + error;
        console.error(error);
      });
  }

  // A press on a part of a window that takes no focus (a window behind a
  // box, a title bar) leaves the keyboard on the page's body, where Enter no
  // longer reaches Renvik: the focus goes back to where Renvik last had it,
  // in its windows or in the input it types through (a child of the body),
  // before a key can come.
  let renvikFocus = null;
  document.addEventListener("focusin", (event) => {
    if (screen.contains(event.target) || event.target instanceof HTMLInputElement) {
      renvikFocus = event.composedPath()[0];
    }
  });
  screen.addEventListener(
    "mouseup",
    () => {
      if (document.activeElement === document.body && renvikFocus?.isConnected) {
        renvikFocus.focus({ preventScroll: true });
      }
    },
    true,
  );

  // Each start is a fresh page (from the service worker's cache when
  // offline): an ended program leaves its memory, listeners and elements in
  // the page it ran in. One start however often the button is pressed.
  const restart = document.getElementById("restart");
  restart.addEventListener("click", () => {
    restart.disabled = true;
    location.reload();
  });
  // Offline once loaded; a service worker needs HTTPS, or localhost. It is
  // registered once the program has loaded: its copy of the files then comes
  // from what the page has just downloaded, and does not compete with it.
  function keepForOffline() {
    if ("serviceWorker" in navigator && window.isSecureContext) {
      navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
    }
  }

  start();
})();
