#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds, runs every test, then
# the fuzz targets. TQ_SANITIZE=1 uses the AddressSanitizer and
# UndefinedBehaviorSanitizer build for the tests.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
# Layering: no library or topic folder includes one above it.
python3 scripts/verifier_inclusions.py
source scripts/build.sh
(cd "$TQ_BUILD_DIR" && ctest --output-on-failure -j "$(nproc)")
# The fuzz targets: a clang build in build-fuzz/, each target run for a
# bounded time (TQ_FUZZ_SECONDES, 20 s); a crash fails and keeps its input.
scripts/fuzz.sh
