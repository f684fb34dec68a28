#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a user gets there: the programs, the chart
# picture found from the installed tree, the font licence, the desktop entry, the icons and the
# manual pages.
#   installed_tree.sh CMAKE BUILD_DIR PROJECT_VERSION
set -euo pipefail
cmake_command="$1"
build="$(realpath "$2")"
version="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
"$cmake_command" --install "$build" --prefix "$root" > "$work/install.log"

for tool in veldranox print2png; do
  [[ -x "$root/bin/$tool" ]] || fail "bin/$tool is not installed"
done
cmp -s "$build/vdx.pic" "$root/share/veldranox/vdx.pic" || fail "share/veldranox/vdx.pic is not the built picture"
# The glyphs come from the Terminus font: its notice and the whole SIL OFL 1.1 travel with the program.
copyright="$root/share/doc/veldranox/copyright"
for text in "Copyright (c) 2010 Dimitar Toshkov Zhekov" "SIL OPEN FONT LICENSE Version 1.1" \
  "must be distributed entirely under this license" "OTHER DEALINGS IN THE FONT SOFTWARE."; do
  grep -qF "$text" "$copyright" 2>/dev/null || fail "share/doc/veldranox/copyright lacks the font licence ($text)"
done

# The window plugin is installed where the installed program looks for it: without a display the
# program gets as far as asking SDL for one. (A build without the window has no plugin.)
if grep -qx 'VDX_BUILD_WINDOW:BOOL=ON' "$build/CMakeCache.txt"; then
  plugins="$(find "$root" -name veldranox-window.so)"
  [[ "$plugins" == "$root"/lib*/veldranox/veldranox-window.so ]] || fail "the window plugin is not installed as lib/veldranox/veldranox-window.so: ${plugins:-none}"
  [[ "$(stat -c %a "$plugins" 2>/dev/null)" == 644 ]] || fail "the window plugin is not rw-r--r--"
  message="$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$root/bin/veldranox" 2>&1 >/dev/null)" || true
  [[ "$message" == "veldranox: cannot open the window: no video system: "* ]] ||
    fail "the installed program did not reach SDL through its plugin: $message"
fi

# One version everywhere: the program, the manual page and the project.
[[ "$("$root/bin/veldranox" --version)" == "veldranox $version" ]] ||
  fail "--version says '$("$root/bin/veldranox" --version)', the project is $version"

# The picture is found in the installed tree when the current folder has none: the grids drawn then
# are those of a copy in the folder. A copy in the folder that is refused is named on standard error
# and the installed one is drawn instead.
mkdir "$work/run" && cd "$work/run"
printf 'e 50{Enter}100{Enter}' > keys.txt
# Each run a first start (the language question answered by "e"), never in the real home.
shot() {
  XDG_CONFIG_HOME="$(mktemp -d "$work/config.XXXXXX")" \
    "$root/bin/veldranox" --headless --keys keys.txt --screenshot "$1" > /dev/null 2> "${1%.png}.err"
}
shot installed.png
cp "$build/vdx.pic" vdx.pic && shot here.png
: > vdx.pic && shot refused.png
rm vdx.pic
cmp -s installed.png here.png || fail "the installed program did not draw the grids of the installed picture"
cmp -s installed.png refused.png || fail "a refused picture in the folder did not give way to the installed one"
grep -qx "veldranox: vdx.pic: shorter than the 7 bytes of its header" refused.err ||
  fail "the refused picture is not named: $(cat refused.err)"
[[ ! -s installed.err ]] || fail "a run with a usable picture reported: $(cat installed.err)"
# Without the installed copy nothing is found, unless a tree is installed at the configured place; a
# refused copy in the folder then leaves the grids empty, as no picture at all does.
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/share/veldranox/vdx.pic"
if [[ ! -e "$configured" ]]; then
  mv "$root/share/veldranox/vdx.pic" "$work/away.pic"
  shot missing.png
  : > vdx.pic && shot alone.png
  rm vdx.pic
  ! cmp -s installed.png missing.png || fail "the grids look the same without a usable picture"
  cmp -s missing.png alone.png || fail "a refused picture drew grids"
  mv "$work/away.pic" "$root/share/veldranox/vdx.pic"
fi

