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
    ended.hidden = true;
    loading.hidden = false;
    screen.replaceChildren();
    screen.hidden = false;
    // eslint-disable-next-line no-undef -- defined by qtloader.js
    qtLoad({
      qt: {
        // eslint-disable-next-line no-undef -- defined by renvik.js
        entryFunction: window.renvik_entry,
        containerElements: [screen],
        onLoaded: () => {
          loading.hidden = true;
        },
        // A page cannot close its tab: after Exit or the close box it says
        // that Renvik has ended, and can start it again.
        onExit: () => {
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

  document.getElementById("restart").addEventListener("click", start);
  start();

  // Offline once loaded; a service worker needs HTTPS, or localhost.
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
  }
})();
