#!/usr/bin/env bash
# The first ten minutes, played on the real window under a virtual X display and driven only by
# the window system's keyboard and mouse (xdotool): the menu, the level list wheeled to its last
# level and back, the first level, an alt-tab in the middle of a swing, a run whose count-downs
# are skipped, launches until the coins buy the first vehicle, the results, a try again, the
# vehicle picker, the next level ridden on the bought vehicle, an achievement prize collected,
# a setting, quit, a restart that must find everything kept, a new sky and ground chosen on the colours page and seen in the next
# run, a five-times advertisement left with Esc while it plays, the first day's gift, a free spin
# of the wheel and its clock, the seasonal event's panel with the runs counted and the day's login
# collected, and the next day's gift paid once over two starts. What the player
# sees is read from the game's state trace (WRECKDOLL_TRACE) and from pictures of the window.
#
# usage: playthrough.sh WRECKDOLL_EXE OUT_DIR   (exits 77, a skip, where the tools are missing)
set -euo pipefail
EXE=$1
OUT=$2
DATA=$OUT/data
TRACE=$OUT/trace.txt
W=800 H=450
. "$(dirname "$0")/window_driver.sh"
require_tools xvfb-run xdotool xmessage import identify compare convert sqlite3
under_xvfb "$0" "$@"
game_environment
# The calendar the game sees: a first day, and later the next.
export WRECKDOLL_CLOCK=2027-03-01T10:00:00

# With an amount: the day's gift opens first and is collected (it must pay that amount).
start_game() {
    start_window
    if [ -n "${1:-}" ]; then
        wait_for "^scene=menu .*buttons=.*Collect@" 30
        local before
        before=$(field coins)
        shot "gift-$1"
        click Collect
        wait_for "coins=$((before + $1)) "
    fi
    wait_for "^scene=menu .*buttons=Play@" 30
    # The menu's first frames are its slowest (its pictures are made): on a busy machine the
    # window may still show the title for a moment.
    sleep 1
}

quit_game() {
    wait_for "scene=menu .*buttons=Play@"
    key Escape
    wait_for "buttons=.*Ok@"
    shot quit-box
    key Return
    expect_exit_0
}

# One launch at full swing, through the offer to revive, to the results.
launch_to_results() {
    wait_for "state=PREGAME_READY"
    # Held until the bar is nearly full, however slowly frames come.
    xdotool keydown space
    wait_for "power=(8|9|10) " 20
    xdotool keyup space
    wait_for "state=SIMULATING"
    run_to_results
}

# 1. The first day's gift, the menu, the level list, the first level.
start_game 100
shot menu
key Return
wait_for "focus=Level "
shot levels menu
first_level=$(field focus)

# The mouse's wheel takes the list down to its last level and back up to the first.
button_y() { last | sed -n "s/.*buttons=\(.*\)/;\1;/p" | grep -o ";$1@[0-9-]*,[0-9-]*;" | head -1 | sed 's/.*,//; s/;//'; }
wheel_until_shown() {
    local deadline=$(( $(now) + 30000 )) y
    xdotool mousemove --window "$WID" $((W / 2)) $((H / 2))
    while :; do
        y=$(button_y "$1")
        [ -n "$y" ] || fail "no button $1 in the list"
        [ "$y" -gt $((H / 8)) ] && [ "$y" -lt $((H * 7 / 8)) ] && return 0
        [ "$(now)" -lt "$deadline" ] || fail "the wheel did not bring $1 into view (at y=$y)"
        xdotool click "$2"
        sleep 0.1
    done
}
last_level=$(last | grep -o ";Level [^@;]*@" | tail -1 | tr -d ';@')
[ -n "$last_level" ] && [ "$last_level" != "$first_level" ] || fail "the level list has one level ($last_level)"
wheel_until_shown "$last_level" 5
shot levels-end levels
wheel_until_shown "$first_level" 4
key Return
wait_for "^scene=gameplay state=PREGAME_READY"
shot level levels

# 2. Alt-tab mid-swing: another window takes the focus while Space is held. The window system
# lets go of Space as the focus goes: that launches nothing, and the run waits on the pause panel.
xmessage -geometry +0+0 "another window" 2>/dev/null &
other=$!
other_window=
deadline=$(( $(now) + 10000 ))
until [ -n "$other_window" ]; do
    [ "$(now)" -lt "$deadline" ] || fail "no other window to switch to"
    sleep 0.1
    other_window=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -1)
