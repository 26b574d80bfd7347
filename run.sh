#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program's main job.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/build.sh
echo
echo "Built: the base object library (tq_base) and its platform layer (tq_platform)."
echo "The web-service host does not exist yet: there is no server to start."
echo "Starting the demonstration of the application object (Ctrl-C stops it)."
exec "$TQ_BUILD_DIR/base/tq_demo_application" "$@"
