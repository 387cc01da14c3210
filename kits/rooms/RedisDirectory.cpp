/*
 * Shares a server's rooms with the other servers of a cluster through Redis, and finds rooms,
 * holds seats and claims names there. Callers only queue jobs; after Start, one worker thread runs
 * them in order and is alone in using the connection and rooms_. Publish and Withdraw change that
 * local list and then Redis, while searches run as scripts, which Redis executes atomically, and
 * their answers wait until Poll delivers them. Keys expire unless the heartbeat renews them, so
 * the rooms of a server that dies stop being offered.
 */
#include "kits/rooms/RedisDirectory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kits/rooms/MatchmakingIndex.h"

namespace rooms {

namespace {

using Clock = std::chrono::steady_clock;

// The scripts spell out the names of the node set and of the node, room and seat keys themselves,
// so a change to a prefix here must be made in them too.
const std::string kNodes = "gm:nodes";
std::string NodeKey(const std::string& node) { return "gm:node:" + node; }
std::string RoomKey(const std::string& room) { return "gm:room:" + room; }
// A null value gives the posting that holds every joinable room of that size, whatever its
// properties; size 0 stands for any size.
std::string PostingKey(std::uint8_t size, const std::string& property, const Value* value) {
    return "gm:mm:" + MatchmakingIndex::PostingKey(size, property, value);
}
// The prefix keeps a listed property apart from the room hash's own fields: a property called
// "players" is stored as "l:players" and cannot overwrite the player count.
std::string ListedField(const std::string& key) { return "l:" + key; }

// Every script reads the clock of Redis itself, so that servers whose clocks differ agree on
// when a held seat runs out.
constexpr const char* kClock = R"(
local function clock() local t = redis.call('TIME') return tonumber(t[1]) + tonumber(t[2]) / 1000000 end
)";

// KEYS: the postings of the expected properties (or of all rooms). ARGV: requesting server,
// ticket, seconds to hold, size (0: any), n, then n pairs of listed field and value.
// The oldest room filed under the shortest posting that still exists, is open and visible,
// has the size, matches every pair and has a seat free of held ones: on the requesting server
// the seat is counted at once ('here'); elsewhere it is held for the ticket ('elsewhere').
constexpr const char* kFindRandom = R"(
local best, fewest = nil, nil
for _, k in ipairs(KEYS) do
  local c = redis.call('ZCARD', k)
  if c == 0 then return nil end
  if not fewest or c < fewest then best, fewest = k, c end
end
local requester, ticket, hold, size, n = ARGV[1], ARGV[2], tonumber(ARGV[3]), tonumber(ARGV[4]), tonumber(ARGV[5])
local now = clock()
local looked, start = 0, 0
while looked < 64 do
  local names = redis.call('ZRANGE', best, start, start + 15)
  if #names == 0 then return nil end
  local gone = 0
  for _, name in ipairs(names) do
    looked = looked + 1
    local key = 'gm:room:' .. name
    local r = redis.call('HMGET', key, 'node', 'public', 'max', 'players', 'open', 'visible', 'pending')
    if not r[1] then
      redis.call('ZREM', best, name)
      gone = gone + 1
    elseif r[5] == '1' and r[6] == '1' and r[7] ~= '1' and (size == 0 or tonumber(r[3]) == size) then
      local match = true
      for i = 0, n - 1 do
        if redis.call('HGET', key, ARGV[6 + 2 * i]) ~= ARGV[7 + 2 * i] then match = false break end
      end
      if match then
        local seats = 'gm:seats:' .. name
        redis.call('ZREMRANGEBYSCORE', seats, '-inf', now)
        if tonumber(r[4]) + redis.call('ZCARD', seats) < tonumber(r[3]) then
          if r[1] == requester then
            redis.call('HINCRBY', key, 'players', 1)
            return {'here', name, r[2], ''}
          end
          redis.call('ZADD', seats, now + hold, ticket)
          redis.call('PEXPIRE', seats, math.ceil(hold * 1000) + 1000)
          return {'elsewhere', name, r[2], ticket}
        end
      end
    end
  end
  start = start + #names - gone
end
return nil
)";

