#!/usr/bin/env bash
# The Windows port's tests, under Wine (run by scripts/test after
# scripts/windows has built the port):
#   - the Windows pieces of the platform layer (windows_platform_test.exe)
#   - the Linux end-to-end tour and level tests, driving the Windows game
#   - a Config.cfg written on Windows is the Linux one, byte for byte
#   - the game in a folder whose name is outside the ANSI code page
#   - --help answers from a program without a console window
#   - the installer installs silently, the installed game saves in
#     %APPDATA%\Drainfall, the uninstaller leaves the saves
#   scripts/ports/windows-test.sh [windows-build-dir] [native-build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:-$root/build-windows}
native=${2:-$root/build}

fail() {
  printf '[windows-test] FAILED: %s\n' "$*" >&2
  exit 1
}
say() { printf '[windows-test] %s\n' "$*" >&2; }

for f in "$dir/game/drainfall.exe" "$dir/tests/windows_platform_test.exe" "$native/tests/e2e_tour_test"; do
  [ -f "$f" ] || fail "$f is missing: run scripts/windows and scripts/build first"
done
installer=$(ls "$dir"/drainfall-*-win64.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] || fail "no installer in $dir: run scripts/windows"
command -v wine >/dev/null || fail "wine is missing (apt-get install wine wine64)"

# A Wine prefix of our own, kept beside the build (the first start of a
# prefix takes a while); no Mono or Gecko prompts, no Wine chatter, no
# window and no sound unless a test asks.
export WINEPREFIX=$dir/wine-prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
work=$(mktemp -d "${TMPDIR:-/tmp}/drainfall-wine-test-XXXXXX")
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# Wine's output only into files (see scripts/ports/wine-game).
run_wine() {
  local log=$1
  shift
  wine "$@" >"$log" 2>&1 </dev/null
}

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "making the Wine prefix $WINEPREFIX"
  wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot (log: $work/wineboot.log)"
fi
wineserver -p >/dev/null 2>&1 </dev/null  # stays up between the runs below
wine_user=$(wine cmd /c echo %USERNAME% 2>/dev/null </dev/null | tr -d '\r')
appdata=$WINEPREFIX/drive_c/users/$wine_user/AppData/Roaming
[ -d "$appdata" ] || fail "no AppData\\Roaming folder in the prefix ($appdata)"

# ---- the platform pieces; the logoff test needs a window, so a display.
# Wine's processes share the display their server was started with: this
# one gets a server of its own, started under Xvfb.
say "windows_platform_test.exe"
export DRAINFALL_TEST_GAME_DIR=$dir/game
game_path=$(winepath -w "$dir/game")
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
if ! WINEPATH="$game_path" xvfb-run -a -s "-screen 0 1024x768x24" \
  env -u SDL_VIDEODRIVER wine "$dir/tests/windows_platform_test.exe" >"$work/platform.log" 2>&1 </dev/null; then
  tail -n 40 "$work/platform.log" >&2
  fail "windows_platform_test.exe"
fi
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wineserver -p >/dev/null 2>&1 </dev/null
grep -q "PASSED" "$work/platform.log" || fail "windows_platform_test.exe ran no tests"

# ---- the end-to-end tests of the Linux build, on the Windows game
export DRAINFALL_TEST_GAME=$root/scripts/ports/wine-game DRAINFALL_WINE_EXE=$dir/game/drainfall.exe
for t in e2e_tour_test e2e_level_test; do
  say "$t under Wine"
  if ! "$native/tests/$t" >"$work/$t.log" 2>&1; then
    tail -n 40 "$work/$t.log" >&2
    fail "$t under Wine"
  fi
done
unset DRAINFALL_TEST_GAME DRAINFALL_TEST_GAME_DIR

# ---- the same script writes the same Config.cfg on both systems: a new
# profile with a name outside ASCII, the music turned down.
say "Config.cfg written on Windows and on Linux"
cat >"$work/settings.txt" <<'EOF'
340 text Zoë
345 key 13
400 clickon b_mainmenu_options
440 clickon b_options_sound
480 clickon b_sound_musicmin
482 clickon b_sound_musicmin
490 key 27
530 key 27
EOF
for side in linux windows; do
  cp -r "$dir/game" "$work/$side"
  rm -f "$work/$side/Config.cfg"
done
"$native/game/drainfall" --headless --dir "$work/linux" --frames 600 --script "$work/settings.txt" \
  >"$work/linux.log" 2>&1 || fail "the Linux game (log: $work/linux.log)"
run_wine "$work/windows.log" "$work/windows/drainfall.exe" --headless --dir "$work/windows" --frames 600 \
  --script "$work/settings.txt" || fail "the Windows game (log: $work/windows.log)"
[ -f "$work/linux/Config.cfg" ] || fail "the Linux game wrote no Config.cfg"
cmp "$work/linux/Config.cfg" "$work/windows/Config.cfg" || fail "Config.cfg differs between Linux and Windows"

# ---- a portable copy in a folder named outside the ANSI code page
say "the game in a folder called Zoë-σж"
uni="$work/Zoë-σж/Drainfall"
mkdir -p "$(dirname "$uni")"
cp -r "$dir/game" "$uni"
rm -f "$uni/Config.cfg"
(cd "$work" && run_wine "$work/unicode.log" "$uni/drainfall.exe" --headless --log-states --frames 600 \
  --script "$work/settings.txt") || fail "the game in a Unicode folder (log: $work/unicode.log)"
grep -q "state" "$work/unicode.log" || fail "the game in a Unicode folder logged no state"
cmp "$work/linux/Config.cfg" "$uni/Config.cfg" || fail "the game in a Unicode folder saved elsewhere or otherwise"

# ---- a program without a console window still answers --help
say "--help"
run_wine "$work/help.log" "$dir/game/drainfall.exe" --help || fail "--help ended with an error"
grep -q -- "--script" "$work/help.log" || fail "--help printed nothing (log: $work/help.log)"

# ---- install, play, uninstall
say "installer"
run_wine "$work/install.log" "$installer" /S || fail "the installer (log: $work/install.log)"
instdir=$WINEPREFIX/drive_c/Program\ Files/Drainfall
[ -f "$instdir/bin/drainfall.exe" ] || fail "the installer put no bin\\drainfall.exe into $instdir"
[ -f "$instdir/share/drainfall/Data/data.fgg" ] || fail "the installer put no data into $instdir"
rm -rf "$appdata/Drainfall"
run_wine "$work/installed.log" "$instdir/bin/drainfall.exe" --headless --frames 600 --script "$work/settings.txt" ||
  fail "the installed game (log: $work/installed.log)"
cmp "$work/linux/Config.cfg" "$appdata/Drainfall/Config.cfg" ||
  fail "the installed game did not save into %APPDATA%\\Drainfall"
[ ! -e "$instdir/share/drainfall/Config.cfg" ] || fail "the installed game saved into its own folder"
# The uninstaller runs on as a copy of itself: wait for the files to go.
run_wine "$work/uninstall.log" "$instdir/Uninstall.exe" /S || fail "the uninstaller (log: $work/uninstall.log)"
for _ in $(seq 60); do
  [ -e "$instdir/bin/drainfall.exe" ] || break
  sleep 1
done
[ ! -e "$instdir/bin/drainfall.exe" ] || fail "the uninstaller left the program"
[ ! -e "$instdir/share/drainfall/Data" ] || fail "the uninstaller left the data"
[ -f "$appdata/Drainfall/Config.cfg" ] || fail "the uninstaller removed the player's saves"

say "all passed"
