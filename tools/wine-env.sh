# Sourced by tools/run-tests and tools/gallery: starts a fresh 32-bit Wine
# prefix, one Xvfb display and one persistent wineserver for the whole run,
# and stops exactly the processes it started when the shell exits.
# Expects WINE_RUN_DIR (a scratch folder owned by the caller).

wine_env_stop() {
  if [ -n "${WINESERVER_PID:-}" ]; then
    WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
    kill "$WINESERVER_PID" 2>/dev/null || true
    wait "$WINESERVER_PID" 2>/dev/null || true
  fi
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

wine_env_start() {
  : "${WINE_RUN_DIR:?}"
  rm -rf "$WINE_RUN_DIR/prefix"
  mkdir -p "$WINE_RUN_DIR"
  export WINEPREFIX="$WINE_RUN_DIR/prefix"
  export WINEARCH=win32
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  trap wine_env_stop EXIT

  # Xvfb picks a free display number itself and writes it to fd 3.
  local dfile="$WINE_RUN_DIR/display"
  rm -f "$dfile"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dfile" >"$WINE_RUN_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 1 200); do
    [ -s "$dfile" ] && break
    sleep 0.05
  done
  if [ ! -s "$dfile" ]; then
    echo "Xvfb did not start; see $WINE_RUN_DIR/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$dfile")"

  mkdir -p "$WINEPREFIX"
  # The persistent server first, so the boot and every test share it.
  wineserver -p -f >"$WINE_RUN_DIR/wineserver.log" 2>&1 &
  WINESERVER_PID=$!
  if ! wineboot -i >"$WINE_RUN_DIR/wineboot.log" 2>&1; then
    echo "wineboot failed; see $WINE_RUN_DIR/wineboot.log" >&2
    return 1
  fi
  # No window manager under Xvfb: unmanaged windows, no crash dialog, no sound.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d "" /f >/dev/null 2>&1
}
