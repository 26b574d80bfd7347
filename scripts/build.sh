#!/usr/bin/env bash
# Configures and builds into $TQ_BUILD_DIR (build/, build-san/ with
# TQ_SANITIZE=1, build-tsan/ with TQ_TSAN=1): everything, or only the
# targets of TQ_CIBLES (names separated by blanks).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
san=OFF
tsan=OFF
if [ "${TQ_SANITIZE:-0}" = 1 ]; then
  TQ_BUILD_DIR=${TQ_BUILD_DIR:-build-san}
  san=ON
elif [ "${TQ_TSAN:-0}" = 1 ]; then
  TQ_BUILD_DIR=${TQ_BUILD_DIR:-build-tsan}
  tsan=ON
else
  TQ_BUILD_DIR=${TQ_BUILD_DIR:-build}
fi
export TQ_BUILD_DIR
cmake -S . -B "$TQ_BUILD_DIR" -G Ninja -DTQ_SANITIZE=$san -DTQ_TSAN=$tsan >/dev/null
# Four jobs at most (TQ_TACHES): the machine is shared by several builds. A
# load limit (-l) would make a build serial whenever the others load it.
tq_cibles=()
for c in ${TQ_CIBLES:-}; do tq_cibles+=(--target "$c"); done
cmake --build "$TQ_BUILD_DIR" -j "${TQ_TACHES:-4}" "${tq_cibles[@]}"
