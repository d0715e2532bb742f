#!/bin/sh
# Runs a command inside a private session bus with an unlocked Secret Service, so tests of
# the credential store never reach the user's own keyring and never wait on a prompt.
set -u
tmp=$(mktemp -d)
mkdir -p "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run"
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
dbus-run-session -- sh -c '
    printf pw | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null 2>&1
    "$@"
    rc=$?
    # The daemon outlives the bus otherwise; stop exactly the one this session started.
    pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets \
          2>/dev/null | awk "/uint32/ {print \$2}")
    [ -n "$pid" ] && kill "$pid"
    exit $rc' sh "$@"
rc=$?
rm -rf "$tmp"
exit $rc
