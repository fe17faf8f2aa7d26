#!/usr/bin/env bash
# Makes the front-end dialogs' sounds from sox tones encoded by oggenc with a fixed stream
# serial number (the same tools give the same bytes):
#   sounds/volume_check.ogg                    0.25 s: the tone a volume slider plays when released
#   sounds/typingenter.ogg                     0.12 s: a low knock for a refused Enter in a name field
#   audio/sfx/gui/sfx_typing_01.ogg .. 04.ogg  40 ms: four key clicks of different pitch
set -euo pipefail
cd "$(dirname "$0")/../../assets"
mkdir -p sounds audio/sfx/gui
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

encode() {  # wav ogg
    oggenc -Q -s 1 -q 3 -o "$2" "$1"
}

sox -D -n -r 22050 -b 16 -c 1 "$scratch/check.wav" synth 0.25 sine 880 fade h 0.01 0.25 0.1 vol 0.5
encode "$scratch/check.wav" sounds/volume_check.ogg

sox -D -n -r 22050 -b 16 -c 1 "$scratch/enter.wav" synth 0.12 sine 220-140 fade q 0.005 0.12 0.08 vol 0.6
encode "$scratch/enter.wav" sounds/typingenter.ogg

i=1
for f in 1800 2100 2400 2700; do
    sox -D -n -r 22050 -b 16 -c 1 "$scratch/type$i.wav" synth 0.04 sine "$f" fade q 0.002 0.04 0.03 vol 0.5
    encode "$scratch/type$i.wav" "audio/sfx/gui/sfx_typing_0$i.ogg"
    i=$((i + 1))
done