// ARGV: room, requesting server, ticket, seconds to hold. A seat in a named room elsewhere.
constexpr const char* kFindRoom = R"(
local key = 'gm:room:' .. ARGV[1]
local r = redis.call('HMGET', key, 'node', 'public', 'max', 'players', 'open', 'pending')
if not r[1] or r[6] == '1' or r[1] == ARGV[2] then return {'notfound'} end
if r[5] ~= '1' then return {'closed'} end
local seats = 'gm:seats:' .. ARGV[1]
local now = clock()
redis.call('ZREMRANGEBYSCORE', seats, '-inf', now)
if tonumber(r[4]) + redis.call('ZCARD', seats) >= tonumber(r[3]) then return {'full'} end
local hold = tonumber(ARGV[4])
redis.call('ZADD', seats, now + hold, ARGV[3])
redis.call('PEXPIRE', seats, math.ceil(hold * 1000) + 1000)
return {'elsewhere', ARGV[1], r[2], ARGV[3]}
)";

// ARGV: room, ticket (may be empty). A seat in a room of the requesting server: the held one
// of the ticket, or one that nobody holds.
constexpr const char* kTakeSeat = R"(
local key = 'gm:room:' .. ARGV[1]
local r = redis.call('HMGET', key, 'max', 'players')
if not r[1] then return {'notfound'} end
local seats = 'gm:seats:' .. ARGV[1]
redis.call('ZREMRANGEBYSCORE', seats, '-inf', clock())
if ARGV[2] ~= '' and redis.call('ZREM', seats, ARGV[2]) == 1 then
  redis.call('HINCRBY', key, 'players', 1)
  return {'here'}
end
if tonumber(r[2]) + redis.call('ZCARD', seats) < tonumber(r[1]) then
  redis.call('HINCRBY', key, 'players', 1)
  return {'here'}
end
return {'full'}
)";

// ARGV: room, requesting server, ticket, milliseconds a claim for another server lasts, '1'
// when the requester comes with the ticket of a claim made for it. A name free in the cluster
// is claimed for the least loaded live server (the requester on a tie, and always when it
// comes with a ticket whose claim ran out); a claim made for the requester with this ticket
// is confirmed.
constexpr const char* kClaimName = R"(
local key = 'gm:room:' .. ARGV[1]
local r = redis.call('HMGET', key, 'node', 'pending', 'ticket')
if r[1] then
  if r[2] == '1' and r[1] == ARGV[2] and ARGV[3] ~= '' and r[3] == ARGV[3] then
    redis.call('HSET', key, 'pending', '0')
    return {'here', ARGV[1], '', ''}
  end
  return {'taken'}
end
local best, public, fewest = ARGV[2], '', nil
local mine = redis.call('HMGET', 'gm:node:' .. ARGV[2], 'players', 'public')
if mine[1] then fewest, public = tonumber(mine[1]), mine[2] end
for _, node in ipairs(ARGV[5] == '1' and {} or redis.call('SMEMBERS', 'gm:nodes')) do
  local info = redis.call('HMGET', 'gm:node:' .. node, 'players', 'public')
  if not info[1] then
    redis.call('SREM', 'gm:nodes', node)
  elseif not fewest or tonumber(info[1]) < fewest then
    best, public, fewest = node, info[2], tonumber(info[1])
  end
end
local here = best == ARGV[2]
redis.call('HSET', key, 'node', best, 'public', public, 'pending', here and '0' or '1',
           'ticket', here and '' or ARGV[3], 'max', '0', 'players', '0', 'open', '0', 'visible', '0',
           'created', tostring(clock()))
redis.call('PEXPIRE', key, ARGV[4])
if here then return {'here', ARGV[1], public, ''} end
return {'elsewhere', ARGV[1], public, ARGV[3]}
)";

// Indexes both kScripts and scriptShas_, so the order here and in kScripts must stay the same.
enum ScriptIndex { kFindRandomScript, kFindRoomScript, kTakeSeatScript, kClaimNameScript, kScriptCount };
const char* const kScripts[kScriptCount] = {kFindRandom, kFindRoom, kTakeSeat, kClaimName};


