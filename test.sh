#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds, runs every test.
# TQ_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-san/), runs the same tests, then the fuzz targets, which are
# programs of that build (TQ_FUZZ=0 leaves them out); TQ_TSAN=1 builds with
# ThreadSanitizer and runs the tests of objects shared by threads (Threads.*).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
# Layering: no library or topic folder includes one above it.
python3 scripts/verifier_inclusions.py
# Documents: every relative link and repository path they name exists.
python3 scripts/verifier_liens.py
source scripts/build.sh
# Temporaries in the build folder: checkouts that test at the same time on one
# machine never share a test's folder.
export TEST_TMPDIR="$(cd "$TQ_BUILD_DIR" && pwd)/essais_tmp"
rm -rf "$TEST_TMPDIR" && mkdir -p "$TEST_TMPDIR"
if [ "${TQ_TSAN:-0}" = 1 ]; then
  # Any race report fails the test.
  (cd "$TQ_BUILD_DIR" && TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" ctest --output-on-failure -j "$(nproc)" -R '^Threads\.')
  exit 0
fi
(cd "$TQ_BUILD_DIR" && ctest --output-on-failure -j "$(nproc)")
# The fuzz targets, each run for a bounded time (TQ_FUZZ_SECONDES, 20 s); a
# crash fails and keeps its input.
if [ "${TQ_SANITIZE:-0}" = 1 ] && [ "${TQ_FUZZ:-1}" != 0 ]; then
  scripts/fuzz.sh
fi