done
xdotool keydown space
wait_for "power=([3-9]|10) " 20
xdotool windowfocus --sync "$other_window"
wait_for "state=PAUSE" 10
xdotool keyup space
sleep 1
grep -q "state=SIMULATING" "$TRACE" && fail "the doll was launched by the focus going"
shot alt-tab level
kill "$other" 2>/dev/null || true
xdotool windowfocus --sync "$WID"
key Escape # back from the pause panel, the swing starts afresh
wait_for "state=PREGAME_READY .*power=0 "

# 3. A run whose count-downs are skipped: one press for the run's count-down, one for the offer to
# revive; the run ends at once and the results follow half a second later.
xdotool keydown space
wait_for "power=(8|9|10) " 20
xdotool keyup space
wait_for "state=SIMULATING"
wait_for "SkipCountButton@" 30
shot count-down level
# Each press is answered within a few frames (the time the pictures take is not counted).
pressed_at=$(now)
key space
wait_for "NoThanksButton@" 5
count_skipped=$(( $(now) - pressed_at ))
shot revival-offer count-down
pressed_at=$(now)
key space
wait_for "state=POSTGAME" 5
offer_skipped=$(( $(now) - pressed_at ))
echo "skipped: the count-down in $count_skipped ms, the revival offer in $offer_skipped ms"
# Well under the three seconds each wait lasts unskipped, with room for a slow machine's frames.
[ "$count_skipped" -le 2000 ] && [ "$offer_skipped" -le 2000 ] || fail "a skip took more than two seconds"
wait_for "state=POSTGAME .*ReplayButton@"
shot results level

# 4. Results, coins; try again (R) until the coins buy the cheapest vehicle (300).
sleep 1.5 # the coins count up
coins=$(field coins)
[ "$coins" -gt 0 ] || fail "no coins after the first run"
runs=1
while [ "$(field coins)" -lt 300 ] && [ "$runs" -lt 6 ]; do
    key r
    launch_to_results
    sleep 1.5
    runs=$((runs + 1))
done
coins=$(field coins)
echo "after $runs runs: $coins coins"
[ "$coins" -ge 300 ] || fail "$runs runs did not earn the 300 coins of the cheapest vehicle"
key r
wait_for "state=PREGAME_READY"

# 5. The vehicle picker: the bicycle, bought and used.
click VehicleButton
wait_for "buttons=.*TileVEHICLE1@"
shot picker level
click TileVEHICLE1
wait_for "buttons=.*BuyButton@"
click BuyButton
wait_for "coins=$((coins - 300)) "
if last | grep -q "buttons=.*UseButton@"; then click UseButton; fi
wait_for "state=PREGAME_READY .*buttons=.*LaunchButton@"
vehicle=$(field vehicle)
[ "$vehicle" != "-" ] || fail "the bought vehicle is not under the doll"
echo "bought and riding: $vehicle"
shot vehicle picker

# 6. Back to the menu and into the next level.
key Escape
wait_for "state=PAUSE|scene=menu"
if last | grep -q "state=PAUSE"; then click MenuButton 2>/dev/null || key Escape; fi
wait_for "^scene=menu .*buttons=Play@" 20
key Return
wait_for "focus=Level "
key Down
deadline=$(( $(now) + 5000 ))
while [ "$(field focus)" = "$first_level" ]; do
    [ "$(now)" -lt "$deadline" ] || fail "Down did not move to the next level"
    sleep 0.1
done
key Return
# A locked level is unlocked for its price by the first press (a box may ask first); the next plays it.
deadline=$(( $(now) + 15000 ))
presses=1
until last | grep -q "^scene=gameplay"; do
    [ "$(now)" -lt "$deadline" ] || fail "the next level did not open"
    sleep 1
    last | grep -q "^scene=gameplay" && break
    if last | grep -Eq "buttons=.*(Ok|OkWithCoin)@"; then
        shot unlock-box levels
        if last | grep -q "OkWithCoin@"; then click OkWithCoin; else click Ok; fi
    elif [ "$presses" -lt 3 ]; then
        key Return
        presses=$((presses + 1))
    fi
