#!/usr/bin/env bash
# Installs what is missing, builds, then runs the demonstration: the stand-in
# timetable server, and the web-service program publishing its generated
# planning on 127.0.0.1:8080 (scripts/lancer_demo.sh, which gives its
# arguments to the stand-in). Ctrl-C stops both.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
# Only the programs the demonstration runs: ./test.sh builds the rest.
TQ_CIBLES="tq_service_web tq_serveur_substitut_programme tq_generateur_planning_programme" source scripts/build.sh
echo
echo "Built: the libraries, the stand-in timetable server and the web-service program."
exec scripts/lancer_demo.sh "$@"
