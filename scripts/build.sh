#!/usr/bin/env bash
# Configures and builds into $TQ_BUILD_DIR (build/, or build-san/ with TQ_SANITIZE=1).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ "${TQ_SANITIZE:-0}" = 1 ]; then
  TQ_BUILD_DIR=${TQ_BUILD_DIR:-build-san}
  san=ON
else
  TQ_BUILD_DIR=${TQ_BUILD_DIR:-build}
  san=OFF
fi
export TQ_BUILD_DIR
cmake -S . -B "$TQ_BUILD_DIR" -G Ninja -DTQ_SANITIZE=$san >/dev/null
# -l keeps parallel builds on one machine from overloading it.
cmake --build "$TQ_BUILD_DIR" -j "$(nproc)" -- -l "$(nproc)"
