# Sourced by the printing tests and the benches: a print service of their
# own, a CUPS scheduler with its configuration, spool, logs and socket in a
# folder of the caller's, started in the background and stopped by its PID.
#
#   print_service_start TOP HISTORY   (HISTORY: Yes keeps finished jobs to be
#                                      read back, No throws them away)
#   print_service_stop
#
# print_service_start returns 1 when the scheduler cannot be run here (it
# needs root: it drops to its own user for the filters) or did not start;
# once it is up, CUPS_SERVER names its socket.
print_service_pid=""

print_service_start() {
  local top=$1 history=$2 cupsd=/usr/sbin/cupsd
  [ -x "$cupsd" ] && [ "$(id -u)" -eq 0 ] || return 1
  mkdir -p "$top/etc" "$top/spool/tmp" "$top/state" "$top/cache" "$top/log"
  cat >"$top/etc/cupsd.conf" <<CONF
Listen $top/cups.sock
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
PreserveJobFiles No
PreserveJobHistory $history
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
  print_service_pid=$!
  for _ in $(seq 100); do [ -S "$top/cups.sock" ] && break; sleep 0.1; done
  [ -S "$top/cups.sock" ] || return 1
  export CUPS_SERVER="$top/cups.sock"
  unset LPDEST PRINTER
}

print_service_stop() {
  [ -n "$print_service_pid" ] || return 0
  kill "$print_service_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$print_service_pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$print_service_pid" 2>/dev/null
  wait "$print_service_pid" 2>/dev/null
  print_service_pid=""
}
