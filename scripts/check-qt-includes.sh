#!/bin/sh
# Fails when C++ code outside the window includes Qt: a Qt header, or one of the window's own
# headers (they include Qt). The core, the CLI, the simulator and their tests build without Qt.
# Allowed: src/window/, the window's tests (tests/window/) and the icon renderer that draws the
# window's artwork (packaging/render-icons.cpp).
set -e
cd "$(dirname "$0")/.."
QT_INCLUDE='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Qt[A-Za-z]*/[^>"]*|Q[A-Za-z0-9_]*(\.h)?|window/[^>"]*)[>"]'
found=$(git ls-files '*.cpp' '*.cc' '*.h' '*.hpp' |
  grep -v -e '^src/window/' -e '^tests/window/' -e '^packaging/render-icons\.cpp$' |
  tr '\n' '\0' | xargs -0 -r grep -n -E "$QT_INCLUDE" || true)
if [ -n "$found" ]; then
  echo "$found" >&2
  echo "Qt outside the window: only src/window/ includes Qt or the window's headers" >&2
  exit 1
fi
