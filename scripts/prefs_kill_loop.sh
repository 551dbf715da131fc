#!/usr/bin/env bash
# Kills headless autoplay levels at random moments and checks what each kill left behind:
# the store opens as it is (nothing set aside, --print-prefs succeeds), and a win the run had
# already shown (its level_end line) is on disk with its stars, its coins and the next level.
#   bash scripts/prefs_kill_loop.sh [ROUNDS]     (GAME=path/to/chromacannon to pick a binary)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${GAME:-build/chromacannon}
rounds=${1:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shown=0
for ((round = 1; round <= rounds; round++)); do
  data="$work/data-$round"
  out="$work/out-$round.txt"
  "$game" --headless --scene 1 --autoplay --seed "$round" --data-dir "$data" >"$out" 2>/dev/null &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if compgen -G "$data/prefs.sqlite.corrupt-*" >/dev/null; then
    echo "round $round: the store was set aside after the kill" >&2
    exit 1
  fi
  if ! prefs=$("$game" --print-prefs --data-dir "$data" 2>/dev/null); then
    echo "round $round: the store cannot be read after the kill" >&2
    exit 1
  fi
  if grep -q '"result":"won"' "$out"; then
    shown=$((shown + 1))
    if ! python3 - "$prefs" "$(grep level_end "$out")" <<'PY'
import json, sys
store, line = json.loads(sys.argv[1]), json.loads(sys.argv[2])
ok = store.get("1") == line["stars"] and store.get("CountLevelsUnlock") == 2 \
     and store.get("CointsPrefs") == 2000 + line["coins"]
sys.exit(0 if ok else 1)
PY
    then
      echo "round $round: the win it showed is not on disk: $prefs" >&2
      exit 1
    fi
  fi
  rm -rf "$data" "$out"
done
echo "$rounds kills: the store was intact every time; $shown runs had shown their win, each on disk"
