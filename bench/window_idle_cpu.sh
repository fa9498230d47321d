#!/usr/bin/env bash
# CPU of the game's window loop on a scene that holds still, in the real window under Xvfb with
# SDL's software renderer: the game runs the scene, settles for a few seconds, then the share of
# a core it uses (user + system time from /proc) is measured over a span of seconds, together
# with the frames it drew and the frames it left undrawn (from its own log, when it writes one).
# Usage: bench/window_idle_cpu.sh [scene, default menu] [seconds, default 10] [build folder] [renderer]
# The scene "gameplay" waits for launch, "pause" is a run launched and then paused; any other game
# scene name works too. The renderer is "software" (the default) or "default", SDL's own choice
# (OpenGL where a GPU draws it, else the software renderer), or an SDL driver by name ("opengl").
# SDL_RENDER_VSYNC=0 in the environment turns vsync off.
set -euo pipefail
cd "$(dirname "$0")/.."
scene=${1:-menu}
seconds=${2:-10}
build=${3:-build/release}
renderer=${4:-software}
exe="$build/src/app/wreckdoll"
[ -x "$exe" ] || { echo "no game at $exe (build the Release tree first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WRECKDOLL_AUDIO=silent
case "$renderer" in
  software) export SDL_RENDER_DRIVER=software ;;
  default) unset SDL_RENDER_DRIVER ;;
  *) export SDL_RENDER_DRIVER="$renderer" ;;
esac
args=(--scene "$scene")
if [ "$scene" = pause ]; then
  # Launched half a second in; Escape pauses the run two seconds later, mid-flight.
  export WRECKDOLL_AUTOLAUNCH=1.0
  printf 'wait 150\nkey Escape\n' > "$work/pause.script"
  args=(--scene gameplay --script "$work/pause.script")
fi
# Inside the X session: start the game, let it settle, sample its CPU time twice.
xvfb-run -a bash -c '
  "$0" --cloud off --window 1280x720 --data-dir "$1/data" "${@:4}" > "$1/out" 2>&1 &
  game=$!
  ticks() { awk "{print \$14 + \$15}" /proc/$game/stat; }
  sleep 5
  t0=$(ticks); s0=$(date +%s.%N)
  sleep "$3"
  t1=$(ticks); s1=$(date +%s.%N)
  kill $game; wait $game 2> /dev/null || true
  hz=$(getconf CLK_TCK)
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" "BEGIN { printf \"%.1f %% of a core over %.1f s\n\", 100 * (b - a) / hz / (e - s), e - s }"
' "$exe" "$work" "$scene" "$seconds" "${args[@]}"
grep -m1 "Renderer:" "$work/data/wreckdoll.log" 2> /dev/null || true
echo "scene $scene, renderer $renderer, load average $(cut -d" " -f1-3 /proc/loadavg)"
