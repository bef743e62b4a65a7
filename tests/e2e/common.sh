# Shared by the end-to-end scripts: a scratch folder $work with the fixture
# as Morrowind.ini (in $work/$game_below when the script sets that), a
# private Xvfb in DISPLAY, and clean-up of both and of the program under test
# ($app_pid) on exit. Source it with the fixture's path in $fixture. Without
# Xvfb or xdotool (a desktop without them, say) the test reports itself
# skipped: CTest takes status 77 as "skipped".

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x11.sh"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
game="$work${game_below:+/$game_below}"
xvfb_pid=""
wm_pid=""
app_pid=""
on_exit=""  # more for cleanup() to do: a script's own command
# Each is ended and waited for: an X server still shutting down when the
# next test's starts can leave that one a display it cannot fully use.
cleanup() {
  [ -n "$on_exit" ] && eval "$on_exit"
  local pid
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits for a command to succeed: up to 30 s, or $E2E_WAIT_SECONDS for a
# program that starts slowly (32-bit Wine under emulation).
wait_for() {
  for _ in $(seq $((${E2E_WAIT_SECONDS:-30} * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

count_is() { [ "$(program_windows | wc -l)" -eq "$1" ]; }

# The program must end by itself within 30 s (or $E2E_WAIT_SECONDS), with
# status 0. (A sanitized build checks for leaks as it ends: on a busy
# machine that alone has taken over 10 s.)
expect_clean_exit() {
  for _ in $(seq $((${E2E_WAIT_SECONDS:-30} * 10))); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "Salir did not end the program"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" = 0 ] || fail "exit status $status: $(cat "$work/stderr")"
}

# press_traducir: Enter on the window, whose focus is on "Traducir" at start.
press_traducir() {
  wait_for count_is 1 || fail "no window: $(cat "$work/stderr")"
  xdotool windowfocus --sync "$(program_windows | head -n1)" key Return
}

# close_confirmation: Enter on the message that "Traducir" opened.
close_confirmation() {
  wait_for count_is 2 || fail "no confirmation dialog"
  xdotool key Return
  wait_for count_is 1 || fail "confirmation dialog did not close on Enter"
}

expect_translated() {
  grep -a -q $'^Level20=Nunca ser\xe1s mejor' "$game/Morrowind.ini" || fail "Morrowind.ini not translated"
  cmp -s "$fixture" "$game/Morrowind.bak" || fail "Morrowind.bak is not the original"
}

mkdir -p "$game"
cp "$fixture" "$game/Morrowind.ini"
xvfb_start || fail "Xvfb did not start"

# start_window_manager: openbox on the private Xvfb, once it is ready.
start_window_manager() { wm_start || fail "openbox did not start"; }

# form_value CONTROL KEY: a number from the window description (ui/Main.form),
# the one place that says where each control is; "MainForm" is the window.
# Plain rules, not the game's: a section line is exactly "[Name]", a key line
# "Key=Value"; a test (FormDescription.ReadsAlikeByTheScriptsPlainRules)
# holds the description to lines that both read alike.
form_value() {
  awk -F= -v section="[$1]" -v key="$2" '
    /^\[/ { inside = ($0 == section) }
    inside && $1 == key { print $2; exit }' "$(dirname "${BASH_SOURCE[0]}")/../../ui/Main.form"
}

# click_control X Y CONTROL [RISE]: a click in the middle of a control, inside
# a client area whose top left is X,Y; RISE: how far its row has moved up
# (a row above it not shown).
click_control() {
  local left top width height
  left=$(form_value "$3" Left) top=$(form_value "$3" Top)
  width=$(form_value "$3" Width) height=$(form_value "$3" Height)
  xdotool mousemove --sync $(($1 + left + width / 2)) $(($2 + top - ${4:-0} + height / 2)) click 1
}
