#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install` does for a
# user, and checks what the desktop gets: the program, and a desktop entry,
# metainfo and icon that all carry the one id and pass the desktop's own
# validators.
#   install_test.sh <build dir> <app id>
set -euo pipefail
build=$1
id=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$root/usr" >/dev/null
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
icon=$root/usr/share/icons/hicolor/scalable/apps/$id.svg
for file in "$root/usr/bin/renvik" "$desktop" "$metainfo" "$icon"; do
  [ -f "$file" ] || fail "not installed: ${file#"$root"}"
done
[ -x "$root/usr/bin/renvik" ] || fail "the program is not executable"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects ${desktop#"$root"}"
echo "desktop-file-validate: ${desktop#"$root"} passes"
# Without a packager's home page the metainfo names none, as it should
# (cmake/packager_options.cmake). AppStream 1.0 and later warn about that
# (url-homepage-missing); older versions know no such tag and refuse to
# override it.
validate=(appstreamcli validate --no-net --pedantic --explain)
if ! grep -q '<url type="homepage">' "$metainfo"; then
  if "${validate[@]}" --override=url-homepage-missing=info "$metainfo" >"$root/validate.log" 2>&1 ||
    ! grep -q "not recognized" "$root/validate.log"; then
    validate+=(--override=url-homepage-missing=info)
  fi
fi
"${validate[@]}" "$metainfo" || fail "appstreamcli rejects ${metainfo#"$root"}"

# The entry, the metainfo and the icon name each other by the id.
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's Icon is not $id"
grep -qx "Exec=renvik" "$desktop" || fail "the desktop entry does not start renvik"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -q '<svg' "$icon" || fail "the icon is not an SVG"
# Docks match the window to the entry by its class (tests/x11/wm_class_test.sh
# checks the real window's).
grep -qx "StartupWMClass=Renvik" "$desktop" || fail "the desktop entry names no StartupWMClass=Renvik"

# Menus file an entry under each main category it names: Utility alone
# puts Renvik under Utilities, and nowhere else.
main_categories="AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility"
categories=$(sed -n 's/^Categories=//p' "$desktop")
listed=()
IFS=';' read -ra named <<<"$categories"
for category in "${named[@]}"; do
  case " $main_categories " in *" $category "*) listed+=("$category") ;; esac
done
[ "${listed[*]:-}" = Utility ] ||
  fail "the desktop entry's main categories are '${listed[*]:-}' (Categories=$categories), not Utility alone"

# With no address set for packagers, nothing installed names a made-up one.
bash "$(dirname "$0")/no_placeholders.sh" "$root" "the installed files"
echo "installed: bin/renvik, $id.desktop, $id.metainfo.xml, $id.svg"
