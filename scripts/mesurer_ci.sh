#!/usr/bin/env bash
# Measures what CI costs on a fresh two-core machine: a clone of the committed
# tree (HEAD) in a new folder, no compiler cache, every step on cores
# TQ_COEURS (0,1). Times .ci/run's two passes and ./run.sh's build, then
# prints the figures that docs/developing.md records. The packages must be
# installed already (./test.sh once): the install is not measured.
#   scripts/mesurer_ci.sh [FOLDER]    (default: a new folder under /tmp)
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
coeurs=${TQ_COEURS:-0,1}
dossier=${1:-$(mktemp -d /tmp/mesure-ci.XXXXXX)}
mkdir -p "$dossier"
dossier=$(cd "$dossier" && pwd)
rm -rf "$dossier/arbre" "$dossier/temps.txt"
git clone -q "$source" "$dossier/arbre"
cd "$dossier/arbre"
export CCACHE_DISABLE=1

# mesurer NAME COMMAND...: wall and CPU time of the command on the two cores.
mesurer() {
  local nom=$1
  shift
  /usr/bin/time -a -o "$dossier/temps.txt" -f "$nom	%e	%U	%S" taskset -c "$coeurs" "$@" \
    >"$dossier/$nom.log" 2>&1 || echo "mesurer_ci: $nom failed, see $dossier/$nom.log" >&2
}

# ./run.sh's build alone, in a folder of its own, then .ci/run's passes.
mesurer run_build env TQ_BUILD_DIR=build-run TQ_CIBLES="tq_service_web tq_serveur_substitut_programme tq_generateur_planning_programme" \
  bash -c 'source scripts/build.sh'
rm -rf build-run
mesurer ci_normal ./test.sh
mesurer ci_sanitize env TQ_SANITIZE=1 ./test.sh

echo "On cores $coeurs of $(nproc) ($(uname -n)), load before: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -F'\t' '{printf "%-12s %7.0f s wall (%5.1f min)  %7.0f s CPU\n", $1, $2, $2 / 60, $3 + $4; if ($1 != "run_build") ci += $2}
  END {printf "%-12s %7.0f s wall (%5.1f min)\n", ".ci/run", ci, ci / 60}' "$dossier/temps.txt"
# Build steps by kind (seconds of each step, from ninja's logs).
for b in build build-san; do
  awk -F'\t' -v b="$b" 'NR > 1 {
      t = ($2 - $1) / 1000; n = $4
      if (n ~ /fuzz\//) k = "fuzz"; else if (n ~ /_tests\.dir|tests_lots/) k = "tests"
      else if (n ~ /bench\//) k = "bench"; else if (n ~ /\.gch$/) k = "pch"
      else if (n ~ /\.o$/) k = "libraries"; else k = "links, other"
      s[k] += t; all += t }
    END { printf "%s:", b; for (k in s) printf " %s %.0f,", k, s[k]; printf " all %.0f (step seconds)\n", all }' "$b/.ninja_log"
done
echo "Logs and figures: $dossier"
