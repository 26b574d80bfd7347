#!/usr/bin/env bash
# The stand-in killed as a power cut would: TQ_COUPURES (30) runs, each of 50
# concurrent CreerMatiere callers through the test host on a generated
# planning, the stand-in killed with SIGKILL at a random moment 0.5-3 s in,
# restarted, stopped, and every acknowledged subject looked up in its file
# (on the loopback, in a temporary folder per run). Prints
# "acknowledged N / lost L" (and the subjects found twice); fails unless L
# and the doubles are 0. Run by hand, on a built tree ($TQ_BUILD_DIR, else build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TQ_BUILD_DIR:-build}
runs=${TQ_COUPURES:-30}
programme=$build/bench/tq_soap_bench
[ -x "$programme" ] || { echo "coupures: $programme is not built (scripts/build.sh)" >&2; exit 1; }
sortie=$(mktemp)
erreurs=$(mktemp)
trap 'rm -f "$sortie" "$erreurs"' EXIT
if ! "$programme" --benchmark_filter='^BM_Journal_Coupures' --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=false --benchmark_format=json >"$sortie" 2>"$erreurs"; then
  tail -5 "$erreurs" >&2
  exit 1
fi
python3 - "$sortie" <<'PY'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
a = sum(int(b["acquittes"]) for b in runs)
l = sum(int(b["perdus"]) for b in runs)
d = sum(int(b["doubles"]) for b in runs)
pire = max((int(b["perdus"]) for b in runs), default=0)
print(f"{len(runs)} runs: acknowledged {a} / lost {l} (at most {pire} in one run), found twice {d}")
sys.exit(0 if l == 0 and d == 0 and runs else 1)
PY
