#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. TQ_SANITIZE=1 uses the
# AddressSanitizer and UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
# Layering: no library or topic folder includes one above it.
python3 scripts/verifier_inclusions.py
source scripts/build.sh
cd "$TQ_BUILD_DIR"
ctest --output-on-failure -j "$(nproc)"
