#!/usr/bin/env bash
# Makes the sample game's sounds from sox tones (no dither, no noise) encoded by oggenc with a
# fixed stream serial number, so the same tools give the same bytes.
#   click.ogg       35 ms, 22050 Hz mono: a short bright tick for buttons
#   rollover.ogg    90 ms, 22050 Hz mono: a soft rising blip for the mouse entering a button
#   music_loop.ogg  4 s, 44100 Hz stereo: four gentle chords (C, A minor, F, G) that loop cleanly
#   found_item.ogg  0.4 s, 22050 Hz mono: a two-note chime for an object found ("found_item")
#   chapter1.ogg    4 s, 44100 Hz stereo: the first chapter's music (A minor, F, C, E minor)
#   bag.ogg, inventory_selected.ogg, thunder.ogg, car_arrive.ogg: short effects of the game
#   theme_menu.ogg, theme_comics.ogg: 4 s, 44100 Hz stereo: the menu's and the cut-scenes' music
#   audio/ambients/wind.ogg   3 s, 22050 Hz mono: a low swelling hum (80-100 Hz) that loops
#   audio/ambients/birds.ogg  1 s, 22050 Hz mono: three high chirps (2.6-3.4 kHz)
# The music stays between 160 and 400 Hz, the wind below 120 Hz and the chime above 800 Hz, so
# the game's end-to-end test can tell them apart in a capture with band filters.
set -euo pipefail
cd "$(dirname "$0")/../../assets"
mkdir -p sounds audio/ambients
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

sox -D -n -r 22050 -b 16 -c 1 "$scratch/bag.wav" synth 0.25 sine 320-180 fade q 0.01 0.25 0.15 vol 0.5
encode "$scratch/bag.wav" sounds/bag.ogg 3

sox -D -n -r 22050 -b 16 -c 1 "$scratch/selected.wav" synth 0.12 sine 1500 fade q 0.005 0.12 0.08 vol 0.4
encode "$scratch/selected.wav" sounds/inventory_selected.ogg 3

# A low rumble that swells and dies away.
sox -D -n -r 22050 -b 16 -c 1 "$scratch/thunder.wav" synth 1.5 sine 55-35 fade q 0.05 1.5 1.2 vol 0.8
encode "$scratch/thunder.wav" sounds/thunder.ogg 3

sox -D -n -r 22050 -b 16 -c 1 "$scratch/car.wav" synth 1.2 sawtooth 70-110 fade h 0.3 1.2 0.4 vol 0.3
encode "$scratch/car.wav" sounds/car_arrive.ogg 3

chord mc 261.63 329.63 392.00
chord mg 196.00 246.94 293.66
chord mam 220.00 261.63 329.63
chord mf 174.61 220.00 261.63
sox -D "$scratch/mc.wav" "$scratch/mg.wav" "$scratch/mam.wav" "$scratch/mf.wav" -c 2 "$scratch/theme_menu.wav"
encode "$scratch/theme_menu.wav" sounds/theme_menu.ogg 0

chord cd 293.66 349.23 220.00
chord cbb 233.08 293.66 349.23
chord cf 174.61 220.00 261.63
chord ca 220.00 277.18 329.63
sox -D "$scratch/cd.wav" "$scratch/cbb.wav" "$scratch/cf.wav" "$scratch/ca.wav" -c 2 "$scratch/theme_comics.wav"
encode "$scratch/theme_comics.wav" sounds/theme_comics.ogg 0

# The wind: a low hum that swells and dies away, starting and ending silent, so it loops
# without a click.
sox -D -n -r 22050 -b 16 -c 1 "$scratch/wind.wav" synth 3 sine 80-100 fade q 1 3 1 vol 0.7
encode "$scratch/wind.wav" audio/ambients/wind.ogg 3

sox -D -n -r 22050 -b 16 -c 1 "$scratch/chirp.wav" synth 0.12 sine 2600-3400 fade q 0.01 0.12 0.06 vol 0.4 pad 0 0.18
sox -D "$scratch/chirp.wav" "$scratch/chirp.wav" "$scratch/chirp.wav" "$scratch/birds3.wav"
sox -D "$scratch/birds3.wav" "$scratch/birds.wav" pad 0 0.1
encode "$scratch/birds.wav" audio/ambients/birds.ogg 3
