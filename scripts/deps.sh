#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that the build and the tests need,
# only those that are missing. Sourced by test.sh and run.sh.
set -euo pipefail

TQ_PACKAGES=(
  g++ cmake ninja-build pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libasio-dev libxml2-dev libxml2-utils libssl-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev
  libicu-dev libcurl4-openssl-dev nodejs openssl curl python3-h11
  systemd ccache libclang-rt-dev lld
  python3-pyftpdlib netbase
)
# Independent SOAP clients of the interop tests: zeep, suds, gSOAP's wsdl2h
# and soapcpp2 (test-only), node soap through npm (nodesource's nodejs
# carries npm; Debian's nodejs needs the npm package).
TQ_PACKAGES+=(python3-zeep python3-suds gsoap libgsoap-dev)
# A real browser runs the HTTP event log's page headless (test-only).
TQ_PACKAGES+=(chromium)
command -v npm >/dev/null 2>&1 || TQ_PACKAGES+=(npm)
# systemd: systemd-analyze checks the service unit; ccache: faster rebuilds;
# lld: a faster linker (cmake/tq.cmake);
# clang's runtime, for its libFuzzer: the fuzz targets in fuzz/; curl and
# python3-h11: independent clients of the HTTP layer's tests.
# python3-pyftpdlib: the loopback FTP server of the update tests.
# netbase: /etc/services, through which the programs resolve ports given
# by service name (a minimal Debian has none).

tq_missing=()
for p in "${TQ_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    tq_missing+=("$p")
  fi
done
if [ ${#tq_missing[@]} -gt 0 ]; then
  echo "Installing: ${tq_missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${tq_missing[@]}"
fi
