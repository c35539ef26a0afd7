#!/usr/bin/env bash
# check_exports.sh LIBRARY HEADER
# The library exports what the header declares and nothing else, and needs two modules of OpenCV.
set -euo pipefail

declared=$(grep -oP 'TESMARK_CALL \KQRAV3_LX_\w+' "$2" | sort)
[[ $(wc -l <<<"$declared") == 11 ]]
diff <(echo "$declared") <(nm --dynamic --defined-only --format=just-symbols "$1" | sort)
diff <(printf '%s\n' core imgproc) <(readelf --dynamic "$1" | grep -oP 'NEEDED.*libopencv_\K\w+' | sort)
