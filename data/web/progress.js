// Shows how far the program's download has got: the page fetches renvik.wasm
// itself, counting the bytes as they arrive, and page.js hands the compiled
// module to Qt's loader, which would otherwise fetch it out of sight.
"use strict";

window.renvikProgress = (function () {
  const bar = document.getElementById("loading-bar");
  const said = document.getElementById("loading-size");
  // renvik.wasm's size as built, written into the page by the build: the
  // body arrives decoded, whatever the encoding on the wire.
  const built = Number(bar.dataset.bytes);
  // This page's build, as index.html names it in this script's address: the
  // wasm is asked for with it, so that it is this build's wasm.
  const buildQuery = new URL(document.currentScript.src).search;

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1);
  }

  function show(fraction, wire) {
    const text = megabytes(fraction * wire) + " of " + megabytes(wire) + " MB";
    bar.value = fraction;
    bar.setAttribute("aria-valuetext", text);
    said.textContent = text;
  }

  async function compile() {
    const response = await fetch("renvik.wasm" + buildQuery);
    if (!response.ok) {
      throw new Error("renvik.wasm: " + response.status + " " + response.statusText);
    }
    // What travels is the compressed length, where the server names it.
    const encoding = response.headers.get("Content-Encoding");
    const length = Number(response.headers.get("Content-Length"));
    const wire = encoding && encoding !== "identity" && length > 0 ? length : built;
    let done = 0;
    show(0, wire);
    const counted = response.body.pipeThrough(
      new TransformStream({
        transform(chunk, controller) {
          done += chunk.byteLength;
          show(Math.min(done / built, 1), wire);
          controller.enqueue(chunk);
        },
      }),
    );
    return WebAssembly.compileStreaming(
      new Response(counted, { headers: { "Content-Type": "application/wasm" } }),
    );
  }

  return {
    // The compiled module, as a promise, with the bar following its download.
    compile,
  };
})();
