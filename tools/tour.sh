#!/usr/bin/env bash
# The screen tour in Korean and in English: storygame plays the prologue headless as a new player, then
# visits every screen the lobby reaches, one action and one screenshot each (--bot --tour, strict unless
# --no-strict). Writes one contact sheet per language (every screenshot of the run, labelled) and prints
# the folder. Exits non-zero when a run did not finish its tour.
# usage: tools/tour.sh path/to/bin [--no-strict]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$1; shift
strict=--strict
for a in "$@"; do
  case "$a" in
    --no-strict) strict="" ;;
    *) echo "tour: unknown option $a" >&2; exit 2 ;;
  esac
done
content=build/content
"$bin/storypack" build content --out "$content" >/dev/null || {
  echo "tour: the demo content did not build; run: $bin/storypack build content --out $content" >&2
  exit 1
}
export STORYGAME_CONTENT_DIR=$PWD/$content

out=$PWD/build/tour
rm -rf "$out"
mkdir -p "$out"
failed=0
for language in Korean English; do
  run=$out/$language
  mkdir -p "$run"
  set +e
  "$bin/storygame" --headless --bot --tour --until tour-done $strict --language "$language" \
    --data-dir "$run/data" --events "$run/events.jsonl" --screenshot-dir "$run/shots" 2>"$run/storygame.log"
  code=$?
  set -e
  grep -E '^tour: |^storygame: ' "$run/storygame.log" | sed "s/^/[$language] /" || true
  [ $code -eq 0 ] || failed=1
  # The screenshots in the order they were taken; the tour's own are labelled with their stop.
  python3 - "$run/events.jsonl" "$run/shots.tsv" <<'PY'
import json, os, sys
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for line in open(sys.argv[1], encoding="utf-8"):
        e = json.loads(line)
        if e["event"] != "screenshot":
            continue
        stop = os.path.basename(e["path"]).startswith("tour-")
        out.write(f"{e['path']}\t{'stop: ' if stop else ''}{e['class']}\n")
PY
  if [ -s "$run/shots.tsv" ]; then
    "$bin/storygame-sheet" "$run/shots.tsv" --title "Screen tour, $language (exit $code)" \
      --out "$out/tour-$language.png" >/dev/null
  else
    echo "[$language] no screenshots (see $run/storygame.log)"
  fi
done
echo "tour: contact sheets and runs in $out"
exit $failed
