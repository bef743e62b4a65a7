# Shared by the scripts and the end-to-end tests that need a screen: a
# private Xvfb, a window manager on it, and where the program's windows
# are. Source it; do not run it. Needs Xvfb, and xdotool, xwininfo and xprop
# for the window functions.

# xvfb_start [WIDTHxHEIGHT]: a private X server (1024x768 unless told) on a
# display nobody else uses; exports DISPLAY, sets xvfb_pid. False when it
# does not start within 10 s. The caller ends it (xvfb_stop, or its own trap).
xvfb_start() {
  local display_file i
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for i in $(seq 100); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$display_file" ]; then
    rm -f "$display_file"
    return 1
  fi
  export DISPLAY=":$(head -n1 "$display_file")"
  rm -f "$display_file"
}

# xvfb_stop: ends the server and waits for it: one still shutting down when
# the next starts can leave that one a display it cannot fully use.
xvfb_stop() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# wm_start: openbox on the display, once it has finished starting (10 s at
# most); sets wm_pid. Openbox names itself on the root window early in its
# start, before it reads its theme and answers clients: a window made in
# between waits for answers it only gets later. Its --startup command runs
# once it is ready, so that is what is waited for.
wm_running() { xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
#
# It runs with a home of its own beside the display (openbox keeps a log and
# its settings there): never the user's.
wm_start() {
  local i ready home
  ready=$(mktemp -u)
  home="${TMPDIR:-/tmp}/velthane-wm-home-$(id -u)"
  mkdir -p "$home"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    openbox --sm-disable --startup "touch '$ready'" >/dev/null 2>&1 &
  wm_pid=$!
  for i in $(seq 100); do
    if [ -e "$ready" ] && wm_running; then
      rm -f "$ready"
      return 0
    fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$ready"
  return 1
}

# program_windows: the ids of the program's visible windows (the main window
# and its dialogs share the title).
program_windows() { xdotool search --onlyvisible --name '^Velthane by Talvor$' 2>/dev/null; }

# geometry ID: "x,y WIDTHxHEIGHT" of a window as the X server has it, or
# nothing while it is not viewable.
geometry() {
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF}
         /Map State: IsViewable/ {v=1} END {if (v) print x "," y " " w "x" h}'
}

# frame_of ID: the window manager's frame around a client, the client's
# ancestor just below the root (the client itself where nothing frames it).
frame_of() {
  local id=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ {print $4}') && [ "$parent" != "$root" ]; do
    id=$parent
  done
  echo "$id"
}

# windows_box [MARGIN]: "WIDTHxHEIGHT+X+Y" of the smallest box that holds
# every visible window of the program, frames included, and MARGIN pixels
# (16 unless told) around them, kept on the screen: what a screenshot of
# them crops to, whatever their size.
windows_box() {
  local margin=${1:-16} id place size screen
  screen=$(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
  for id in $(program_windows); do
    read -r place size <<<"$(geometry "$(frame_of "$id")")"
    [ -n "$size" ] && echo "${place/,/ } ${size/x/ }"
  done | awk -v m="$margin" -v screen="$screen" '
    BEGIN { split(screen, s, "x") }
    { if (n++ == 0 || $1 < x0) x0 = $1; if (n == 1 || $2 < y0) y0 = $2
      if (n == 1 || $1 + $3 > x1) x1 = $1 + $3; if (n == 1 || $2 + $4 > y1) y1 = $2 + $4 }
    END {
      if (!n) exit 1
      x0 -= m; y0 -= m; x1 += m; y1 += m
      if (x0 < 0) x0 = 0; if (y0 < 0) y0 = 0; if (x1 > s[1]) x1 = s[1]; if (y1 > s[2]) y1 = s[2]
      print (x1 - x0) "x" (y1 - y0) "+" x0 "+" y0
    }'
}