// Turns a script's reply into an Answer. A failed command leaves the Answer at its default kind,
// while nil, which kFindRandom returns when no room fits, becomes NotFound.
RoomDirectory::Answer ParseAnswer(const RedisConnection::Reply& reply) {
    using Kind = RoomDirectory::Answer::Kind;
    RoomDirectory::Answer a;
    if (!reply.ok()) return a;
    if (reply.isNil() || reply.elements.empty()) {
        a.kind = Kind::NotFound;
        return a;
    }
    const std::string& kind = reply.elements[0].text;
    a.kind = kind == "here"        ? Kind::Here
             : kind == "elsewhere" ? Kind::Elsewhere
             : kind == "full"      ? Kind::Full
             : kind == "closed"    ? Kind::Closed
             : kind == "taken"     ? Kind::Taken
                                   : Kind::NotFound;
    // Replies that carry a room have four elements: kind, room, address and ticket. Shorter ones,
    // such as 'full' or the 'here' of kTakeSeat, hold the kind alone.
    if (reply.elements.size() >= 4) {
        a.room = reply.elements[1].text;
        if (auto node = Endpoint::Parse(reply.elements[2].text)) a.node = *node;
        a.ticket = reply.elements[3].text;
    }
    // A client cannot be sent to a server whose address is missing or does not parse, so such an
    // answer counts as Unavailable.
    if (a.kind == Kind::Elsewhere && a.node.host.empty()) a.kind = Kind::Unavailable;
    return a;
}

// Rounds up, so that a positive time never becomes 0, which would make PEXPIRE delete the key at
// once: 0.0004 s gives "1" and 2.5 s gives "2500".
std::string Milliseconds(double seconds) { return std::to_string(static_cast<long long>(std::ceil(seconds * 1000))); }

}  // namespace

RedisDirectory::RedisDirectory(Settings settings) : settings_(std::move(settings)), random_(std::random_device{}()) {}

RedisDirectory::~RedisDirectory() { Stop(true); }

bool RedisDirectory::Start(const std::string& nodeName, const Endpoint& publicAddress,
                           std::function<void(const std::string&)> log) {
    node_ = nodeName;
    public_ = publicAddress.ToString();
    log_ = std::move(log);
    // Connecting and the first heartbeat run on the caller's thread. That needs no lock, because
    // the worker that will own the connection is started last.
    if (!EnsureConnected()) {
        Log("cannot reach the room directory at " + settings_.host + ":" + std::to_string(settings_.port) + ": " +
            redis_.lastError());
        return false;
    }
    Heartbeat();
    nextHeartbeat_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(settings_.heartbeatSeconds));
    Log("joined the cluster at " + settings_.host + ":" + std::to_string(settings_.port) + " as \"" + node_ +
        "\", reached at " + public_);
    worker_ = std::thread([this] { Run(); });
    return true;
}

// Ends the worker after it has run the jobs already queued. Only the first call counts, so the
// destructor's tidy stop does nothing after an earlier Stop(false).
void RedisDirectory::Stop(bool tidy) {
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        stop_ = true;
        tidy_ = tidy;
    }
    wake_.notify_one();
    // Joined with the mutex released, since the worker has to take it to see stop_ and finish.
    if (worker_.joinable()) worker_.join();
}

// Called on the starting thread during Start and on the worker afterwards, so the log function
// must cope with both.
void RedisDirectory::Log(const std::string& line) const {
    if (log_) log_(line);
}

double RedisDirectory::WallClock() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Two numbers of 16 hex digits each make 32 characters, which fit the buffer with the closing
// zero. Called from queued jobs only, so random_ stays with the worker.
std::string RedisDirectory::NewTicket() {
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random_()),
                  static_cast<unsigned long long>(random_()));
    return text;
}

// ---- the worker ---------------------------------------------------------------------------------

