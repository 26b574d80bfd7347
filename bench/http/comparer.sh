#!/usr/bin/env bash
# Measures the sample server of the HTTP connection layer (tools/essai_http)
# against nginx: the same POST, the same 2,226-byte answer, wrk with one
# thread and 8 connections for 5 s, first with "Connection: close", then kept
# alive. Prints both rates and their ratio (the aim: at least 0.9 of nginx).
# Run by hand; installs wrk and nginx-light with apt-get when they are missing.
# Ports: TQ_PORT_ESSAI (18481) and TQ_PORT_NGINX (18482), on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/deps.sh
source bench/commun.sh
tq_installer_manquants wrk nginx-light
source scripts/build.sh
essai="$TQ_BUILD_DIR/tools/essai_http/tq_essai_http"
port_essai=${TQ_PORT_ESSAI:-18481}
port_nginx=${TQ_PORT_NGINX:-18482}

tq_dossier_de_mesure

# The same answer body as the sample server: '<', 2,224 times 'x', '>'.
mkdir -p "$dir/www" "$dir/logs"
{ printf '<'; head -c 2224 /dev/zero | tr '\0' 'x'; printf '>'; } > "$dir/www/reponse.xml"
"$essai" "$port_essai" 2226 > "$dir/logs/essai.log" 2>&1 &
pids+=($!)
tq_demarrer_nginx "$port_nginx" text/xml

for port in "$port_essai" "$port_nginx"; do
  for _ in $(seq 50); do
    curl -s -o /dev/null -X POST --data x "http://127.0.0.1:$port/soap" && break
    sleep 0.1
  done
done
a=$(curl -s -X POST --data x "http://127.0.0.1:$port_essai/soap" | md5sum)
b=$(curl -s -X POST --data x "http://127.0.0.1:$port_nginx/soap" | md5sum)
[ "$a" = "$b" ] || { echo "the two servers do not give the same answer" >&2; exit 1; }

for connexion in close keep-alive; do
  cat > "$dir/post.lua" <<LUA
wrk.method = "POST"
wrk.body = string.rep("q", 2226)
wrk.headers["Content-Type"] = "text/xml; charset=utf-8"
wrk.headers["SOAPAction"] = '""'
wrk.headers["Connection"] = "$connexion"
LUA
  taux() {
    wrk -t1 -c8 -d5s -s "$dir/post.lua" "http://127.0.0.1:$1/soap" | awk '/Requests\/sec/ {print $2}'
  }
  r_essai=$(taux "$port_essai")
  r_nginx=$(taux "$port_nginx")
  awk -v c="$connexion" -v e="$r_essai" -v n="$r_nginx" \
    'BEGIN { printf "Connection: %-10s  essai_http %10.0f req/s  nginx %10.0f req/s  ratio %.2f\n", c, e, n, e / n }'
done
