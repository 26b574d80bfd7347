#!/usr/bin/env bash
# Compares the web-service program, connected to the stand-in hosting n
# courses, with the sample SOAP server (tools/essai_soap): Cours.TousLesCours
# (n keys) beside TousLesCles(n), at 10^3 and 10^5 courses, wrk -t1 -c8
# TQ_DUREE (5s) per measure with one Lua script for both, three rounds
# interleaved; the median requests/s of each and the ratio host/sample (aim:
# at least 0.8). Then the host's CPU over TQ_ATTENTE (60) seconds idle while
# it publishes (aim: under 1 %). Both answers close their connection.
# Run by hand; installs wrk with apt-get when it is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
source bench/commun.sh
tq_installer_manquants wrk
source scripts/build.sh
duree=${TQ_DUREE:-5s}
attente=${TQ_ATTENTE:-60}
tq_dossier_de_mesure

# PROGRAM... with its output in JOURNAL; waits for a line matching MOTIF
# and sets $ligne. demarrer JOURNAL MOTIF [VAR=VALUE...] PROGRAM ARGS...
demarrer() {
  local journal=$1 motif=$2
  shift 2
  env "$@" > "$journal" 2>&1 &
  pids+=($!)
  ligne=""
  for _ in $(seq 1200); do
    ligne=$(grep -m1 "$motif" "$journal" || true)
    [ -n "$ligne" ] && return 0
    kill -0 "${pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  echo "$* did not start:" >&2
  cat "$journal" >&2
  exit 1
}
port_de() { sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' <<< "$1" | head -1; }

demarrer "$dir/essai.log" '^listening on ' "$TQ_BUILD_DIR/tools/essai_soap/tq_essai_soap" --port 0
port_essai=$(port_de "$ligne")

# The stand-in on a generated planning of N courses and the host connected
# to it; sets $port_hote and $pid_hote.
demarrer_hote() {
  local n=$1 d="$dir/hote$1"
  mkdir -p "$d/donnees"
  sed -e 's/chemin-base="demo\.tvq"/chemin-base="planning.tvq"/' tools/serveur_substitut/demo/configuration.xml \
    > "$d/configuration.xml"
  chmod 600 "$d/configuration.xml"
  "$TQ_BUILD_DIR/tools/generateur_planning/generer-planning" --cours "$n" --graine 7 "$d/planning.tvq" > /dev/null
  demarrer "$d/substitut.log" '^listening ' "$TQ_BUILD_DIR/tools/serveur_substitut/tq_serveur_substitut" \
    --config "$d/configuration.xml" --port-donnees 0 --port-controleur 0 --port-udp 0
  local donnees
  donnees=$(sed -n 's/^listening donnees=127\.0\.0\.1:\([0-9]*\) .*/\1/p' <<< "$ligne")
  sed 's/>8080</>0</' host/demo/registre.xml > "$d/registre.xml"
  (umask 077 && printf 'ADMIN:admin\n' > "$d/identifiants")
  demarrer "$d/hote.log" '^publishing on ' TQ_REGISTRE_MACHINE="$d/registre.xml" \
    TQ_REGISTRE_UTILISATEUR="$d/utilisateur.xml" TQ_REGISTRE_DEFAUTS="$d/defauts.xml" XDG_DATA_HOME="$d/xdg" \
    "$TQ_BUILD_DIR/host/tq_service_web" -P "Planning de démonstration" -ST "$donnees" -SA 127.0.0.1 \
    --identifiants "$d/identifiants"
  port_hote=$(port_de "$ligne")
  pid_hote=${pids[-1]}
}

# One script for both servers: the body, SOAPAction and Authorization come
# from the environment.
cat > "$dir/post.lua" <<'LUA'
local f = assert(io.open(os.getenv("TQ_CORPS"), "rb"))
wrk.method = "POST"
wrk.body = f:read("*a")
f:close()
wrk.headers["Content-Type"] = "text/xml"
wrk.headers["SOAPAction"] = '"' .. os.getenv("TQ_ACTION") .. '"'
local autorisation = os.getenv("TQ_AUTORISATION")
if autorisation ~= "" then wrk.headers["Authorization"] = autorisation end
LUA
enveloppe() {
  printf '%s' '<?xml version="1.0"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"' \
    ' xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">' \
    "<s:Body>$1</s:Body></s:Envelope>"
}
# URL BODY_FILE ACTION AUTHORIZATION: requests/s
mesurer() {
  TQ_CORPS=$2 TQ_ACTION=$3 TQ_AUTORISATION=$4 wrk -t1 -c8 -d"$duree" -s "$dir/post.lua" "$1" > "$dir/wrk.txt"
  awk '/Non-2xx/ {print "non-2xx answers" > "/dev/stderr"; exit 1} /Requests\/sec/ {print $2}' "$dir/wrk.txt"
}
mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
basic="Basic $(printf 'ADMIN:ADMIN' | base64)"

echo "wrk -t1 -c8, $duree per measure, three rounds interleaved"
printf "%-10s %10s %10s %8s\n" "courses" "host/s" "sample/s" "ratio"
for n in 1000 100000; do
  demarrer_hote "$n"
  enveloppe '<p:TousLesCours xmlns:p="urn:TqVrexDonnees-PortCours"/>' > "$dir/hote.xml"
  enveloppe "<p:TousLesCles xmlns:p=\"urn:TqEssai-PortEssai\"><n xsi:type=\"xsd:int\">$n</n></p:TousLesCles>" \
    > "$dir/essai.xml"
  : > "$dir/h" && : > "$dir/e"
  for tour in 1 2 3; do
    mesurer "http://127.0.0.1:$port_hote/Cours" "$dir/hote.xml" \
      "urn:TqVrex2009:TqVrexDonnees-PortCours#TousLesCours" "$basic" >> "$dir/h"
    mesurer "http://127.0.0.1:$port_essai/Essai" "$dir/essai.xml" "" "" >> "$dir/e"
  done
  h=$(mediane < "$dir/h")
  e=$(mediane < "$dir/e")
  awk -v n="$n" -v h="$h" -v e="$e" 'BEGIN {printf "%-10s %10.0f %10.0f %8.2f\n", n, h, e, h / e}'
done

# Clock ticks of CPU (user + system) the last host has used, over the wait.
avant=$(awk '{print $14 + $15}' "/proc/$pid_hote/stat")
sleep "$attente"
apres=$(awk '{print $14 + $15}' "/proc/$pid_hote/stat")
awk -v t=$((apres - avant)) -v hz="$(getconf CLK_TCK)" -v s="$attente" \
  'BEGIN {printf "the host idle while publishing: %.2f %% of a core over %d s\n", 100 * t / hz / s, s}'