done
wait_for "^scene=gameplay state=PREGAME_READY"
# Every level starts on foot; the bought vehicle is one Use away and costs nothing more.
[ "$(field vehicle)" = "-" ] || fail "the next level did not start on foot ($(field vehicle))"
balance=$(field coins)
click VehicleButton
wait_for "buttons=.*TileVEHICLE1@"
click TileVEHICLE1
wait_for "buttons=.*UseButton@"
click UseButton
wait_for "state=PREGAME_READY .*vehicle=$vehicle .*LaunchButton@"
[ "$(field coins)" = "$balance" ] || fail "using an owned vehicle cost coins: $balance, now $(field coins)"
shot next-level level
launch_to_results
grep -q "state=SIMULATING vehicle=$vehicle " "$TRACE" || fail "the next level's run was not on the $vehicle"
shot next-results next-level
sleep 1.5
balance=$(field coins)
key Escape
wait_for "^scene=menu .*buttons=Play@" 20

# 6b. The runs so far reached the first goal of "Complete 2 dismounts" (and maybe the next, of 4):
# the badge counts it, the achievement list pays 100 coins and then 130 for each step reached, and
# back on the menu the badge counts one less.
# The badge counts once the menu has read the goals: wait for it rather than read the first line.
wait_for "^scene=menu .*waiting=[1-9]" 10
waiting=$(field waiting)
[ "$waiting" -ge 1 ] || fail "no achievement prize waiting after $((runs + 1)) runs"
shot achievement-badge menu
click Achievement
wait_for "buttons=.*Collect ACHIE_completedismount@"
shot achievements
prize=100 steps=0
while last | grep -q "buttons=.*Collect ACHIE_completedismount@"; do
    [ "$steps" -lt 3 ] || fail "the runs' achievement stays collectable after $steps prizes"
    before=$(field coins)
    click "Collect ACHIE_completedismount"
    wait_for "coins=$((before + prize)) "
    steps=$((steps + 1)) prize=130
done
shot achievement-collected
key Escape
wait_for "^scene=menu .*waiting=$((waiting - 1)) .*buttons=Play@"
balance=$(field coins)
echo "collected $steps achievement prizes: $waiting waiting, now $((waiting - 1)); balance $balance"

# 7. A setting: the sound off.
click Settings
wait_for "buttons=.*Sound@"
click Sound
sleep 0.5
# The settings group is a row of small buttons beside the cog.
shot settings menu 2000
key Escape
quit_game

# The colour of a picture's top row in the middle, as RRGGBB: the sky above everything.
sky_colour() { convert "$1" -crop "1x1+$((W / 2))+1" -depth 8 txt: | grep -o "#[0-9A-F]\{6\}" | head -1 | tr -d '#'; }

# 8. Everything kept after a restart.
q() { sqlite3 "$DATA/prefs.db" "SELECT value FROM prefs WHERE key='$1'"; }
[ "$(q Sound)" = 0 ] || fail "the sound setting was not kept ($(q Sound))"
q ShopItemOwned | grep -q "VEHICLE1" || fail "the bicycle is not owned ($(q ShopItemOwned))"
best=$(q BestScore)
echo "$best" | grep -Eq ":[1-9]" || fail "no best score kept ($best)"
# A player further on: every level's bonus full, so a run earns the five-times offer.
sqlite3 "$DATA/prefs.db" "UPDATE prefs SET value = 1e9 WHERE key LIKE 'TotalLevelScore_%'"
start_game
[ "$(field coins)" = "${balance%.*}" ] || fail "the balance was not kept: $(field coins), had $balance"
shot restart

# 9. The colours: the second sky and the third ground, seen in the menu at once and in the next run.
sky_before=$(sky_colour "$OUT/level.png")
click CustomColor
wait_for "buttons=.*SkyNext@"
shot colours restart
click SkyNext
sleep 0.3
click GroundNext
sleep 0.3
click GroundNext
sleep 0.5
shot colours-changed colours 400
key Escape
wait_for "^scene=menu .*buttons=Play@" 20

