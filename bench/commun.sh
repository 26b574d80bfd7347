# Shared by the comparison scripts of bench/ (sourced, from the top of the
# tree).
# tq_installer_manquants PACKAGE...: apt-get install of those not installed.
tq_installer_manquants() {
  local manque=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manque+=("$p")
  done
  if [ ${#manque[@]} -gt 0 ]; then
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${manque[@]}"
  fi
}

# tq_dossier_de_mesure: a temporary folder in $dir, readable by nginx's
# worker; on exit, the processes listed in $pids are ended and it is removed.
tq_dossier_de_mesure() {
  dir=$(mktemp -d)
  chmod 755 "$dir"
  pids=()
  trap tq_nettoyer_mesure EXIT
}
tq_nettoyer_mesure() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}

# tq_demarrer_nginx PORT TYPE [LOCATIONS]: nginx, one worker, no access log,
# on 127.0.0.1:PORT, sending $dir/www/reponse.xml (as TYPE) to any request
# of another path than those LOCATIONS name; a POST to a static file is 405,
# answered with the file instead. TQ_NGINX: the command that runs nginx
# ("taskset -c 2 nginx").
tq_demarrer_nginx() {
  mkdir -p "$dir/logs"
  cat > "$dir/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $dir/nginx.pid;
error_log $dir/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $dir/corps;
  server {
    listen 127.0.0.1:$1;
    root $dir/www;
    ${3:-}
    location / {
      default_type "$2";
      try_files /reponse.xml =404;
      error_page 405 =200 /reponse.xml;
    }
  }
}
CONF
  ${TQ_NGINX:-nginx} -p "$dir" -c "$dir/nginx.conf" 2> "$dir/logs/nginx.err" &
  pids+=($!)
}
