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
if [ ! -x /usr/sbin/cupsd ] || [ "$(id -u)" -ne 0 ]; then
  echo "cups tests: need /usr/sbin/cupsd and root (the scheduler drops to its own user for the filters); skipped"
  exit 77
fi
top=$(mktemp -d /tmp/dochazka-cups-XXXXXX)
chmod 755 "$top"
. "$here/../../scripts/print-service.sh"
stop() {
  print_service_stop
  rm -rf "$top"
}
trap stop EXIT
trap 'exit 1' INT TERM
mkdir -p "$top/out"
chmod 1777 "$top/out"
if ! print_service_start "$top" Yes; then
  echo "cups tests: the print service did not start"
  cat "$top/log/error_log" 2>/dev/null
  exit 1
fi
export DOCHAZKA_TEST_PPD="$here/pdf-file.ppd"
export DOCHAZKA_TEST_PRINT_OUT="$top/out"
timeout 240 "$tests" "$@"
rc=$?
[ $rc -ne 0 ] && tail -20 "$top/log/error_log" 2>/dev/null
exit $rc