# 10. Five times the coins: the advertisement watched, and Esc pressed while it plays. The results
# are gone by its end, and the bonus is paid all the same.
key Return
wait_for "focus=Level "
key Return
wait_for "^scene=gameplay state=PREGAME_READY"
shot coloured-level level
sky_after=$(sky_colour "$OUT/coloured-level.png")
echo "the run's sky: $sky_before before, $sky_after after the change"
# The first sky is blue at the top, the second a warm orange.
red=$((16#${sky_after:0:2})) blue=$((16#${sky_after:4:2}))
[ "$red" -gt $((blue + 60)) ] || fail "the next run's sky is not the chosen one ($sky_after)"
before=$(field coins)
launch_to_results
wait_for "buttons=.*X5Button@.*MenuButton@"
balance=$(field coins)
# The offer multiplies the run's own coins, not the level's coins picked up on the way.
earned=$(field runcoins)
[ "$earned" -gt 100 ] || fail "a run with the full bonus earned $earned coins ($((balance - before)) with the level's): no five-times offer"
click X5Button
wait_for "buttons=.*AdSkip@"
shot x5-ad
key Escape
wait_for "^scene=menu " 20
balance=$((balance + 5 * earned))
wait_for "^scene=menu .*coins=$balance .*buttons=Play@" 20
echo "five times $earned paid after the results were gone: $balance"
shot x5-paid x5-ad

# 11. The spin wheel: the free spin turns to its prize, then its clock counts to the next.
click Spin
wait_for "buttons=.*FreeSpin@"
shot spin
click FreeSpin
wait_for "buttons=.*PrizeOk@" 20
shot spin-prize spin
click PrizeOk
wait_for "buttons=.*SpinButton@" # the first day's spin is still held
last | grep -q "FreeSpin@" && fail "the free spin was ready again at once"
shot spin-timer
grep -q "SPIN slot" "$DATA/wreckdoll.log" || fail "no spin in the log"
key Escape
wait_for "^scene=menu .*buttons=Play@"

# 12. The seasonal event: every run counted as a dismount of the day's mission, and the day's
# first start (not the restart) as its login, collected for its EXP; the first prize is owned.
dismounts=$(q Halloween_1_DismountTime_Progress)
[ "${dismounts%.*}" -ge $((runs + 2)) ] || fail "$((runs + 2)) runs but $dismounts dismounts counted"
logins=$(q Halloween_1_Login_Progress)
[ "${logins%.0}" = 1 ] || fail "two starts in a day counted as $logins logins"
click Halloween
wait_for "buttons=.*MissionCollect0@.*PrizeCollect0@|buttons=.*PrizeCollect0@.*MissionCollect0@"
shot event x5-paid
click MissionCollect0
sleep 0.5
exp=$(q HalloweenTotalExp)
[ "${exp%.0}" = 100 ] || fail "the login's 100 EXP were not collected ($exp)"
click PrizeCollect0
wait_for "buttons=.*Ok@"
shot event-prize event
click Ok
sleep 0.5
q ShopItemOwned | grep -q "DOLL2" || fail "the first milestone's doll is not owned ($(q ShopItemOwned))"
key Escape
quit_game

# 13. The next day: its gift (the second of the cycle) once, however often the game starts.
export WRECKDOLL_CLOCK=2027-03-02T10:00:00
start_game 150
balance=$(field coins)
quit_game
start_game
[ "$(field coins)" = "$balance" ] || fail "the day paid twice: $(field coins), had $balance"
[ "$(q Spin)" = 2 ] || fail "two days should hold a spin each: $(q Spin)"
quit_game
logins=$(q Halloween_2_Login_Progress)
[ "${logins%.0}" = 1 ] || fail "the event's next day counted $logins logins over two starts"
[ "$(q BackgroundID)" = 1 ] && [ "$(q GroundColor)" = 2 ] || fail "the colours were not kept ($(q BackgroundID), $(q GroundColor))"
echo "best scores: $best; balance $balance; owned $(q ShopItemOwned)"

# The log must not fill with errors.
errors=$(grep -c "\[error\]" "$DATA/wreckdoll.log" || true)
[ "$errors" -le 3 ] || { grep "\[error\]" "$DATA/wreckdoll.log" | sort | uniq -c | sort -rn | head >&2; fail "$errors errors in the log"; }
echo "played through"