# The desktop entry: valid, in the menu's science and electronics sections, run in the home folder.
entry="$root/share/applications/veldranox.desktop"
if [[ -f "$entry" ]]; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
  for line in 'Categories=Science;Electronics;' 'Terminal=false' 'Icon=veldranox' \
              'Exec=sh -c "cd ~ && exec veldranox \\"\\$@\\"" veldranox %f' 'MimeType=application/x-veldranox-design;'; do
    grep -qxF -- "$line" "$entry" || fail "the desktop entry has no line $line"
  done
  # The command as the launcher runs it (the entry's quoting undone), from another folder.
  mkdir -p "$work/home" && cd /
  printf 'e 50{Enter}100{Enter}{Ctrl-S}7{Enter}' > "$work/home/keys.txt"
  XDG_CONFIG_HOME= HOME="$work/home" PATH="$root/bin:$PATH" sh -c "cd ~ && exec veldranox --headless --keys keys.txt" > /dev/null ||
    fail "the desktop entry's command failed"
  [[ -f "$work/home/7.vdx" ]] || fail "the desktop entry's command did not save in the home folder"
  # A design given to it (%f, the path a file manager passes) is opened: Z0 as a loaded design shows it.
  printf ' {text opened.txt}' > "$work/home/open.txt"
  XDG_CONFIG_HOME= HOME="$work/home" PATH="$root/bin:$PATH" \
    sh -c 'cd ~ && exec veldranox "$@"' veldranox "$work/home/7.vdx" --headless --keys open.txt > /dev/null ||
    fail "the desktop entry's command did not open a design"
  grep -q "50.0000 Ohm" "$work/home/opened.txt" 2> /dev/null || fail "the design given to the entry is not shown"
  cd "$work/run"
else
  fail "share/applications/veldranox.desktop is not installed"
fi

# The MIME type of design files: valid shared-mime-info XML where the database looks for it, and a
# database built from the tree alone names it for *.vdx (with xdg-mime, where there is one, too).
mime="$root/share/mime/packages/veldranox.xml"
if [[ -f "$mime" ]]; then
  xmllint --noout "$mime" || fail "$mime is not well-formed XML"
  grep -q 'type="application/x-veldranox-design"' "$mime" || fail "$mime does not name application/x-veldranox-design"
  if command -v update-mime-database > /dev/null; then
    mkdir -p "$work/data/mime/packages"
    cp "$mime" "$work/data/mime/packages/"
    update-mime-database "$work/data/mime" > /dev/null 2>&1 || fail "update-mime-database refuses $mime"
    grep -qxF 'application/x-veldranox-design:*.vdx' "$work/data/mime/globs" ||
      fail "the MIME database built from the tree has no *.vdx glob"
    # xdg-mime outside a desktop asks mimetype (libfile-mimeinfo-perl), which reads that database;
    # without it xdg-mime falls back to file(1), which knows no types of packages.
    if command -v xdg-mime > /dev/null && command -v mimetype > /dev/null; then
      printf 'K.ORDANIX\r\n' > "$work/data/probe.vdx"
      type="$(XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/data" xdg-mime query filetype "$work/data/probe.vdx" 2> /dev/null || true)"
      [[ "$type" == application/x-veldranox-design ]] || fail "xdg-mime names '$type' for a design in a fresh root"
    else
      echo "note: no xdg-mime with mimetype here (xdg-utils, libfile-mimeinfo-perl); the database itself was checked"
    fi
  else
    echo "note: no update-mime-database here; the XML alone was checked"
  fi
else
  fail "share/mime/packages/veldranox.xml is not installed"
fi

# Icons: RGBA PNGs of the size their folder names.
for size in 48 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/veldranox.png"
  if [[ ! -f "$icon" ]]; then fail "no ${size} px icon"; continue; fi
  header="$(head -c 26 "$icon" | od -An -tx1 | tr -d ' \n')"
  [[ "${header:0:16}" == "89504e470d0a1a0a" ]] || fail "$icon is no PNG"
  [[ "${header:32:16}" == "$(printf '%08x%08x' "$size" "$size")" ]] || fail "$icon is not $size x $size"
  [[ "${header:50:2}" == "06" ]] || fail "$icon has no alpha channel"
done

# Manual pages render without a warning, name the version, and describe every option --help lists.
for page in veldranox print2png; do
  file="$root/share/man/man1/$page.1.gz"
  if [[ ! -f "$file" ]]; then fail "no manual page $page.1.gz"; continue; fi
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 > "$work/$page.txt")"
  [[ -z "$warnings" ]] || fail "$page.1 renders with warnings: $warnings"
  grep -q "veldranox $version" "$work/$page.txt" || fail "$page.1 does not name version $version"
done
for option in $("$root/bin/veldranox" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" "$work/veldranox.txt" || fail "the manual page does not describe $option"
done
"$root/bin/print2png" --help > /dev/null || fail "print2png --help failed"

if [[ $failures -ne 0 ]]; then echo "$failures failure(s)"; exit 1; fi
echo "all passed"
