#!/usr/bin/env python3
"""Measures the browser build as a visitor meets it: what the page downloads,
compressed as served, and the time from navigation to the window's first
paint, in headless Chromium with a fresh profile each time, from 127.0.0.1.
With --shots, also takes the window at device scale 1 and 2. With
--against (as often as wanted), loads other builds' sites in turn with this
one, run for run, so that all meet the same load on the machine.

  web_performance.py [--runs N] [--shots DIR] [--against OTHER_SITE]... SITE

Prints one line per run and the medians; run through
`bash tools/web.sh perf` (and `shots`), which runs it where the build is.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

# The browser tests' driver of the page and its server.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402 (after the path)

# Polls each frame for the window's canvas to hold a painted pixel, from the
# moment the document starts.
FIRST_PAINT = """
(() => {
  function poll() {
    const root = document.getElementById('qt-shadow-container')?.shadowRoot;
    const canvas = root?.querySelector('.qt-window canvas');
    if (canvas && canvas.width > 0 && canvas.closest('.qt-window').style.display !== 'none') {
      const pixel = canvas.getContext('2d').getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
      if (pixel[3] > 0) { window.renvikFirstPaint = performance.now(); return; }
    }
    requestAnimationFrame(poll);
  }
  requestAnimationFrame(poll);
})();
"""


def one_run(site, shots=None, scale=None):
    work = tempfile.mkdtemp(prefix="renvik-perf-")
    server = browsers.Server(site, work)
    page = None
    try:
        page = browsers.Chromium(work)
        if scale:
            page.send("Emulation.setDeviceMetricsOverride",
                      {"width": 800, "height": 600, "deviceScaleFactor": scale, "mobile": False})
        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_PAINT})
        page.navigate(server.url)
        painted = browsers.wait_for("the first paint", lambda: page.evaluate("window.renvikFirstPaint"), 30)
        browsers.wait_started(page)
        if shots:
            # Once the browser has drawn two frames more: what the program
            # painted last is on the screen.
            page.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
            page.screenshot(os.path.join(shots, f"web-scale{scale}.png"))
        with open(server.log) as f:
            sent = [line.split() for line in f]
        return painted, sum(int(s[1]) for s in sent), sent
    finally:
        if page is not None:
            page.end()
        server.stop()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--shots")
    parser.add_argument("--against", action="append", default=[])
    parser.add_argument("site")
    args = parser.parse_args()
    sites = [args.site] + args.against
    paints = {site: [] for site in sites}
    sizes = {site: [] for site in sites}
    sent = {}
    for run in range(args.runs):
        for site in sites:
            painted, size, sent[site] = one_run(site)
            paints[site].append(painted)
            sizes[site].append(size)
            print(f"run {run + 1}, {site}: first paint {painted:.0f} ms, {size} bytes in {len(sent[site])} requests,"
                  f" load {os.getloadavg()[0]:.1f}")
    for site in sites:
        print(site)
        for path, size, encoding in sent[site]:
            print(f"  {path:24} {int(size):9} bytes ({encoding})")
        p, s = paints[site], sizes[site]
        print(f"  first paint: median {statistics.median(p):.0f} ms (min {min(p):.0f}, max {max(p):.0f})")
        print(f"  download: {statistics.median(s)} bytes ({statistics.median(s) / 1e6:.2f} MB) as served")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
        for scale in (1, 2):
            one_run(args.site, args.shots, scale)
        print(f"screenshots in {args.shots}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