void RedisDirectory::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        // Jobs posted before Start has launched the worker, or after Stop, are dropped.
        if (!worker_.joinable() || stop_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RedisDirectory::Run() {
    for (;;) {
        std::deque<Job> jobs;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait_until(lock, nextHeartbeat_, [this] { return stop_ || !jobs_.empty(); });
            // Takes the whole queue at once so the jobs run without the lock. Jobs made by Request
            // lock the mutex themselves to store their answer and would deadlock otherwise.
            jobs.swap(jobs_);
            stopping = stop_;
        }
        for (Job& job : jobs) job();
        if (stopping) break;
        if (Clock::now() >= nextHeartbeat_) {
            // The next beat is set before the connection is tried. If it stayed in the past while
            // Redis is away, the wait above would return at once and the loop would spin.
            nextHeartbeat_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(settings_.heartbeatSeconds));
            if (EnsureConnected()) Heartbeat();
        }
    }
    // An untidy stop leaves the keys to expire. The node's name then stays in the set until
    // kClaimName finds its key missing and removes it.
    if (tidy_ && redis_.connected()) {
        std::vector<std::string> names;
        for (const auto& [name, room] : rooms_) names.push_back(name);
        for (const std::string& name : names) Remove(name);
        redis_.Pipeline({{"DEL", NodeKey(node_)}, {"SREM", kNodes, node_}});
    }
}

// Tries to connect at most once a second, so a queue of jobs does not wait out the time limit one
// after another while Redis is away. After a failed try at 10.0 s, a call at 10.4 s returns false
// at once and one at 11.0 s tries again.
bool RedisDirectory::EnsureConnected() {
    if (redis_.connected()) return true;
    const auto now = Clock::now();
    if (now < nextReconnect_) return false;
    nextReconnect_ = now + std::chrono::seconds(1);
    if (!redis_.Connect(settings_.host, settings_.port, settings_.timeoutSeconds) || !LoadScripts()) {
        // Logged only on the change from connected to lost, not at each failed retry.
        if (wasConnected_) Log("lost the room directory: " + redis_.lastError() + "; matchmaking on this server only");
        wasConnected_ = false;
        redis_.Close();
        return false;
    }
    if (!rooms_.empty()) {
        Log("the room directory is back: publishing " + std::to_string(rooms_.size()) + " room(s) again");
        // The keys may have expired or changed while the connection was down, so every room is
        // written again from the local list, which stays current in the meantime.
        for (auto& [name, room] : rooms_) Write(name, room);
    }
    wasConnected_ = true;
    return true;
}

bool RedisDirectory::LoadScripts() {
    scriptShas_.clear();
    for (const char* body : kScripts) {
        // Each script gets clock() put in front of it. Redis answers with the hash that EVALSHA
        // later names the script by.
        RedisConnection::Reply r = redis_.Command({"SCRIPT", "LOAD", std::string(kClock) + body});
        if (r.type != RedisConnection::Reply::Type::String) return false;
        scriptShas_.push_back(r.text);
    }
    return true;
}

// Runs a script by its hash; keys arrive in it as KEYS and args as ARGV. Only NOSCRIPT is retried,
// because it proves that nothing ran. After a lost reply the script may have run already, and a
// second run could count a seat twice.
RedisConnection::Reply RedisDirectory::Script(int which, const std::vector<std::string>& keys,
                                              const std::vector<std::string>& args) {
    if (!EnsureConnected()) return {};
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Built anew on each attempt, because LoadScripts replaces the hashes.
        std::vector<std::string> command{"EVALSHA", scriptShas_[static_cast<std::size_t>(which)],
                                         std::to_string(keys.size())};
        command.insert(command.end(), keys.begin(), keys.end());
        command.insert(command.end(), args.begin(), args.end());
        RedisConnection::Reply r = redis_.Command(command);
        // A Redis that restarted has forgotten the scripts.
        if (r.ok() || r.text.rfind("NOSCRIPT", 0) != 0 || !LoadScripts()) return r;
    }
    return {};
}

void RedisDirectory::Heartbeat() {
    const std::string ttl = Milliseconds(settings_.expirySeconds);
    std::vector<std::vector<std::string>> commands{
        {"HSET", NodeKey(node_), "public", public_, "players", std::to_string(load_.load())},
        {"PEXPIRE", NodeKey(node_), ttl},
        {"SADD", kNodes, node_}};
    std::vector<std::string> names;
    for (const auto& [name, room] : rooms_) {
        commands.push_back({"PEXPIRE", RoomKey(name), ttl});
        names.push_back(name);
    }
    std::vector<RedisConnection::Reply> replies = redis_.Pipeline(commands);
    // A room whose key is gone (Redis restarted, or this server stalled past the expiry) is
    // written again whole.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three commands for the node come before the rooms, so room i has reply 3 + i. PEXPIRE
        // answers 0 when the key does not exist.
        const RedisConnection::Reply& r = replies[3 + i];
        if (r.ok() && r.integer == 0) Write(names[i], rooms_[names[i]]);
    }
}

