#!/usr/bin/env bash
# Makes the sample game's sounds from sox tones (no dither, no noise) encoded by oggenc with a
# fixed stream serial number, so the same tools give the same bytes.
#   click.ogg       35 ms, 22050 Hz mono: a short bright tick for buttons
#   rollover.ogg    90 ms, 22050 Hz mono: a soft rising blip for the mouse entering a button
#   music_loop.ogg  4 s, 44100 Hz stereo: four gentle chords (C, A minor, F, G) that loop cleanly
#   found_item.ogg  0.4 s, 22050 Hz mono: a two-note chime for an object found ("found_item")
#   chapter1.ogg    4 s, 44100 Hz stereo: the first chapter's music (A minor, F, C, E minor)
set -euo pipefail
cd "$(dirname "$0")/../../assets"
mkdir -p sounds
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

encode() {  # wav ogg quality
    oggenc -Q -s 1 -q "$3" -o "$2" "$1"
}

sox -D -n -r 22050 -b 16 -c 1 "$scratch/click.wav" synth 0.035 sine 2400 fade q 0.002 0.035 0.03 vol 0.6
encode "$scratch/click.wav" sounds/click.ogg 3

sox -D -n -r 22050 -b 16 -c 1 "$scratch/rollover.wav" synth 0.09 sine 700-1100 fade h 0.01 0.09 0.05 vol 0.4
encode "$scratch/rollover.wav" sounds/rollover.ogg 3

# Each chord lasts one second and fades in and out, so the loop joins without a click.
chord() {  # name frequencies...
    local name=$1
    shift
    local parts=()
    local i=0
    for f in "$@"; do
        sox -D -n -r 44100 -b 16 -c 1 "$scratch/$name-$i.wav" synth 1 sine "$f" fade h 0.05 1 0.3 vol 0.6
        parts+=("$scratch/$name-$i.wav")
        i=$((i + 1))
    done
    sox -D -m "${parts[@]}" "$scratch/$name.wav"
}
chord c 261.63 329.63 392.00
chord am 220.00 261.63 329.63
chord f 174.61 220.00 261.63
chord g 196.00 246.94 293.66
sox -D "$scratch/c.wav" "$scratch/am.wav" "$scratch/f.wav" "$scratch/g.wav" -c 2 "$scratch/music.wav"
encode "$scratch/music.wav" sounds/music_loop.ogg 0

# Two bell-like notes a fifth apart, the second entering as the first decays.
sox -D -n -r 22050 -b 16 -c 1 "$scratch/found-a.wav" synth 0.4 sine 880 fade q 0.005 0.4 0.3 vol 0.5
sox -D -n -r 22050 -b 16 -c 1 "$scratch/found-b.wav" synth 0.3 sine 1318.5 fade q 0.005 0.3 0.25 pad 0.1 0 vol 0.5
sox -D -m "$scratch/found-a.wav" "$scratch/found-b.wav" "$scratch/found.wav"
encode "$scratch/found.wav" sounds/found_item.ogg 3

chord am1 220.00 261.63 329.63
chord f1 174.61 220.00 261.63
chord c1 261.63 329.63 392.00
chord em1 164.81 196.00 246.94
sox -D "$scratch/am1.wav" "$scratch/f1.wav" "$scratch/c1.wav" "$scratch/em1.wav" -c 2 "$scratch/chapter1.wav"
encode "$scratch/chapter1.wav" sounds/chapter1.ogg 0
