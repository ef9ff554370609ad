#!/usr/bin/env bash
# Two tessel-channeld processes sharing their channels through a real
# redis-server on loopback, one tessel-cli channel session on each: both see
# the same team, the same changes in the same order and each other in the
# user list; when one process dies, its member leaves the other's list.
# Exit status 77 (skipped) when no redis-server is installed.
set -u
cli=$1
server=$2
redis=$(command -v redis-server) || { echo "SKIP redis-server not found (apt-get install redis-server)"; exit 77; }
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
  [ -n "${KEEP_TMP:-}" ] || rm -rf "$tmp"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# Waits until FILE has at least N lines matching PATTERN (10 s, or SECONDS, at most).
wait_for() { # file pattern n [seconds]
  for _ in $(seq $((${4:-10} * 10))); do
    [ "$(grep -c -- "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0
    sleep 0.1
  done
  return 1
}

# Redis on a free loopback port, nothing written to disk.
for _ in 1 2 3; do
  redis_port=$(free_port)
  "$redis" --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no --dir "$tmp" \
    > "$tmp/redis.log" 2>&1 &
  redis_pid=$!
  for _ in $(seq 50); do
    grep -q "Ready to accept" "$tmp/redis.log" && break
    kill -0 "$redis_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "Ready to accept" "$tmp/redis.log" && break
  wait "$redis_pid" 2>/dev/null
done
pids+=("$redis_pid")
grep -q "Ready to accept" "$tmp/redis.log" || { echo "FAIL redis-server did not start"; cat "$tmp/redis.log"; exit 1; }

start_node() { # name
  "$server" --port 0 --redis "redis://127.0.0.1:$redis_port" > "$tmp/$1.port" 2> "$tmp/$1.log" &
  pids+=($!)
  eval "$1_pid=$!"
  for _ in $(seq 50); do [ -s "$tmp/$1.port" ] && break; sleep 0.1; done
  [ -s "$tmp/$1.port" ] || { echo "FAIL node $1 did not start"; cat "$tmp/$1.log"; exit 1; }
}
start_node one
start_node two
session() { # port
  echo "$cli" channel --host 127.0.0.1 --port "$1" --no-proxy
}

# A wrong address fails at once with a clear message.
"$server" --port 0 --redis "redis://127.0.0.1:1" > /dev/null 2> "$tmp/err"; status=$?
check "an unreachable Redis stops the server" "1|1" "$status|$(grep -c 'Redis at 127.0.0.1:1: cannot connect' "$tmp/err")"
"$server" --port 0 --redis "http://127.0.0.1" > /dev/null 2> "$tmp/err"; status=$?
check "a malformed address is refused" "2|1" "$status|$(grep -c 'no redis://' "$tmp/err")"

mkfifo "$tmp/bob.in" "$tmp/ann.in"
$(session "$(head -1 "$tmp/one.port")") --join Guild --nick Bob --stdin < "$tmp/bob.in" > "$tmp/bob.out" 2> "$tmp/bob.err" &
bob=$!; pids+=($bob)
exec 3> "$tmp/bob.in"
wait_for "$tmp/bob.out" '"outcome":"joined"' 1 || echo "FAIL Bob did not join"
$(session "$(head -1 "$tmp/two.port")") --join GUILD --nick Ann --stdin < "$tmp/ann.in" > "$tmp/ann.out" 2> "$tmp/ann.err" &
ann=$!; pids+=($ann)
exec 4> "$tmp/ann.in"
wait_for "$tmp/ann.out" '"outcome":"joined"' 1 || echo "FAIL Ann did not join"
wait_for "$tmp/bob.out" '"name":"Ann"' 1 || echo "FAIL Bob did not see Ann join"
check "one channel for both (the name in any case)" "joined channel #1 (guild) as Bob|joined channel #1 (guild) as Ann" \
  "$(grep joined "$tmp/bob.err")|$(grep joined "$tmp/ann.err")"

# A nickname taken on the other process is taken here too.
$(session "$(head -1 "$tmp/one.port")") --join guild --nick ANN > /dev/null 2> "$tmp/err"; status=$?
check "a nickname in use on the other process" "3" "$status"

code=OwFj0xfzITOMMMHMie4O0kxZ6P
# Both act at once: the order is Redis's, and both must see that one order.
echo 'text 3 Evi "Blade" "Runs first"' >&4
echo "skill 4 $code" >&3
echo 'chat from Bob' >&3
echo 'chat from Ann' >&4
echo 'swap 3 4' >&4
echo 'add-slot' >&3
echo 'copy 3 5 6' >&4
echo 'move 6 2' >&3
for who in bob ann; do
  wait_for "$tmp/$who.out" '"type":"character","packet":6,"channel":1,"changer":[12]' 12 || echo "FAIL $who missed changes"
  wait_for "$tmp/$who.out" '"type":"chat"' 2 || echo "FAIL $who missed chat lines"
done
echo users >&3
echo users >&4
echo team >&3
echo team >&4
for who in bob ann; do
  wait_for "$tmp/$who.out" '"changer":0,"slot":9,"count":9' 1 || echo "FAIL $who did not get the team"
done

events() {
  python3 -c '
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    p = json.loads(line)
    if p["type"] == "chat":
        print("chat", p["sender"], p["text"])
    elif p["type"] == "character" and p["changer"] != 0:
        print("slot", p["slot"], "of", p["count"], "by", p["changer"], p["skill"], p["assignee"], repr(p["text"]))' "$1"
}
# The team as each last asked for it.
team() {
  python3 -c '
import json, sys
team = {}
for line in open(sys.argv[1], encoding="utf-8"):
    p = json.loads(line)
    if p["type"] == "character" and p["changer"] == 0:
        team[p["slot"]] = (p["count"], p["skill"], p["assignee"], repr(p["text"]))
for slot in sorted(team):
    print(slot, *team[slot])' "$1"
}
users() { # the user list each asked for last: "index name" lines
  python3 -c '
import json, sys
users = {}
for line in open(sys.argv[1], encoding="utf-8"):
    p = json.loads(line)
    if p["type"] == "user":
        users[p["index"]] = p["name"]
print(" ".join("%d:%s" % (i, n) for i, n in sorted(users.items()) if n))' "$1"
}
check "both see the same changes in the same order" "$(events "$tmp/bob.out")" "$(events "$tmp/ann.out")"
# text 1, skill 1, swap 2, add 1, copy 2, move from 6 to 2: 5.
check "every change arrives once" "12" "$(events "$tmp/bob.out" | grep -c '^slot')"
check "both see the same team" "$(team "$tmp/bob.out")" "$(team "$tmp/ann.out")"
check "the team has nine slots" "9" "$(team "$tmp/ann.out" | wc -l)"
check "each sees the other in the user list" "1:Bob 2:Ann|1:Bob 2:Ann" "$(users "$tmp/bob.out")|$(users "$tmp/ann.out")"

# One member alone, acting step by step: the channel in Redis answers exactly
# as the channel kept in one process does (the scripts and the in-process
# channel logic agree on every slot operation and its edge cases).
"$server" --port 0 > "$tmp/local.port" 2> "$tmp/local.log" &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/local.port" ] && break; sleep 0.1; done
steps=("text 3 Evi Blade Runs" "skill 4 $code" "key 4 $(printf 'B%.0s' $(seq 32))" "swap 3 4" "add-slot 9" "add-slot 9"
  "add-slot 12" "add-slot 10" "copy 3 5 6 10" "move 6 2" "move 2 9" "remove-slot 2" "remove-slot 11" "swap 1 1" "copy 9 9"
  "character 2 skill=$code assignee=Zed" "equipment 7 PkpxFP9FjSpKY7ldvqJD" "weapons 5 Abcd Defg xyz" "users" "team")
for port_file in local one; do
  $(session "$(head -1 "$tmp/$port_file.port")") --join Parity --nick Cy "${steps[@]}" 2> "$tmp/parity-$port_file.err" |
    grep -v '"type":"statistics"' | sed 's/"channel":[0-9]*/"channel":N/' > "$tmp/parity-$port_file.out"
done
check "one member sees the same packets from both kinds of server" "ok" \
  "$(cmp -s "$tmp/parity-local.out" "$tmp/parity-one.out" && echo ok || diff "$tmp/parity-local.out" "$tmp/parity-one.out" | head -5)"
check "and sees its actions" "1" "$(awk 'END { print (NR > 30) }' "$tmp/parity-one.out")"

# The second process dies without a word: its member leaves the channel once
# its heartbeat key runs out (10 s after its last heartbeat, seen by the
# next heartbeat of the other, 2 s at most).
kill -9 "$two_pid"
wait_for "$tmp/bob.out" '"index":2,"name":""' 1 15
check "the member of a dead process leaves" "1" "$(grep -c '"index":2,"name":""' "$tmp/bob.out")"
$(session "$(head -1 "$tmp/one.port")") --join guild --nick Ann users > "$tmp/ann2.out" 2> /dev/null; status=$?
check "its nickname is free again" "0|1" "$status|$(grep -c '"index":2,"name":"Ann"' "$tmp/ann2.out" | awk '{print ($1 >= 1)}')"

# A process told to stop lets its members go at once: Dan on a third process
# leaves Bob's list well before any heartbeat limit.
start_node three
mkfifo "$tmp/dan.in"
$(session "$(head -1 "$tmp/three.port")") --join guild --nick Dan --stdin < "$tmp/dan.in" > "$tmp/dan.out" 2>&1 &
dan=$!; pids+=($dan)
exec 5> "$tmp/dan.in"
wait_for "$tmp/bob.out" '"name":"Dan"' 1 || echo "FAIL Bob did not see Dan join"
dan_index=$(grep -o '"index":[0-9]*,"name":"Dan"' "$tmp/bob.out" | head -1 | grep -o '[0-9]*')
freed="\"index\":$dan_index,\"name\":\"\""
before=$(grep -c "$freed" "$tmp/bob.out")
kill -TERM "$three_pid"
wait_for "$tmp/bob.out" "$freed" $((before + 1)) 3
check "a stopped process lets its members go at once" "$((before + 1))" "$(grep -c "$freed" "$tmp/bob.out")"
wait "$three_pid"; check "and ends well" "0" "$?"
exec 5>&-

echo quit >&3
wait $bob; bob_status=$?
exec 3>&- 4>&-
check "the session on the living process ends well" "0" "$bob_status"
kill -TERM "$one_pid"; wait "$one_pid"
if command -v redis-cli > /dev/null; then
  check "no channel and no member is left in Redis" "0 0" \
    "$(redis-cli -p "$redis_port" hlen tessel:names) $(redis-cli -p "$redis_port" get tessel:user-count)"
fi

# Redis goes away under a running process: it says so and ends, so that its
# clients connect again rather than stay in channels nobody shares any more.
start_node four
kill "$redis_pid"; wait "$redis_pid" 2>/dev/null
for _ in $(seq 50); do kill -0 "$four_pid" 2>/dev/null || break; sleep 0.1; done
wait "$four_pid"; status=$?
check "a process that loses Redis ends with a message" "1|1" "$status|$(grep -c 'Redis connection lost' "$tmp/four.log")"
[ "$fails" -eq 0 ]
