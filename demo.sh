#!/usr/bin/env bash
# Installs what is missing, builds the release build and runs the demo host on a demo workspace.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/apps/host/orba-host --demo "$@"
