#!/usr/bin/env bash
# tessel-cli channel sessions against a real tessel-channeld on loopback: two
# members chat and edit one team and see the same changes in the same order;
# refused joins, bad actions and the server-information document.
set -u
cli=$1
server=$2
fails=0
check() { # name expected actual
  if [ "$2" != "$3" ]; then
    echo "FAIL $1"; echo "  expected: $2"; echo "  actual:   $3"; fails=$((fails + 1))
  else
    echo "ok   $1"
  fi
}

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

"$server" --port 0 > "$tmp/port" 2> "$tmp/server.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/port" ] && break; sleep 0.1; done
port=$(head -1 "$tmp/port")
[ -n "$port" ] || { echo "FAIL the server did not start"; cat "$tmp/server.log"; exit 1; }
session=("$cli" channel --host 127.0.0.1 --port "$port" --no-proxy)

# Waits until FILE has at least N lines matching PATTERN (10 s at most).
wait_for() { # file pattern n
  for _ in $(seq 100); do
    [ "$(grep -c -- "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# Two members driven line by line through their standard input.
mkfifo "$tmp/bob.in" "$tmp/ann.in"
"${session[@]}" --join Guild --nick Bob --stdin < "$tmp/bob.in" > "$tmp/bob.out" 2> "$tmp/bob.err" &
bob=$!; pids+=($bob)
exec 3> "$tmp/bob.in"
wait_for "$tmp/bob.out" '"outcome":"joined"' 1 || echo "FAIL Bob did not join"
"${session[@]}" --join GUILD --nick Ann --stdin < "$tmp/ann.in" > "$tmp/ann.out" 2> "$tmp/ann.err" &
ann=$!; pids+=($ann)
exec 4> "$tmp/ann.in"
wait_for "$tmp/bob.out" '"name":"Ann"' 1 || echo "FAIL Bob did not see Ann join"

code=OwFj0xfzITOMMMHMie4O0kxZ6P
# Each side acts once it has seen the other's last change, so the end state is
# known; the order of the packets both print must be the same anyway.
echo 'chat hello "all" of you' >&4
echo 'text 3 Evi "Blade" "Runs first"' >&4
wait_for "$tmp/bob.out" '"assignee":"Evi"' 1 || echo "FAIL Bob did not see Ann's change"
echo "skill 4 $code" >&3
echo 'chat from Bob' >&3
wait_for "$tmp/ann.out" '"changer":1,"slot":4' 1 || echo "FAIL Ann did not see Bob's change"
echo 'swap 3 4' >&4
echo 'copy 3 5 6' >&4
# Six changes (the swap sends two, the copy one a target), two chat lines:
# both wait until they have them all, then leave.
for who in bob ann; do
  wait_for "$tmp/$who.out" '"type":"character","packet":6,"channel":1,"changer":[12]' 6 || echo "FAIL $who missed changes"
  wait_for "$tmp/$who.out" '"type":"chat"' 2 || echo "FAIL $who missed chat lines"
done
echo quit >&3
echo quit >&4
wait $bob; bob_status=$?
wait $ann; ann_status=$?
exec 3>&- 4>&-
check "both sessions end well" "0 0" "$bob_status $ann_status"

check "every line is one JSON object" "ok" "$(python3 -c '
import json, sys
for name in sys.argv[1:]:
    for n, line in enumerate(open(name, encoding="utf-8"), 1):
        if not isinstance(json.loads(line), dict):
            sys.exit("%s:%d is no object" % (name, n))
print("ok")' "$tmp/bob.out" "$tmp/ann.out" 2>&1)"

# What both saw after Ann came in: chat lines and changes, in one order.
events() {
  python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    p = json.loads(line)
    if p["type"] == "chat":
        print("chat", p["sender"], p["text"])
    elif p["type"] == "character" and p["changer"] != 0:
        print("slot", p["slot"], "by", p["changer"], p["skill"], p["assignee"], repr(p["text"]))' "$1"
}
check "both members see the same changes in the same order" "$(events "$tmp/bob.out")" "$(events "$tmp/ann.out")"
check "the chat text arrives as typed" 'chat Ann hello "all" of you' "$(events "$tmp/bob.out" | grep '^chat Ann')"
# After the swap slot 3 holds Bob's skills and slot 4 Ann's assignee and text;
# the copy puts slot 3 into 5 and 6.
check "swap and copy leave the team as both asked" \
  "slot 3 by 2 $code  ''|slot 4 by 2  Evi 'Blade\\nRuns first'|slot 5 by 2 $code  ''|slot 6 by 2 $code  ''" \
  "$(events "$tmp/ann.out" | grep '^slot' | tail -4 | tr '\n' '|' | sed 's/|$//')"
check "the join is reported on stderr" "joined channel #1 (guild) as Ann" "$(grep joined "$tmp/ann.err")"

# Refused joins: a clear message and an exit status of their own.
mkfifo "$tmp/eve.in"
"${session[@]}" --join Secret --nick Eve --password "café" --stdin < "$tmp/eve.in" > "$tmp/eve.out" 2>&1 &
eve=$!; pids+=($eve)
exec 5> "$tmp/eve.in"
wait_for "$tmp/eve.out" '"outcome":"joined"' 1 || echo "FAIL Eve did not join"
"${session[@]}" --join SECRET --nick EVE --password "café" > /dev/null 2> "$tmp/err"; status=$?
check "nickname in use (any case)" "3|tessel-cli: Your nickname is used by another member of the channel. Please pick another one." \
  "$status|$(cat "$tmp/err" | grep tessel-cli)"
"${session[@]}" --join Secret --nick Dan --password cafe > /dev/null 2> "$tmp/err"; status=$?
check "wrong password" "4|tessel-cli: The password you provided does not match the channel's password." \
  "$status|$(cat "$tmp/err" | grep tessel-cli)"
# The password is hashed as Windows-1252 bytes, as the program stores it.
hash=$(printf 'caf\xe9' | md5sum | cut -c1-32)
"${session[@]}" --join secret --nick Dan --password-hash "$hash" > /dev/null 2> "$tmp/err"; status=$?
check "the stored hash of the same password joins" "0" "$status"
echo quit >&5
wait $eve
exec 5>&-

# The server's own server-information document leads to it.
"$cli" channel --no-proxy --server-info "http://127.0.0.1:$port/server-info" --join Info --nick Fay stats \
  > "$tmp/out" 2> "$tmp/err"; status=$?
check "connect through the server information" "0|1" \
  "$status|$(grep -c '"type":"statistics"' "$tmp/out" | awk '{print ($1 >= 1)}')"

# Bad actions are refused before anything is sent (port 1 would fail later).
for action in "skill 13 $code" "skill 1 Ow\$j" "wait" "chat" "copy 1" "character 2 colour=red" \
  "text 1 $(printf 'x%.0s' $(seq 33)) name"; do
  "$cli" channel --host 127.0.0.1 --port 1 --no-proxy --join x --nick y "$action" > /dev/null 2> "$tmp/err"; status=$?
  check "refused before connecting: $action" "2|1" "$status|$(grep -c 'tessel-cli: ' "$tmp/err")"
done
"$cli" channel --host 127.0.0.1 --port 1 --no-proxy watch 3 > /dev/null 2> "$tmp/err"
check "an action split over two arguments is explained" "1" "$(grep -c 'quote it' "$tmp/err")"
"$cli" channel --host 127.0.0.1 --port 1 --no-proxy --join x --nick y > /dev/null 2> "$tmp/err"; status=$?
check "a closed port fails the session" "1" "$status"

kill "${pids[0]}" 2>/dev/null
[ "$fails" -eq 0 ]
