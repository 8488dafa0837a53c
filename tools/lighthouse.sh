#!/usr/bin/env bash
# Lighthouse's accessibility, best-practices and SEO scores of the built site,
# served from 127.0.0.1, in Debian's chromium (desktop and mobile presets).
# Lighthouse comes from npm at the version tools/lighthouse/package-lock.json
# pins, installed with npm ci into the cache; it needs nothing but Debian's
# nodejs, npm and chromium. Run by bash tools/web.sh lighthouse (in the
# Debian 13 root where the site is built).
#   bash tools/lighthouse.sh SITE_DIR [REPORT_DIR]
# Prints each score and every audit below full marks; the JSON reports stay
# in REPORT_DIR (default SITE_DIR/../lighthouse).
set -euo pipefail

main() {
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
site=$(cd "$1" && pwd)
reports=${2:-$site/../lighthouse}
cache=${RENVIK_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/renvik}
# shellcheck source=packages.sh
source "$root/tools/packages.sh"
install_missing nodejs npm chromium

# The pinned tree, made again only when the lock file changes.
npm_dir=$cache/lighthouse-npm
key=$(sha256sum "$root/tools/lighthouse/package-lock.json" | cut -c1-12)
if [ ! -f "$npm_dir/$key.complete" ]; then
  rm -rf "$npm_dir"
  mkdir -p "$npm_dir"
  cp "$root/tools/lighthouse/package.json" "$root/tools/lighthouse/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund --ignore-scripts >&2)
  touch "$npm_dir/$key.complete"
fi

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
python3 "$root/tools/web_server.py" --port 0 --port-file "$work/port" "$site" >"$work/server.log" 2>&1 &
server_pid=$!
timeout 20 bash -c "until [ -s '$work/port' ]; do sleep 0.1; done"
url="http://127.0.0.1:$(cat "$work/port")/"

mkdir -p "$reports"
chrome_flags="--headless --disable-gpu --no-first-run --host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"
[ "$(id -u)" -ne 0 ] || chrome_flags="$chrome_flags --no-sandbox"
for preset in desktop mobile; do
  preset_option=()
  [ "$preset" = mobile ] || preset_option=(--preset=desktop)
  CHROME_PATH=/usr/bin/chromium node "$npm_dir/node_modules/lighthouse/cli/index.js" "$url" \
    "${preset_option[@]}" --only-categories=accessibility,best-practices,seo \
    --chrome-flags="$chrome_flags" --output=json --output-path="$reports/$preset.json" \
    --quiet
  python3 - "$reports/$preset.json" "$preset" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
version = report["lighthouseVersion"]
scores = ", ".join(f"{c['title']} {round(c['score'] * 100)}" for c in report["categories"].values())
print(f"Lighthouse {version} ({sys.argv[2]}): {scores}")
for category in report["categories"].values():
    for ref in category["auditRefs"]:
        audit = report["audits"][ref["id"]]
        if ref["weight"] > 0 and audit["score"] is not None and audit["score"] < 1:
            print(f"  below full marks: {ref['id']}: {audit['title']}")
PY
done
}

main "$@"
