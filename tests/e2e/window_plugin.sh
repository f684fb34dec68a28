#!/usr/bin/env bash
# SDL is loaded with the window's plugin, only when a window opens: headless runs and exports start
# without it, and a window that cannot have it says why and ends with status 1, without a crash.
source "$2/lib.bash" "$1"
plugin="$(dirname "$BIN")/veldranox-window.so"
mkdir broken && : > broken/libSDL2-2.0.so.0
runs() {  # command...: its status in $s, its messages in err.txt
  set +e
  "$@" > out.txt 2> err.txt
  s=$?
  set -e
}

# With an SDL that cannot be loaded first in the search path, a run and an export go on as ever.
export LD_LIBRARY_PATH="$work/broken"
run_keys 'e 50{Enter}100{Enter}II25{Enter}X-30{Enter}{F8}L0.05{Enter}S{Ctrl-S}3{Enter}'
[[ $status -eq 0 ]] || fail "a headless run with a broken SDL: status $status: $(cat err.txt)"
runs "$BIN" --export band.csv --design 3.vdx --points 11
[[ $s -eq 0 && -s band.csv ]] || fail "an export with a broken SDL: status $s: $(cat err.txt)"

if [[ -f "$plugin" ]]; then
  # The program alone, without its plugin.
  mkdir alone && cp "$BIN" alone/veldranox
  runs alone/veldranox
  [[ $s -eq 1 ]] || fail "a window without the plugin: status $s"
  [[ "$(cat err.txt)" == "veldranox: cannot open the window: no veldranox-window.so beside the program or in its installed tree" ]] ||
    fail "a window without the plugin: $(cat err.txt)"

  # The plugin beside it, but SDL cannot be loaded: the loader's reason names the library.
  cp "$plugin" alone/
  runs alone/veldranox
  [[ $s -eq 1 ]] || fail "a window with a broken SDL: status $s"
  [[ "$(cat err.txt)" == "veldranox: cannot open the window: cannot load $(realpath alone)/veldranox-window.so: "*libSDL2-2.0.so.0* ]] ||
    fail "a window with a broken SDL: $(cat err.txt)"
fi
finish
