#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs the demo host on a demo workspace.
# Without arguments it installs the free app 1001 of the demo catalogue from the local store.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ $# -eq 0 ]; then
  set -- add 1001
fi
# The library looks for the extractor under CommonProgramFiles; the build put it in common/.
export CommonProgramFiles="${CommonProgramFiles:-$PWD/build/release/common}"
exec build/release/apps/demohost/orba-host --demo "$@"
