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

  # A free display number: the first with no X lock file.
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$WINE_RUN_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.05
  done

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
