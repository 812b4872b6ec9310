#!/usr/bin/env bash
# Runs the printing tests against a print service of their own: a CUPS
# scheduler with its configuration, spool, logs and socket in a temporary
# folder, started here and stopped by its PID however the tests end. The
# tests make their queues on it (a file device written as PDF by the
# service's text filter) and read CUPS_SERVER and DOCHAZKA_TEST_PPD.
# Usage: run.sh TEST_BINARY [gtest arguments]
set -uo pipefail
tests=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
cupsd=/usr/sbin/cupsd
if [ ! -x "$cupsd" ] || [ "$(id -u)" -ne 0 ]; then
  echo "cups tests: need $cupsd and root (the scheduler drops to its own user for the filters); skipped"
  exit 77
fi
top=$(mktemp -d /tmp/dochazka-cups-XXXXXX)
chmod 755 "$top"
pid=""
stop() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$top"
}
trap stop EXIT
trap 'exit 1' INT TERM
mkdir -p "$top/etc" "$top/spool/tmp" "$top/state" "$top/cache" "$top/log" "$top/out"
chmod 1777 "$top/out"
cat >"$top/etc/cupsd.conf" <<CONF
Listen $top/cups.sock
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$top/etc/cups-files.conf" <<CONF
ServerRoot $top/etc
RequestRoot $top/spool
TempDir $top/spool/tmp
StateDir $top/state
CacheDir $top/cache
AccessLog $top/log/access_log
ErrorLog $top/log/error_log
PageLog $top/log/page_log
FileDevice Yes
SystemGroup root
CONF
"$cupsd" -f -c "$top/etc/cupsd.conf" -s "$top/etc/cups-files.conf" &
pid=$!
for _ in $(seq 100); do [ -S "$top/cups.sock" ] && break; sleep 0.1; done
if [ ! -S "$top/cups.sock" ]; then
  echo "cups tests: the print service did not start"
  cat "$top/log/error_log" 2>/dev/null
  exit 1
fi
export CUPS_SERVER="$top/cups.sock"
export DOCHAZKA_TEST_PPD="$here/pdf-file.ppd"
export DOCHAZKA_TEST_PRINT_OUT="$top/out"
unset LPDEST PRINTER
timeout 240 "$tests" "$@"
rc=$?
[ $rc -ne 0 ] && tail -20 "$top/log/error_log" 2>/dev/null
exit $rc
