#!/usr/bin/env bash
# Takes the game's offscreen screenshots into OUT_DIR: levels 1, 10, 14, 21, 22, 29, 31 and 39,
# the main menu, the level menu, the market, the win window, level 14 with the colour-blind shapes
# and level 10 at every quality level.
# Each run starts from its own empty store, so the pictures do not depend on the player's.
# Also writes OUT_DIR/frame_times.txt: each level's "Frames:" line (median, p99 and worst frame
# in ms) at the default quality, as the renderer the machine has draws it; set
# LIBGL_ALWAYS_SOFTWARE=1 to measure Mesa's software renderer.
# Usage: scripts/screenshots.sh OUT_DIR   (GAME=path/to/chromacannon to use another build)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: scripts/screenshots.sh OUT_DIR}
game=${GAME:-build/chromacannon}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen
: >"$out/frame_times.txt"

# A fresh data folder, its store holding the given "KEY TYPE VALUE" triples.
data_dir() {
  local dir
  dir=$(mktemp -d "$scratch/data.XXXX")
  if [ $# -gt 0 ]; then
    local sql="CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
    while [ $# -ge 3 ]; do
      sql+="INSERT INTO prefs VALUES('$1', '$2', $3);"
      shift 3
    done
    sqlite3 "$dir/prefs.sqlite" "$sql"
  fi
  echo "$dir"
}

# shot NAME STORE_TRIPLES... -- GAME_ARGS...
shot() {
  local name=$1
  shift
  local store=()
  while [ "$1" != "--" ]; do
    store+=("$1")
    shift
  done
  shift
  local data
  data=$(data_dir "${store[@]}")
  rm -f "$out/$name.png"
  # Autoplay stopped by --frames reports the level as unfinished; the picture is what counts.
  "$game" --seed 1 --screen 1280x720 --data-dir "$data" --screenshot "$out/$name.png" --verbose "$@" \
    >"$scratch/$name.out" 2>"$scratch/$name.err" || true
  if [ ! -s "$out/$name.png" ]; then
    echo "screenshots: $name failed:" >&2
    tail -5 "$scratch/$name.err" >&2
    return 1
  fi
  local frames
  frames=$(grep -o 'Frames: .*' "$scratch/$name.err" | tail -1 || true)
  echo "$name: ${frames:-no Frames line}"
  case $name in level_[0-9]*) echo "$name ${frames#Frames: }" >>"$out/frame_times.txt" ;; esac
}

# Autoplay takes the cannon the level opens with and plays; past the look over the level the
# camera is back behind the cannon and the stream is on.
for level in 1 10 14 21 22 29 31 39; do
  shot "level_$level" -- --scene "$level" --autoplay --frames 420
done
shot main_menu -- --scene MainMenu --frames 60
shot level_menu -- --scene StandartLevels --frames 60
# Autoplay wins level 1 and stops on the frame the win window opens with.
shot win_window -- --autoplay --levels 1
# The level menu's market button does nothing but show the market window: a copy of the assets
# whose level menu starts with it shown gives the picture of the open market.
market_assets=$scratch/assets
mkdir -p "$market_assets/scenes"
for entry in assets/*; do
  [ "$(basename "$entry")" = scenes ] || ln -s "$PWD/$entry" "$market_assets/"
done
for scene in assets/scenes/*; do ln -s "$PWD/$scene" "$market_assets/scenes/"; done
rm "$market_assets/scenes/StandartLevels.json"
python3 - assets/scenes/StandartLevels.json "$market_assets/scenes/StandartLevels.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
def show(o):
    if o.get("name") == "MarketWindow":
        o["active"] = True
        return True
    return any(show(c) for c in o.get("children", []))
assert any(show(o) for o in scene["objects"]), "no MarketWindow in the level menu"
json.dump(scene, open(sys.argv[2], "w"))
PY
shot market -- --assets "$market_assets" --scene StandartLevels --frames 60
# The colour-blind shapes on the boxes, over their materials.
shot colour_marks Display.ColourMarks int 1 -- --scene 14 --autoplay --frames 300
# The quality levels are the Display settings' steps, stored as the shadow map's side.
for q in 0:low 1024:medium 2048:high 4096:ultra; do
  shot "quality_${q#*:}" Display.ShadowMapSize int "${q%%:*}" -- --scene 10 --autoplay --frames 420
done
