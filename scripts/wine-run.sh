#!/usr/bin/env bash
# Runs one Windows program under Wine, headless, in this checkout's own Wine prefix (in the user's
# cache folder); the exit code is the program's. CTest of the Windows build runs every test
# through this.
set -euo pipefail
checkout=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${TV_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane-ventrel/wine-$(printf %s "$checkout" | md5sum | cut -c1-12)}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts when the prefix is made; no window system needed.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$(dirname "$WINEPREFIX")"
if [ "${1:-}" = --print-prefix ]; then
  echo "$WINEPREFIX"
  exit 0
fi
exec wine "$@"
