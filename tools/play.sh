#!/usr/bin/env bash
# Runs storygame: in a window when a display exists, otherwise headless with the bot, printing what a player
# would see and saving screenshots. Builds the demo content into build/content first (incremental).
# usage: tools/play.sh path/to/storygame [storygame options]
set -euo pipefail
cd "$(dirname "$0")/.."
game=$1; shift
bin=$(dirname "$game")
content=build/content

"$bin/storypack" build content --out "$content" >/dev/null || {
  echo "play: the demo content did not build; run: $bin/storypack build content --out $content" >&2
  exit 1
}
export STORYGAME_CONTENT_DIR=$PWD/$content

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi

run=$(mktemp -d "${TMPDIR:-/tmp}/storygame-play.XXXXXX")
shots=$run/screenshots
echo "play: no display; running headless with the bot (screenshots in $shots)"
set +e
"$game" --headless --bot --until "${PLAY_UNTIL:-episode-cleared:1}" --data-dir "$run/data" --events "$run/events.jsonl" \
  --screenshot-dir "$shots" "$@" 2>"$run/storygame.log"
code=$?
set -e
python3 - "$run/events.jsonl" <<'PY'
import json, re, sys
MARKUP = re.compile(r"\[(?:/?[bius]|/?c|-|[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?)\]")
shown = {"UITitleLogo": "the studio logo", "UITitle": "the title screen", "UIBundle": "the download screen",
         "UIPopUp": "a popup", "UICharacterPopup": "the guest question"}
last = None
for line in open(sys.argv[1], encoding="utf-8"):
    e = json.loads(line)
    kind = e["event"]
    if kind == "top-layer":
        print(f"[screen] {shown.get(e['class'], e['class'])}")
    elif kind == "bundle-question":
        print(f"  asks: download {e['megabytes']} MB of content? -> yes")
    elif kind == "bundle-progress":
        if e["fill"] in (0.0, 1.0) or int(e["fill"] * 4) != last:
            print(f"  {e['label']}")
            last = int(e["fill"] * 4)
    elif kind == "bundle-complete":
        print(f"  {e['bundles']} content bundles loaded")
    elif kind == "sign-in-buttons":
        print("  sign-in buttons: Google, Guest")
    elif kind == "signed-in":
        print(f"  signed in ({e['login_type']})")
    elif kind == "lobby":
        print("[screen] the lobby")
    elif kind == "row":
        speaker = e.get("speaker") or ""
        print(f"  {speaker + ': ' if speaker else ''}{MARKUP.sub('', e.get('text', ''))}")
    elif kind == "choice":
        print("  choose: " + " | ".join(e.get("options", [])))
    elif kind == "choice-taken":
        print(f"  -> {e.get('text', '')}")
    elif kind == "episode-cleared":
        print(f"  episode {e['episode']} cleared")
    elif kind == "screenshot":
        print(f"  (screenshot {e['path']})")
PY
tail -n 1 "$run/storygame.log" >&2
echo "play: screenshots in $shots"
exit $code