// Writes the room as a whole and takes back what the previous Write left behind, using the
// postings and fields remembered in `room`. MULTI and EXEC make it one step, so no script sees a
// room half updated.
void RedisDirectory::Write(const std::string& name, Published& room) {
    const RoomEntry& e = room.entry;
    const std::string key = RoomKey(name);
    std::vector<std::string> fields{"HSET", key, "node", node_, "public", public_, "max", std::to_string(e.maxPlayers),
                                    "players", std::to_string(e.players), "open", e.isOpen ? "1" : "0", "visible",
                                    e.isVisible ? "1" : "0", "pending", "0", "ticket", "", "created",
                                    std::to_string(room.created)};
    std::vector<std::string> listedFields;
    for (const auto& [k, v] : e.listed) {
        listedFields.push_back(ListedField(k));
        fields.push_back(ListedField(k));
        fields.push_back(MatchmakingIndex::Encode(v));
    }
    std::vector<std::string> postings;
    // A closed, hidden or full room gets no postings, so the old ones are all removed below and
    // random searches no longer meet it. Its hash stays, so its name remains taken.
    const bool joinable = e.isOpen && e.isVisible && e.players < e.maxPlayers;
    if (joinable) {
        // Each room is filed under its own size and under 0 for searches that accept any size. A
        // room for 4 with two listed properties gets 2 * (1 + 2) = 6 postings.
        for (std::uint8_t size : {e.maxPlayers, std::uint8_t{0}}) {
            postings.push_back(PostingKey(size, {}, nullptr));
            for (const auto& [k, v] : e.listed) postings.push_back(PostingKey(size, k, &v));
        }
    }
    std::vector<std::vector<std::string>> commands{{"MULTI"}, fields};
    // HSET leaves fields it is not given untouched, so properties no longer listed have to be
    // deleted by name.
    for (const std::string& old : room.listedFields)
        if (std::find(listedFields.begin(), listedFields.end(), old) == listedFields.end())
            commands.push_back({"HDEL", key, old});
    commands.push_back({"PEXPIRE", key, Milliseconds(settings_.expirySeconds)});
    for (const std::string& old : room.postings)
        if (std::find(postings.begin(), postings.end(), old) == postings.end()) commands.push_back({"ZREM", old, name});
    // The creation time is the score, which puts the oldest room first in a search. Adding a name
    // that is already there changes nothing, as its score stays the same.
    for (const std::string& posting : postings)
        commands.push_back({"ZADD", posting, std::to_string(room.created), name});
    commands.push_back({"EXEC"});
    redis_.Pipeline(commands);
    room.postings = std::move(postings);
    room.listedFields = std::move(listedFields);
}

// Deletes the room's key, its held seats and its postings, but leaves rooms_ alone. A name that
// was claimed and never published has no entry there, and only its keys are deleted.
void RedisDirectory::Remove(const std::string& name) {
    auto it = rooms_.find(name);
    std::vector<std::vector<std::string>> commands{{"MULTI"}, {"DEL", RoomKey(name), "gm:seats:" + name}};
    if (it != rooms_.end())
        for (const std::string& posting : it->second.postings) commands.push_back({"ZREM", posting, name});
    commands.push_back({"EXEC"});
    redis_.Pipeline(commands);
}

// ---- what the server asks -------------------------------------------------------------------

void RedisDirectory::Publish(const RoomEntry& room) {
    Post([this, room] {
        Published& p = rooms_[room.name];
        p.entry = room;
        // Set at the first Publish only, so later updates keep the room's place in the search
        // order.
        if (p.created == 0) p.created = WallClock();
        if (EnsureConnected()) Write(room.name, p);
    });
}

void RedisDirectory::Withdraw(const std::string& room) {
    Post([this, room] {
        if (EnsureConnected()) Remove(room);
        // Erased after Remove, which reads the postings from the entry, and also when Redis is out
        // of reach, so that a reconnect does not publish the room again.
        rooms_.erase(room);
    });
}

