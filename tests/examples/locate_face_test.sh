#!/usr/bin/env bash
# locate_face_test.sh PROGRAM MODEL_FOLDER IMAGE
# The example answers the stand-in's face, and explains each way of failing.
set -euo pipefail
program=$1 model=$2 image=$3
scratch=$(mktemp -d)
trap 'rm -r "$scratch"' EXIT
face=(90 110 220 220) picture=$scratch/picture.png

# fails CODE MESSAGE ARGUMENT...
fails() {
    local code=0
    "$program" "${@:3}" >/dev/null 2>"$scratch/message" || code=$?
    [[ $code == "$1" ]] && grep -qF "$2" "$scratch/message" && return
    echo "expected code $1 and '$2', but got $code and: $(<"$scratch/message")"
    return 1
}

fails 2 "usage:" "$model" "$image"
fails 1 "'9x' is not a whole number" "$model" "$image" 9x 110 220 220 "$picture"
fails 1 "cannot read the image" "$model" "$scratch/missing.png" "${face[@]}" "$picture"
fails 1 "is not a model folder" "$scratch" "$image" "${face[@]}" "$picture"
fails 1 "misses the image" "$model" "$image" 900 110 220 220 "$picture"
fails 1 "cannot be detected (status -13)" "$model" "$image" 0 0 30 30 "$picture"
fails 1 "cannot save the picture" "$model" "$image" "${face[@]}" "$scratch/picture.unknown"
ln -s "$model/VandrelModels" "$scratch"
fails 1 "estimator file is missing" "$scratch" "$image" "${face[@]}" "$picture"

"$program" "$model" "$image" "${face[@]}" "$picture" | tee "$scratch/points"
[[ $(grep -cE '^\w+ +[0-9]+ +[0-9]+ +[1-9][0-9]*$' "$scratch/points") == 14 && -s $picture ]]
