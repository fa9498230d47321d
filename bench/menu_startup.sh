#!/usr/bin/env bash
# Start-up time of the game to the first frame of the menu, measured from the process start (the
# game logs it from its own entry in the kernel's process table), in the real window under Xvfb
# with SDL's software renderer. Runs the Release build five times and prints each figure and the
# median. Usage: bench/menu_startup.sh [build folder, default build/release] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}
exe="$build/src/app/wreckdoll"
[ -x "$exe" ] || { echo "no game at $exe (build the Release tree first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'scene menu\nwait 2\nquit\n' > "$work/script"
figures=()
for i in $(seq "$runs"); do
  rm -rf "$work/data"
  SDL_RENDER_DRIVER=software WRECKDOLL_AUDIO=silent xvfb-run -a "$exe" --cloud off --window 1280x720 \
    --data-dir "$work/data" --script "$work/script" > /dev/null 2>&1
  ms=$(sed -n "s/.*The menu's first frame: \([0-9]*\) ms.*/\1/p" "$work/data/wreckdoll.log")
  echo "run $i: $ms ms"
  figures+=("$ms")
done
median=$(printf '%s\n' "${figures[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "median: $median ms (target: under 1500 ms)"
