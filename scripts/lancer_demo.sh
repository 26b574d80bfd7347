#!/usr/bin/env bash
# The demonstration on built programs: the stand-in timetable server, then
# the web-service program publishing its planning on 127.0.0.1:8080.
#   scripts/lancer_demo.sh [OPTIONS OF THE STAND-IN]   (the programs of $TQ_BUILD_DIR, else build/)
# Prepares once, under ${XDG_DATA_HOME:-~/.local/share}/tavernoquilix/: the
# stand-in's folder with a generated planning, and the web-service
# program's with its login file (0600) and registry hives. Ctrl-C or SIGTERM
# stops the web-service program, then the stand-in; the script ends with the
# web-service program's status, or 69 when the stand-in cannot listen on a
# port (the variable that moves it is named), 64 when it cannot start
# otherwise. TQ_DEMO_PORT_HTTP, TQ_DEMO_PORT_DONNEES and
# TQ_DEMO_PORT_CONTROLEUR (8080, 49301, 49300) move the ports, for a second
# demonstration beside the first; the HTTP port is written once, at preparation.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${TQ_BUILD_DIR:-build}
case $build in /*) ;; *) build=$racine/$build ;; esac
port_http=${TQ_DEMO_PORT_HTTP:-8080}
port_donnees=${TQ_DEMO_PORT_DONNEES:-49301}
port_controleur=${TQ_DEMO_PORT_CONTROLEUR:-49300}
dossier=${XDG_DATA_HOME:-$HOME/.local/share}/tavernoquilix
substitut=$dossier/serveur-substitut
hote=$dossier/service-web
umask 077

# Git keeps no file mode, and the stand-in refuses a configuration others can
# read: the demonstration goes, once, into a data folder of its own. Changes
# the clients make are written back there.
if [ ! -f "$substitut/configuration.xml" ]; then
  mkdir -p "$substitut"
  install -m 0600 "$racine/tools/serveur_substitut/demo/configuration.xml" "$substitut/configuration.xml"
fi
# Once: the demonstration planning, generated. A folder made before it holds
# a placeholder, demo.base, in its stead: the configuration then names the
# generated planning instead.
if [ ! -e "$substitut/demo.tvq" ]; then
  echo "Generating the demonstration planning $substitut/demo.tvq (once)"
  rm -f "$substitut/.demo.tvq.verrou"
  "$build/tools/generateur_planning/generer-planning" --cours 2000 --eleves 500 --graine 1 "$substitut/demo.tvq"
  if cmp -s "$racine/tools/serveur_substitut/demo/demo.base" "$substitut/demo.base"; then
    sed -i 's/chemin-base="demo\.base"/chemin-base="demo.tvq"/' "$substitut/configuration.xml"
    rm -f "$substitut/demo.base" "$substitut/.demo.base.verrou"
  fi
fi
# Once: the web-service program's login to the data server (the demonstration
# account), and its machine hive with the address and port it publishes on.
mkdir -p "$hote"
chmod 700 "$hote"
if [ ! -f "$hote/identifiants" ]; then
  printf 'ADMIN:admin\n' >"$hote/identifiants"
fi
chmod 600 "$hote/identifiants"
if [ ! -f "$hote/registre.xml" ]; then
  sed "s/>8080</>$port_http</" "$racine/host/demo/registre.xml" >"$hote/registre.xml"
fi
port_publie=$(sed -n 's/.*nom="PortIp" type="entier">\([0-9]*\)<.*/\1/p' "$hote/registre.xml")
export TQ_REGISTRE_MACHINE=$hote/registre.xml TQ_REGISTRE_UTILISATEUR=$hote/utilisateur.xml \
  TQ_REGISTRE_DEFAUTS=$hote/defauts.xml

pid_substitut=
pid_hote=
arreter() {
  if [ -n "$pid_hote" ]; then kill -TERM "$pid_hote" 2>/dev/null || true; fi
  if [ -z "$pid_hote" ] && [ -n "$pid_substitut" ]; then kill -TERM "$pid_substitut" 2>/dev/null || true; fi
}
trap arreter INT TERM

# The stand-in in a session of its own: Ctrl-C reaches the web-service
# program first, and the stand-in goes after it, by its process id.
journal=$substitut/serveur-substitut.log
: >"$journal"
setsid "$build/tools/serveur_substitut/tq_serveur_substitut" --config "$substitut/configuration.xml" \
  --port-donnees "$port_donnees" --port-controleur "$port_controleur" --port-udp "$port_controleur" \
  --niveau-journal 1 "$@" >"$journal" 2>&1 &
pid_substitut=$!
pret=
for _ in $(seq 1 600); do
  if grep -q '^listening ' "$journal"; then pret=1; break; fi
  kill -0 "$pid_substitut" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$pret" ]; then
  kill -TERM "$pid_substitut" 2>/dev/null || true
  wait "$pid_substitut" 2>/dev/null || true
  # The stand-in names its own option for a port it cannot listen on; here
  # a variable moves it.
  option=$(sed -n 's/.*un autre port se choisit avec \(--port-[a-z]*\).*/\1/p' "$journal" | head -n 1)
  if [ -n "$option" ]; then
    case $option in
      --port-donnees) variable=TQ_DEMO_PORT_DONNEES port=$port_donnees ;;
      *) variable=TQ_DEMO_PORT_CONTROLEUR port=$port_controleur ;;
    esac
    echo "The stand-in timetable server cannot listen on port $port:" >&2
    sed -n 's/^.*\(écoute impossible[^;]*\);.*/  \1/p' "$journal" >&2
    echo "Another program holds it; set $variable to a free port (for example $variable=50300 ./run.sh)." >&2
    exit 69
  fi
  echo "The stand-in timetable server did not start:" >&2
  cat "$journal" >&2
  exit 64
fi
echo "Stand-in timetable server: $(grep -m1 '^listening ' "$journal") (journal $journal)"
echo "Starting the web-service program; once it prints its address, call it with:"
echo "  curl -s -u ADMIN:ADMIN -H 'Content-Type: text/xml' \\"
echo "    -H 'SOAPAction: \"urn:TqVrex2009:TqVrexAdmin-PortAdmin#Version\"' \\"
echo "    -d '<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><p:Version xmlns:p=\"urn:TqVrexAdmin-PortAdmin\"/></s:Body></s:Envelope>' \\"
echo "    http://127.0.0.1:$port_publie/soap"
echo "  python3 -m zeep http://127.0.0.1:$port_publie/wsdl"
echo "(Basic ADMIN:ADMIN: the login and password are sent in capitals, as they are stored.) Ctrl-C stops both."

"$build/host/tq_service_web" -P "Planning de démonstration" -ST "$port_donnees" -SA 127.0.0.1 \
  --identifiants "$hote/identifiants" &
pid_hote=$!
statut=0
while kill -0 "$pid_hote" 2>/dev/null; do
  if wait "$pid_hote"; then statut=0; else statut=$?; fi
done
pid_hote=
kill -TERM "$pid_substitut" 2>/dev/null || true
wait "$pid_substitut" 2>/dev/null || true
exit "$statut"
