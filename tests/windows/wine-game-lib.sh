# Shared by the checks of the installed Windows program under Wine (sourced): a Wine prefix of
# the check's own with the game installed into it, the game started with its debug console on a
# pair of pipes, its window found, its console asked, and everything stopped again.
# Needs Wine, sqlite3, xdotool and a private X server (scripts/xvfb-lib.sh).
# shellcheck shell=bash
# shellcheck disable=SC2034  # user_dir, game_exe and game_status are read by the scripts

wine_game_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$wine_game_root/scripts/windows-deps/wine-env.sh"

# wine_game_prefix <folder> <user name>: a fresh Wine prefix whose Windows user (and so the
# profile folder C:\users\<name> with the temporary and data folders) has the given name.
# Sets user_dir.
wine_game_prefix() {
  export WINEPREFIX="$1" USER="$2" LOGNAME="$2"
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  user_dir="$WINEPREFIX/drive_c/users/$USER"
  [ -d "$user_dir" ] || { echo "no profile folder for $USER in $WINEPREFIX" >&2; return 1; }
}

# wine_game_install <installer> [Windows folder]: a silent install (into the given folder, or
# the installer's own default). Sets game_exe to the installed program's path on this machine.
wine_game_install() {
  local installer="$1" folder="${2:-}"
  if [ -n "$folder" ]; then
    wine "$installer" /S "/D=$folder"
    game_exe="$(winepath -u "$folder\\skidlark.exe" 2>/dev/null)"
  else
    wine "$installer" /S
    game_exe="$user_dir/AppData/Local/Programs/skidlark/skidlark.exe"
  fi
  [ -f "$game_exe" ] || { echo "no skidlark.exe after the install ($game_exe)" >&2; return 1; }
}

# wine_game_console_on: turns the debug console on in the player's store (a fresh store is made
# as the game itself would make it).
wine_game_console_on() {
  local data="$user_dir/AppData/Local/com.lumora.skidlark"
  mkdir -p "$data"
  sqlite3 "$data/store.sqlite3" \
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;
     INSERT OR REPLACE INTO kv VALUES ('skidlark.debug', '1');"
}

# wine_game_start <work folder> [VAR=value...]: starts the installed game, its standard input
# and output on pipes in the work folder (descriptors 7 and 8), its error stream in game.log
# there. Sets game_pid.
wine_game_start() {
  local work="$1"
  shift
  rm -f "$work/console-in" "$work/console-out"
  mkfifo "$work/console-in" "$work/console-out"
  (cd "$(dirname "$game_exe")" && exec env "$@" wine skidlark.exe <"$work/console-in" >"$work/console-out" \
    2>"$work/game.log") &
  game_pid=$!
  exec 7>"$work/console-in" 8<"$work/console-out"
}

# wine_game_window [seconds]: waits for a visible window titled skidlark; prints its id.
wine_game_window() {
  local tries=$(( ${1:-60} * 4 )) window
  for _ in $(seq 1 "$tries"); do
    window="$(xdotool search --onlyvisible --name '^skidlark$' 2>/dev/null | head -n1 || true)"
    [ -n "$window" ] && { echo "$window"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}

# wine_game_ask <command>: one console line in, its answer out (without Windows' line end).
wine_game_ask() {
  local answer
  echo "$1" >&7
  IFS= read -r -t 20 answer <&8 || return 1
  echo "${answer%$'\r'}"
}

# wine_game_wait_answer <command> <pattern> [seconds]: asks until the answer matches the
# extended regular expression; prints the last answer.
wine_game_wait_answer() {
  local answer="" tries=$(( ${3:-60} * 2 ))
  for _ in $(seq 1 "$tries"); do
    answer="$(wine_game_ask "$1" || true)"
    if [[ "$answer" =~ $2 ]]; then
      echo "$answer"
      return 0
    fi
    sleep 0.5
  done
  echo "$answer"
  return 1
}

# wine_game_stop: a close request, as the title bar's button sends; sets game_status to the
# exit status. (Not in a command substitution: only this shell can wait for the game.)
wine_game_stop() {
  game_status=0
  wine taskkill /im skidlark.exe >/dev/null 2>&1 || true
  wait "$game_pid" || game_status=$?
  exec 7>&- 8<&-
}
