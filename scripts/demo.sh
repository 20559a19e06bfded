#!/bin/sh
# The demo: starts the site simulator with the bundled scenario, searches for a title on the
# three sites with orvane-cli, downloads every subtitle of the first movie into a fresh folder,
# and stops the simulator. With a display it then opens the window against the same simulator.
set -e
BUILD=${1:-build}
BIN="$BUILD/bin"
SCENARIO=tools/sitesim/demo
TITLE=${DEMO_TITLE:-Matrix}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvane-demo.XXXXXX")

"$BIN/sitesim" --quiet "$SCENARIO" > "$WORK/sitesim.out" &
SIM=$!
trap 'kill $SIM 2>/dev/null; wait $SIM 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 1 100); do
  grep -q "listening on" "$WORK/sitesim.out" 2>/dev/null && break
  sleep 0.05
done
PORT=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$WORK/sitesim.out")
[ -n "$PORT" ] || { echo "the simulator did not start" >&2; exit 1; }
export http_proxy="http://127.0.0.1:$PORT"
unset no_proxy NO_PROXY
echo "== site simulator on 127.0.0.1:$PORT (http_proxy=$http_proxy)"

if [ ! -x "$BIN/orvane-cli" ]; then
  echo "== orvane-cli is not built yet; one exchange through the simulator instead:"
  curl -s -x "$http_proxy" "http://www.podnapisi.test/ppodnapisi/search?sK=Matrix" | head -c 400
  echo
  exit 0
fi

echo "== orvane-cli search \"$TITLE\""
"$BIN/orvane-cli" search "$TITLE"
echo
echo "== orvane-cli download --all \"$TITLE\" --dir $WORK/subtitles"
mkdir -p "$WORK/subtitles"
"$BIN/orvane-cli" download --all --dir "$WORK/subtitles" "$TITLE"
echo
echo "== saved files"
ls -l "$WORK/subtitles"

if [ -x "$BIN/orvane" ] && { [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; }; then
  echo "== opening the window (close it to end the demo)"
  "$BIN/orvane" || true
fi