void RedisDirectory::SetLoad(int players) {
    // The jobs read load_ when they run, so several queued updates all send the newest number. If
    // Redis is away, a later heartbeat carries it.
    load_ = players;
    Post([this] {
        if (EnsureConnected()) redis_.Command({"HSET", NodeKey(node_), "players", std::to_string(load_.load())});
    });
}

// Runs `ask` on the worker and stores its answer for Poll, so `reply` runs on the thread that
// calls Poll. The lock is taken only after the answer is there, so callers do not wait for Redis.
void RedisDirectory::Request(Reply reply, std::function<Answer()> ask) {
    ++outstanding_;
    Post([this, reply = std::move(reply), ask = std::move(ask)] {
        Answer answer = ask();
        std::lock_guard lock(mutex_);
        answers_.push_back([reply, answer] { reply(answer); });
    });
}

void RedisDirectory::Poll() {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(answers_);
    }
    // Delivered without the lock, so a reply may start another request, which has to lock the
    // mutex to queue its job.
    for (auto& deliver : ready) {
        deliver();
        --outstanding_;
    }
}

// Passes one posting per expected property, or the posting of all rooms when none is expected. The
// script walks only the shortest posting, so it checks the other properties against the pairs in
// args. Five fixed arguments come first, so with one property its field is ARGV[6] and its value
// ARGV[7]. It looks at up to 64 rooms, 16 at a time; if 2 of the first 16 are gone and removed,
// the next batch starts at 14, because the rest have moved up.
void RedisDirectory::FindRandom(const PropertyTable& expected, std::uint8_t maxPlayers, Reply reply) {
    Request(std::move(reply), [this, expected, maxPlayers] {
        std::vector<std::string> keys;
        std::vector<std::string> args{node_, NewTicket(), std::to_string(settings_.seatHoldSeconds),
                                      std::to_string(maxPlayers), std::to_string(expected.size())};
        if (expected.empty()) keys.push_back(PostingKey(maxPlayers, {}, nullptr));
        for (const auto& [k, v] : expected) {
            keys.push_back(PostingKey(maxPlayers, k, &v));
            args.push_back(ListedField(k));
            args.push_back(MatchmakingIndex::Encode(v));
        }
        return ParseAnswer(Script(kFindRandomScript, keys, args));
    });
}

// Looks for the room on other servers only: one on this server, or one merely claimed, comes back
// as NotFound. On success the new ticket holds a seat. With max 4, 2 players and 1 held seat, 3
// are in use and one can still be held.
void RedisDirectory::FindRoom(const std::string& name, Reply reply) {
    Request(std::move(reply), [this, name] {
        return ParseAnswer(
            Script(kFindRoomScript, {}, {name, node_, NewTicket(), std::to_string(settings_.seatHoldSeconds)}));
    });
}

// Counts a player into a room of this server. A valid ticket turns its held seat into a player, so
// 2 players and 1 held become 3 and 0. A ticket that ran out competes for a free seat like anyone
// else.
void RedisDirectory::TakeSeat(const std::string& room, const std::string& ticket, Reply reply) {
    Request(std::move(reply), [this, room, ticket] {
        Answer a = ParseAnswer(Script(kTakeSeatScript, {}, {room, ticket}));
        // The script's answers here carry only the kind, so the room is filled in from the
        // request.
        a.room = room;
        return a;
    });
}

void RedisDirectory::ClaimName(const std::string& name, const std::string& ticket, Reply reply) {
    Request(std::move(reply), [this, name, ticket] {
        // Without a ticket, a new one is made in case the name goes to another server, and the
        // flag "0" lets the script choose the least loaded. With one, "1" keeps the name here even
        // if the claim has run out. The claim expires after the hold time unless Publish writes
        // the room first.
        const std::string t = ticket.empty() ? NewTicket() : ticket;
        return ParseAnswer(Script(kClaimNameScript, {}, {name, node_, t, Milliseconds(settings_.seatHoldSeconds),
                                                         ticket.empty() ? "0" : "1"}));
    });
}

}  // namespace rooms
