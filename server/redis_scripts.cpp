#include "redis_scripts.h"

namespace tessel::channeld::redis_scripts {

namespace {

// Keys (P is the prefix, "tessel:"):
//   P.."names"               hash: lower-case channel name -> channel id
//   P.."next-channel-id"     counter; ids are never used twice
//   P.."user-count"          members in all channels
//   P.."ch:"..id             hash: name, password (the hasher's record), count (slots),
//                            s1..s12 (the slot's character as eight fields)
//   P.."ch:"..id..":where"   hash: user index -> "<node> <connection>"
//   P.."ch:"..id..":users"   hash: user index -> nickname
//   P.."ch:"..id..":lnick"   hash: user index -> lower-case nickname
//   P.."ch:"..id..":nicks"   hash: lower-case nickname -> user index
//   P.."nodes"               set of server processes that have had members
//   P.."members:"..node      set of "<channel id> <user index>" of that process's members
//   P.."alive:"..node        set with a time limit; a process refreshes it while it runs
// Every script that acts for a member gets its channel id, user index and
// "<node> <connection>" first and does nothing when they do not match.
constexpr const char* Helpers = R"lua(
local P = 'tessel:'
local function ns(s) s = tostring(s) return #s .. ':' .. s end
local function fields(r)
  local t, i = {}, 1
  while i <= #r do
    local c = string.find(r, ':', i, true)
    local n = tonumber(string.sub(r, i, c - 1))
    t[#t + 1] = string.sub(r, c + 1, c + n)
    i = c + n + 1
  end
  return t
end
local function record(t)
  local s = ''
  for k = 1, 8 do s = s .. ns(t[k] or '') end
  return s
end
local function character(k, slot)
  local t = fields(redis.call('HGET', k, 's' .. slot) or '')
  for i = #t + 1, 8 do t[i] = '' end
  return t
end
local function nodes(id)
  local seen, list = {}, {}
  for _, w in ipairs(redis.call('HVALS', P .. 'ch:' .. id .. ':where')) do
    local node = string.match(w, '^(%S+)')
    if not seen[node] then seen[node] = true; list[#list + 1] = node end
  end
  return list
end
local function publish(list, message)
  for _, node in ipairs(list) do redis.call('PUBLISH', P .. 'node:' .. node, message) end
end
local function is(id, index, who)
  return redis.call('HGET', P .. 'ch:' .. id .. ':where', index) == who
end
local function leave(id, index)
  local k = P .. 'ch:' .. id
  local w = redis.call('HGET', k .. ':where', index)
  if not w then return end
  local node = string.match(w, '^(%S+)')
  local lnick = redis.call('HGET', k .. ':lnick', index)
  redis.call('HDEL', k .. ':where', index)
  redis.call('HDEL', k .. ':users', index)
  redis.call('HDEL', k .. ':lnick', index)
  if lnick then redis.call('HDEL', k .. ':nicks', lnick) end
  redis.call('SREM', P .. 'members:' .. node, id .. ' ' .. index)
  redis.call('DECR', P .. 'user-count')
  if redis.call('HLEN', k .. ':where') == 0 then
    local name = redis.call('HGET', k, 'name')
    redis.call('DEL', k, k .. ':where', k .. ':users', k .. ':lnick', k .. ':nicks')
    if name then redis.call('HDEL', P .. 'names', name) end
  else
    publish(nodes(id), ns('L') .. ns(id) .. ns(index))
  end
end
local function slots(id, changer, list, node, conn)
  local k = P .. 'ch:' .. id
  local m = ns('S') .. ns(id) .. ns(changer) .. ns(redis.call('HGET', k, 'count')) .. ns(conn or 0)
  for _, slot in ipairs(list) do m = m .. ns(slot) .. ns(record(character(k, slot))) end
  if node then publish({node}, m) else publish(nodes(id), m) end
end
local function depart(node)
  for _, m in ipairs(redis.call('SMEMBERS', P .. 'members:' .. node)) do
    local id, index = string.match(m, '^(%S+) (%S+)$')
    leave(id, index)
  end
  redis.call('DEL', P .. 'members:' .. node)
  redis.call('SREM', P .. 'nodes', node)
end
local function range(a, b)
  local list = {}
  for s = a, b do list[#list + 1] = s end
  return list
end
)lua";

// ARGV: lower-case name. The channel's id and password record, or 0.
constexpr const char* LookupBody = R"lua(
local id = redis.call('HGET', P .. 'names', ARGV[1])
if not id then return {0, ''} end
return {tonumber(id), redis.call('HGET', P .. 'ch:' .. id, 'password') or ''}
)lua";

// ARGV: node, connection, lower-case name, nickname, lower-case nickname,
// password record, the channel id the record was checked against (0: make the
// channel), most channels. Returns 1 when the channel is not (any more) the one
// checked: look it up again.
constexpr const char* JoinBody = R"lua(
local node, conn, name, nick, lnick, rec, expected = ARGV[1], ARGV[2], ARGV[3], ARGV[4], ARGV[5], ARGV[6], ARGV[7]
local function refuse(outcome)
  publish({node}, ns('R') .. ns(conn) .. ns(outcome))
  return 0
end
local id = redis.call('HGET', P .. 'names', name)
if expected == '0' then
  if id then return 1 end
  if redis.call('HLEN', P .. 'names') >= tonumber(ARGV[8]) then return refuse(-3) end
  id = tostring(redis.call('INCR', P .. 'next-channel-id'))
  redis.call('HSET', P .. 'names', name, id)
  redis.call('HSET', P .. 'ch:' .. id, 'name', name, 'password', rec, 'count', 8)
elseif id ~= expected or redis.call('HGET', P .. 'ch:' .. id, 'password') ~= rec then
  return 1
end
local k = P .. 'ch:' .. id
local where = redis.call('HGETALL', k .. ':where')
if #where >= 2 * 64 then return refuse(-3) end
local used, who = {}, node .. ' ' .. conn
for i = 1, #where, 2 do
  used[tonumber(where[i])] = true
  if where[i + 1] == who then return refuse(-1) end
end
if redis.call('HEXISTS', k .. ':nicks', lnick) == 1 then return refuse(-1) end
local index = 1
while used[index] do index = index + 1 end
redis.call('HSET', k .. ':where', index, who)
redis.call('HSET', k .. ':users', index, nick)
redis.call('HSET', k .. ':lnick', index, lnick)
redis.call('HSET', k .. ':nicks', lnick, index)
redis.call('SADD', P .. 'members:' .. node, id .. ' ' .. index)
redis.call('SADD', P .. 'nodes', node)
redis.call('INCR', P .. 'user-count')
publish(nodes(id), ns('J') .. ns(id) .. ns(index) .. ns(nick) .. ns(node) .. ns(conn))
return 0
)lua";

// ARGV: channel id, user index, "<node> <connection>".
constexpr const char* LeaveBody = R"lua(
if is(ARGV[1], ARGV[2], ARGV[3]) then leave(ARGV[1], ARGV[2]) end
return 0
)lua";

// ARGV: channel id, user index, "<node> <connection>", text.
constexpr const char* ChatBody = R"lua(
local id, index = ARGV[1], ARGV[2]
if not is(id, index, ARGV[3]) then return 0 end
local nick = redis.call('HGET', P .. 'ch:' .. id .. ':users', index)
publish(nodes(id), ns('C') .. ns(id) .. ns(nick) .. ns(ARGV[4]))
return 0
)lua";

