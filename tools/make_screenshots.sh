#!/usr/bin/env bash
# Screenshots of the program for the software centre and the help pages:
# the built program (build/bin/Kalvend32) on a copy of the sample project,
# on a private X server (Xvfb), as a fresh user (a temporary HOME). The
# pictures go to resources/screenshots/ as small PNGs, for the help pages
# and a future web page (the AppStream entry names screenshots by URL, and
# the project has none yet).
#
#   tools/make_screenshots.sh [build folder] [output folder]
#
# Needs Xvfb, xdotool and ImageMagick (import, convert).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-resources/screenshots}
program=$build/bin/Kalvend32
[ -x "$program" ] || { echo "no $program: build it first (scripts/build Kalvend32)"; exit 1; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/home" "$work/run" "$out"
chmod 700 "$work/run"
cp "$build/bin/samples/Minta.kxp" "$work/Minta.kxp"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb LANG=hu_HU.UTF-8 \
  "$program" /N "$work/Minta.kxp" >"$work/program.log" 2>&1 &
app=$!

# The main window carries the project's name once the project is open.
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name 'Minta' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$app" 2>/dev/null || { cat "$work/program.log"; echo "the program ended"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { cat "$work/program.log"; echo "no main window"; exit 1; }
xdotool windowsize "$window" 1200 760 windowmove "$window" 0 0
sleep 1

shot() { # name: the whole screen, made small
  import -window root "$work/$1.png"
  convert "$work/$1.png" -crop 1200x760+0+0 +repage -resize 900x -colors 128 -strip "PNG8:$out/$1.png"
  echo "$out/$1.png"
}
# A click at a place of the 1200 x 760 main window (toolbar buttons, tree
# groups), then time for the window to draw.
click() { xdotool mousemove "$1" "$2" click 1; sleep 1.5; }

click 273 37   # the buildings list
click 85 105   # the sample house's group
shot buildings
click 133 37   # the materials list
click 64 393   # the masonry group
shot materials
