#!/usr/bin/env bash
# Compares the sample SOAP server (tools/essai_soap) with a gSOAP server of
# the same operation (bench/soap/gsoap/) and with nginx sending the sample
# server's own answer bytes to any POST. Each server runs alone on one core
# (TQ_COEUR_SERVEUR, 2), wrk on two others (TQ_COEURS_CLIENT, 3,4), one
# thread, TQ_DUREE (5s) per measure:
#   1. TousLesCles(100), "Connection: close", at 1, 8 and 64 connections,
#      three rounds interleaved: the median requests/s and the median p99 of
#      each, and the ratios ours/gSOAP and ours/nginx (aims, in the same run:
#      at least 0.8 of nginx; a p99 within 2 times gSOAP's at 8 connections);
#   2. TousLesCles(10000), kept alive (gSOAP and nginx keep the connection;
#      the sample server closes after each answer), 8 connections;
#   3. GET /wsdl (the sample server and nginx sending the same bytes).
# Run by hand; installs gsoap, libgsoap-dev, wrk and nginx-light with apt-get
# when they are missing. gSOAP is only built into this script's temporary
# folder, never into ours. nginx listens on 127.0.0.1:TQ_PORT_NGINX (18492);
# the two others on ports the kernel picks.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
source bench/commun.sh
tq_installer_manquants gsoap libgsoap-dev wrk nginx-light
source scripts/build.sh
essai="$TQ_BUILD_DIR/tools/essai_soap/tq_essai_soap"
port_nginx=${TQ_PORT_NGINX:-18492}
coeur=${TQ_COEUR_SERVEUR:-2}
clients=${TQ_COEURS_CLIENT:-3,4}
duree=${TQ_DUREE:-5s}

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
demarrer "$dir/logs/essai.log" taskset -c "$coeur" "$essai" --port 0
port_essai=$port
pid_essai=${pids[-1]}
demarrer "$dir/logs/gsoap.log" taskset -c "$coeur" "$dir/gsoap/serveur_reference" 0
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

TQ_NGINX="taskset -c $coeur nginx" tq_demarrer_nginx "$port_nginx" "text/xml; charset=ISO-8859-1" \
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
# Clock ticks of CPU (user + system) a process has used.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# PORT CONNECTIONS [PATH [SCRIPT]]: "requests/s p99_in_µs"; for the sample
# server, its CPU per request in µs is added to $dir/cpu.
mesurer() {
  local script=() avant apres
  [ -n "${4:-}" ] && script=(-s "$4")
  avant=$(cpu "$pid_essai")
  taskset -c "$clients" wrk -t1 -c"$2" -d"$duree" --latency "${script[@]}" "http://127.0.0.1:$1${3:-/Essai}" \
    > "$dir/wrk.txt"
  apres=$(cpu "$pid_essai")
  if [ "$1" = "$port_essai" ]; then
    awk -v t=$((apres - avant)) -v hz="$(getconf CLK_TCK)" '/requests in/ {printf "%.1f\n", t / hz * 1e6 / $1}' \
      "$dir/wrk.txt" >> "$dir/cpu"
  fi
  awk '/Requests\/sec/ {r = $2}
       $1 == "99%" {v = $2; u = v; gsub(/[0-9.]/, "", u); sub(/[a-z]+$/, "", v)
                    p = v * (u == "us" ? 1 : u == "ms" ? 1000 : u == "s" ? 1000000 : 1)}
       END {printf "%s %.0f\n", r, p}' "$dir/wrk.txt"
}
mediane() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ligne() {  # TITLE OURS GSOAP NGINX OURS_P99 GSOAP_P99 NGINX_P99 (gSOAP "" when not measured)
  awk -v t="$1" -v e="$2" -v g="$3" -v n="$4" -v pe="$5" -v pg="$6" -v pn="$7" 'BEGIN {
    printf "%-24s %8.0f %8s %8.0f  %7.0f %7s %7.0f   %5s %5.2f  %5s\n", t, e,
      (g == "" ? "-" : sprintf("%.0f", g)), n, pe, (g == "" ? "-" : pg), pn,
      (g == "" ? "-" : sprintf("%.2f", e / g)), e / n, (g == "" ? "-" : sprintf("%.2f", pe / pg)) }'
}

echo "One core per server ($coeur), wrk -t1 on $clients, $duree per measure"
printf "%-24s %8s %8s %8s  %7s %7s %7s   %5s %5s  %5s\n" "" "ours/s" "gSOAP/s" "nginx/s" \
  "p99 µs" "gSOAP" "nginx" "/gSOAP" "/nginx" "p99/gSOAP"
script_post 100 close
for c in 1 8 64; do
  : > "$dir/e" && : > "$dir/g" && : > "$dir/n" && : > "$dir/cpu"
  for tour in 1 2 3; do
    mesurer "$port_essai" "$c" /Essai "$dir/post.lua" >> "$dir/e"
    mesurer "$port_gsoap" "$c" / "$dir/post.lua" >> "$dir/g"
    mesurer "$port_nginx" "$c" /Essai "$dir/post.lua" >> "$dir/n"
  done
  ligne "100 keys, close, c=$c" "$(cut -d' ' -f1 "$dir/e" | mediane)" "$(cut -d' ' -f1 "$dir/g" | mediane)" \
    "$(cut -d' ' -f1 "$dir/n" | mediane)" "$(cut -d' ' -f2 "$dir/e" | mediane)" \
    "$(cut -d' ' -f2 "$dir/g" | mediane)" "$(cut -d' ' -f2 "$dir/n" | mediane)"
  echo "    the sample server's CPU per request: $(mediane < "$dir/cpu") µs"
done

appeler "$port_essai" 10000 > "$dir/www/reponse.xml"
script_post 10000 keep-alive
read -r e pe < <(mesurer "$port_essai" 8 /Essai "$dir/post.lua")
read -r g pg < <(mesurer "$port_gsoap" 8 / "$dir/post.lua")
read -r n pn < <(mesurer "$port_nginx" 8 /Essai "$dir/post.lua")
ligne "10000 keys, keep-alive" "$e" "$g" "$n" "$pe" "$pg" "$pn"
read -r e pe < <(mesurer "$port_essai" 8 /wsdl)
read -r n pn < <(mesurer "$port_nginx" 8 /wsdl)
ligne "GET /wsdl, c=8" "$e" "" "$n" "$pe" "" "$pn"
