#!/usr/bin/env bash
# Installs what is missing, builds a preset (default: the optimised one) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
cmake --preset "$preset" -DVORX_WERROR="${VORX_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# The window tests need a display: give them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset "$preset"
else
  ctest --preset "$preset"
fi