// ARGV: channel id, user index, "<node> <connection>", aspect (15, 20 to 24),
// slot, then the eight character fields (those outside the aspect unused).
constexpr const char* ChangeBody = R"lua(
local id, index, aspect, slot = ARGV[1], ARGV[2], tonumber(ARGV[4]), tonumber(ARGV[5])
if not is(id, index, ARGV[3]) then return 0 end
local k = P .. 'ch:' .. id
if slot < 1 or slot > tonumber(redis.call('HGET', k, 'count')) then return 0 end
local c = character(k, slot)
local f = {ARGV[6], ARGV[7], ARGV[8], ARGV[9], ARGV[10], ARGV[11], ARGV[12], ARGV[13]}
if aspect == 15 then c = f
elseif aspect == 20 then c[1] = f[1]
elseif aspect == 21 then c[2] = f[2]
elseif aspect == 22 then c[3], c[4], c[5] = f[3], f[4], f[5]
elseif aspect == 23 then c[6], c[7] = f[6], f[7]
elseif aspect == 24 then c[8] = f[8]
else return 0 end
redis.call('HSET', k, 's' .. slot, record(c))
slots(id, index, {slot})
return 0
)lua";

// ARGV: channel id, user index, "<node> <connection>", operation (add,
// remove, swap, move, copy), slot, second slot.
constexpr const char* SlotOperationBody = R"lua(
local id, index, op, a, b = ARGV[1], ARGV[2], ARGV[4], tonumber(ARGV[5]), tonumber(ARGV[6])
if not is(id, index, ARGV[3]) then return 0 end
local k = P .. 'ch:' .. id
local count = tonumber(redis.call('HGET', k, 'count'))
local function get(s) return redis.call('HGET', k, 's' .. s) or '' end
local function put(s, r) redis.call('HSET', k, 's' .. s, r) end
local function inTeam(s) return s >= 1 and s <= count end
if op == 'add' then
  if a ~= count + 1 or a > 12 then return 0 end
  redis.call('HSET', k, 'count', a)
  put(a, '')
  slots(id, index, {a})
