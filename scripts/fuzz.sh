#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/, part of the sanitized build in build-san/,
# and runs each for TQ_FUZZ_SECONDES seconds (20), all at once, from the
# committed seeds, the generated ones and what earlier runs found. A crash, a
# leak or an input that takes over 10 s fails the run; the input that did it
# stays in build-san/artefacts/ (replay: build-san/fuzz/<target> <file>).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
secondes=${TQ_FUZZ_SECONDES:-20}
dossier=build-san
cmake -S . -B "$dossier" -G Ninja -DTQ_SANITIZE=ON >/dev/null
cmake --build "$dossier" --target tq_fuzz -j "${TQ_TACHES:-4}"
mkdir -p "$dossier/artefacts" "$dossier/journaux" "$dossier/graines"
"$dossier/fuzz/tq_fuzz_graines" "$dossier/graines" >/dev/null

declare -A pids
for source in fuzz/*_fuzz.cpp; do
  cible=$(basename "$source" .cpp)
  nom=${cible%_fuzz}
  mkdir -p "$dossier/corpus/$nom"
  dossiers=("$dossier/corpus/$nom")
  for d in "fuzz/corpus/$nom" "$dossier/graines/$nom"; do
    [ -d "$d" ] && dossiers+=("$d")
  done
  # New inputs go to the first folder only: the committed seeds stay as they are.
  "$dossier/fuzz/$cible" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dossier/artefacts/$nom-" "${dossiers[@]}" >"$dossier/journaux/$nom.log" 2>&1 &
  pids[$nom]=$!
done
echec=0
for nom in "${!pids[@]}"; do
  if wait "${pids[$nom]}"; then
    echo "fuzz: $nom: $(grep -o 'Done [0-9]* runs' "$dossier/journaux/$nom.log" || echo done)"
  else
    echec=1
    echo "fuzz: $nom FAILED, log $dossier/journaux/$nom.log, input in $dossier/artefacts/:" >&2
    tail -30 "$dossier/journaux/$nom.log" >&2
  fi
done
exit $echec
