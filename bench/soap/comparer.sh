#!/usr/bin/env bash
# Compares the sample SOAP server (tools/essai_soap) with a gSOAP server of
# the same operation (bench/soap/gsoap/) and with nginx sending the sample
# server's own answer bytes to any POST: wrk, one thread, 8 connections, 5 s
# per measure.
#   1. TousLesCles(100), "Connection: close", three rounds interleaved;
#   2. TousLesCles(10000), kept alive (gSOAP and nginx keep the connection;
#      the sample server closes after each answer);
#   3. GET /wsdl (the sample server and nginx sending the same bytes).
# Prints the requests/s and the ratios ours/gSOAP and ours/nginx (the aim, in
# the same run: at least 1.0 and 0.8). Run by hand; installs gsoap,
# libgsoap-dev, wrk and nginx-light with apt-get when they are missing.
# gSOAP is only built into this script's temporary folder, never into ours.
# nginx listens on 127.0.0.1:TQ_PORT_NGINX (18492); the two others on ports
# the kernel picks.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
source bench/commun.sh
tq_installer_manquants gsoap libgsoap-dev wrk nginx-light
source scripts/build.sh
essai="$TQ_BUILD_DIR/tools/essai_soap/tq_essai_soap"
port_nginx=${TQ_PORT_NGINX:-18492}

tq_dossier_de_mesure
mkdir -p "$dir/www" "$dir/logs" "$dir/gsoap"

# The reference server: soapcpp2 over the header, then gcc.
soapcpp2 -c -S -L -x -d "$dir/gsoap" bench/soap/gsoap/reference.h > "$dir/logs/soapcpp2.log" 2>&1
gcc -O2 -I "$dir/gsoap" -o "$dir/gsoap/serveur_reference" bench/soap/gsoap/serveur_reference.c \
  "$dir/gsoap/soapC.c" "$dir/gsoap/soapServer.c" -lgsoap

# Starts a server that prints "listening on 127.0.0.1:PORT"; sets $port.
demarrer() {
  local journal=$1
  shift
  "$@" > "$journal" 2>&1 &
  pids+=($!)
  port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$journal")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "$* did not start:" >&2
  cat "$journal" >&2
  exit 1
}
demarrer "$dir/logs/essai.log" "$essai" --port 0
port_essai=$port
demarrer "$dir/logs/gsoap.log" "$dir/gsoap/serveur_reference" 0
port_gsoap=$port

requete() {
  printf '%s' '<?xml version="1.0" encoding="UTF-8"?><soapenv:Envelope' \
    ' xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/"' \
    ' xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/"' \
    ' xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"' \
    ' soapenv:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><soapenv:Body>' \
    '<p:TousLesCles xmlns:p="urn:TqEssai-PortEssai"><n xsi:type="xsd:int">' "$1" \
    '</n></p:TousLesCles></soapenv:Body></soapenv:Envelope>'
}
appeler() {  # PORT N: the answer of TousLesCles(N)
  curl -sf -H 'Content-Type: text/xml' -H 'SOAPAction: ""' --data-binary "$(requete "$2")" \
    "http://127.0.0.1:$1/Essai"
}
appeler "$port_essai" 100 > "$dir/www/reponse.xml"
curl -sf "http://127.0.0.1:$port_essai/wsdl" > "$dir/www/wsdl"
for port in "$port_essai" "$port_gsoap"; do
  appeler "$port" 3 | grep -q '>3</' || { echo "no valid answer on port $port" >&2; exit 1; }
done

tq_demarrer_nginx "$port_nginx" "text/xml; charset=ISO-8859-1" \
  'location = /wsdl { default_type "text/xml; charset=ISO-8859-1"; }'
for _ in $(seq 50); do
  curl -sf -o /dev/null "http://127.0.0.1:$port_nginx/wsdl" && break
  sleep 0.1
done
cmp -s <(curl -sf -X POST --data x "http://127.0.0.1:$port_nginx/Essai") "$dir/www/reponse.xml" ||
  { echo "nginx does not send the captured answer" >&2; exit 1; }

script_post() {  # N CONNECTION
  local corps
  corps=$(requete "$1")
  cat > "$dir/post.lua" <<LUA
wrk.method = "POST"
wrk.body = [[$corps]]
wrk.headers["Content-Type"] = "text/xml"
wrk.headers["SOAPAction"] = '""'
wrk.headers["Connection"] = "$2"
LUA
}
taux() {  # PORT [PATH [SCRIPT]]
  local script=()
  [ -n "${3:-}" ] && script=(-s "$3")
  wrk -t1 -c8 -d5s "${script[@]}" "http://127.0.0.1:$1${2:-/Essai}" | awk '/Requests\/sec/ {print $2}'
}
ligne() {  # TITLE OURS GSOAP NGINX
  awk -v t="$1" -v e="$2" -v g="$3" -v n="$4" 'BEGIN {
    printf "%-28s  ours %9.0f  gSOAP %9s  nginx %9.0f  ours/gSOAP %5s  ours/nginx %.2f\n", t, e,
      (g == "" ? "-" : sprintf("%.0f", g)), n, (g == "" ? "-" : sprintf("%.2f", e / g)), e / n }'
}

echo "requests/s, wrk -t1 -c8 -d5s"
script_post 100 close
se=0 sg=0 sn=0
for tour in 1 2 3; do
  e=$(taux "$port_essai" /Essai "$dir/post.lua")
  g=$(taux "$port_gsoap" / "$dir/post.lua")
  n=$(taux "$port_nginx" /Essai "$dir/post.lua")
  ligne "100 keys, close, round $tour" "$e" "$g" "$n"
  se=$(awk -v a="$se" -v b="$e" 'BEGIN {print a + b}')
  sg=$(awk -v a="$sg" -v b="$g" 'BEGIN {print a + b}')
  sn=$(awk -v a="$sn" -v b="$n" 'BEGIN {print a + b}')
done
ligne "100 keys, close, mean" "$(awk -v s="$se" 'BEGIN {print s / 3}')" \
  "$(awk -v s="$sg" 'BEGIN {print s / 3}')" "$(awk -v s="$sn" 'BEGIN {print s / 3}')"

appeler "$port_essai" 10000 > "$dir/www/reponse.xml"
script_post 10000 keep-alive
ligne "10000 keys, keep-alive" "$(taux "$port_essai" /Essai "$dir/post.lua")" \
  "$(taux "$port_gsoap" / "$dir/post.lua")" "$(taux "$port_nginx" /Essai "$dir/post.lua")"
ligne "GET /wsdl" "$(taux "$port_essai" /wsdl)" "" "$(taux "$port_nginx" /wsdl)"
