#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program's main job.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/build.sh
echo
echo "Built: the base library, its platform layer, the protocol, HTTP and SOAP layers and the replica core."
echo "The web-service host does not exist yet: there is no server to start."
echo "Starting the demonstration of the application object (Ctrl-C stops it)."
exec "$TQ_BUILD_DIR/base/tq_demo_application" "$@"
