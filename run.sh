#!/usr/bin/env bash
# Installs what is missing, builds, and starts the stand-in timetable server
# with its demonstration configuration.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/build.sh
# Git keeps no file mode, and the server refuses a configuration others can
# read: the demonstration goes, once, into a data folder of its own with mode
# 0600. Changes the clients make are written back there.
donnees="${XDG_DATA_HOME:-$HOME/.local/share}/tavernoquilix/serveur-substitut"
if [ ! -f "$donnees/configuration.xml" ]; then
  mkdir -p "$donnees"
  chmod 700 "$donnees"
  install -m 0600 tools/serveur_substitut/demo/configuration.xml "$donnees/configuration.xml"
fi
# Once: the demonstration planning, generated, which the stand-in hosts with
# its services. A folder made before it holds a placeholder, demo.base, in
# its stead: the configuration then names the generated planning instead.
if [ ! -e "$donnees/demo.tvq" ]; then
  echo "Generating the demonstration planning $donnees/demo.tvq (once)"
  rm -f "$donnees/.demo.tvq.verrou"
  "$TQ_BUILD_DIR/tools/generateur_planning/generer-planning" --cours 2000 --eleves 500 --graine 1 "$donnees/demo.tvq"
  if cmp -s tools/serveur_substitut/demo/demo.base "$donnees/demo.base"; then
    sed -i 's/chemin-base="demo\.base"/chemin-base="demo.tvq"/' "$donnees/configuration.xml"
    rm -f "$donnees/demo.base" "$donnees/.demo.base.verrou"
  fi
fi
echo
echo "Built: the libraries, the stand-in timetable server and the web-service program"
echo "($TQ_BUILD_DIR/host/tq_service_web, which this script does not start yet: see the README)."
echo "Starting the stand-in timetable server on 127.0.0.1 (controller and UDP discovery at 49300, data"
echo "server at 49301) with the demonstration configuration $donnees/configuration.xml"
echo "(logins in the README; delete that folder to start again). Ctrl-C stops it."
exec "$TQ_BUILD_DIR/tools/serveur_substitut/tq_serveur_substitut" --config "$donnees/configuration.xml" \
  --port-donnees 49301 --port-controleur 49300 --port-udp 49300 --niveau-journal 1 "$@"
