#!/usr/bin/env bash
# The Linux window under Wayland: a headless Weston of its own (no screen
# needed), the window shown there through Qt's Wayland plugin, drawn whole
# at its size, and ended by "Salir" and by its close box. A compositor gives
# no keyboard focus to a window that nobody clicked and places windows
# itself, so only what does not need either is asked. Without weston or the
# plugin (qt6-wayland) the test reports itself skipped (77).
# usage: window_wayland.sh GUI_TESTS
set -euo pipefail
tests=$1
command -v weston >/dev/null 2>&1 || { echo "skipped: weston is not installed"; exit 77; }
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || { echo "skipped: qt6-wayland is not installed"; exit 77; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && { kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; }
  rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$runtime
socket=velthane-test
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.1; done
[ -S "$runtime/$socket" ] || { echo "FAIL: weston did not start: $(cat "$runtime/weston.log")" >&2; exit 1; }

# In the sanitized build: whole stacks for what leaks, so that a leak inside
# Mesa, reached through libraries built without frame pointers, is known
# as Mesa's (tests/lsan.supp).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" "$tests" \
  --gtest_filter='MainWindow.IsDrawnForTheScreensScale:MainWindow.HintFitsItsStripWhole:MainWindow.SalirEndsTheEventLoop:MainWindow.ClosingTheWindowEndsTheEventLoop'
