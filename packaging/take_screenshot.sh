#!/usr/bin/env bash
# Retakes the store screenshot: level 3 in play, autoplay firing, 4.5 s in.
# Usage: take_screenshot.sh BINARY SCRATCH_DATA_DIR OUTPUT.png
# Autoplay stopped before the level ends exits 3, which is what a picture of play asks for.
set -uo pipefail
binary=$1
data=$2
out=$3
rm -rf "$data"
"$binary" --scene 3 --autoplay --seed 1 --frames 450 --data-dir "$data" --screenshot "$out"
code=$?
rm -rf "$data"
[ $code -eq 0 ] || [ $code -eq 3 ] || { echo "take_screenshot: the game exited with $code" >&2; exit 1; }
[ -s "$out" ] || { echo "take_screenshot: no picture at $out" >&2; exit 1; }