elseif op == 'remove' then
  if count <= 4 or not inTeam(a) then return 0 end
  for s = a, count - 1 do put(s, get(s + 1)) end
  redis.call('HDEL', k, 's' .. count)
  count = count - 1
  redis.call('HSET', k, 'count', count)
  slots(id, index, range(math.min(a, count), count))
else
  if a == b or not inTeam(a) or not inTeam(b) then return 0 end
  if op == 'swap' then
    local x = get(a); put(a, get(b)); put(b, x)
    slots(id, index, {a, b})
  elseif op == 'move' then
    local step = a < b and 1 or -1
    local s = a
    while s ~= b do
      local x = get(s); put(s, get(s + step)); put(s + step, x)
      s = s + step
    end
    slots(id, index, range(math.min(a, b), math.max(a, b)))
  elseif op == 'copy' then
    put(b, get(a))
    slots(id, index, {b})
  end
end
return 0
)lua";

// ARGV: channel id, user index, "<node> <connection>", "users" or "slots",
// slot (0: every slot).
constexpr const char* SnapshotBody = R"lua(
local id, index, who = ARGV[1], ARGV[2], ARGV[3]
if not is(id, index, who) then return 0 end
local node, conn = string.match(who, '^(%S+) (%S+)$')
local k = P .. 'ch:' .. id
if ARGV[4] == 'users' then
  local users, list = redis.call('HGETALL', k .. ':users'), {}
  for i = 1, #users, 2 do list[#list + 1] = {tonumber(users[i]), users[i + 1]} end
  table.sort(list, function(x, y) return x[1] < y[1] end)
  local m = ns('U') .. ns(id) .. ns(conn)
  for _, u in ipairs(list) do m = m .. ns(u[1]) .. ns(u[2]) end
  publish({node}, m)
else
  local count, slot = tonumber(redis.call('HGET', k, 'count')), tonumber(ARGV[5])
  if slot == 0 then slots(id, 0, range(1, count), node, conn)
  elseif slot >= 1 and slot <= count then slots(id, 0, {slot}, node, conn) end
end
return 0
)lua";

// ARGV: node, time to live in milliseconds. Marks the process alive, lets
// every member of a process that stopped doing so go, and returns the numbers
// of channels and members.
constexpr const char* HeartbeatBody = R"lua(
local node = ARGV[1]
redis.call('SET', P .. 'alive:' .. node, 1, 'PX', ARGV[2])
redis.call('SADD', P .. 'nodes', node)
for _, other in ipairs(redis.call('SMEMBERS', P .. 'nodes')) do
  if redis.call('EXISTS', P .. 'alive:' .. other) == 0 then depart(other) end
end
return {redis.call('HLEN', P .. 'names'), tonumber(redis.call('GET', P .. 'user-count') or '0')}
)lua";

// ARGV: node. The process stops: its members leave their channels.
constexpr const char* DepartBody = R"lua(
depart(ARGV[1])
redis.call('DEL', P .. 'alive:' .. ARGV[1])
return 0
)lua";

} // namespace

QByteArray text(Script script) {
    const char* body = nullptr;
    switch (script) {
    case Lookup:
        body = LookupBody;
        break;
    case Join:
        body = JoinBody;
        break;
    case Leave:
        body = LeaveBody;
        break;
    case Chat:
        body = ChatBody;
        break;
    case Change:
        body = ChangeBody;
        break;
    case SlotOperation:
        body = SlotOperationBody;
        break;
    case Snapshot:
        body = SnapshotBody;
        break;
    case Heartbeat:
        body = HeartbeatBody;
        break;
    case Depart:
        body = DepartBody;
        break;
    case ScriptCount:
        break;
    }
    return QByteArray(Helpers) + body;
}

} // namespace tessel::channeld::redis_scripts
