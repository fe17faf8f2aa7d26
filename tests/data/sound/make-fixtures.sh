#!/usr/bin/env bash
# Makes the sound test files: sine tones from sox (no dither), encoded by oggenc with a fixed
# stream serial number, so the same tools give the same bytes.
#   mono_short.ogg    0.25 s, 22050 Hz, 440 Hz at half scale
#   stereo_short.ogg  0.5 s, 44100 Hz, left 440 Hz, right 660 Hz, half scale
#   mono_1_5s.ogg     1.5 s, 8000 Hz, 300 Hz
#   mono_10s.ogg      10 s, 8000 Hz, 300 Hz
#   stereo_long.ogg   3 s, 22050 Hz, left 440 Hz, right 660 Hz
#   three_channels.ogg 0.1 s, 8000 Hz, three channels (refused by the engine)
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

tone() {  # name rate channels seconds quality synth...
    local name=$1 rate=$2 channels=$3 seconds=$4 quality=$5
    shift 5
    sox -D -n -r "$rate" -b 16 -c "$channels" "$scratch/$name.wav" synth "$seconds" "$@" vol 0.5
    oggenc -Q -s 1 -q "$quality" -o "$name.ogg" "$scratch/$name.wav"
}

tone mono_short 22050 1 0.25 4 sine 440
tone stereo_short 44100 2 0.5 4 sine 440 sine 660
tone mono_1_5s 8000 1 1.5 0 sine 300
tone mono_10s 8000 1 10 0 sine 300
tone stereo_long 22050 2 3 0 sine 440 sine 660
tone three_channels 8000 3 0.1 0 sine 300 sine 400 sine 500
