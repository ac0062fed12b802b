#!/usr/bin/env bash
# Installs what is missing, builds the release build and opens the demo host's window on a demo
# workspace. Without a display it runs the same road as a tour under Xvfb and prints where its
# screenshots are. Arguments go to "orba-host --demo" (the headless commands: add APPID,
# refresh-default, refresh-integrated; options --dir DIR and --product CODE).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
# The library looks for the extractor under CommonProgramFiles; the build put it in common/.
export CommonProgramFiles="${CommonProgramFiles:-$PWD/build/release/common}"
host=build/release/apps/demohost/orba-host
if [ $# -gt 0 ]; then
  exec "$host" --demo "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$host" --demo
fi
out="$PWD/build/release/tour"
echo "No display (DISPLAY is not set): running the tour under Xvfb instead of opening the window."
status=0
xvfb-run -a -s "-screen 0 1280x900x24" "$host" --demo tour "$out" || status=$?
echo "Screenshots of the tour: $out"
exit $status
