/*
 * Wraps a hiredis context and copies its replies into plain values, so that no hiredis memory
 * reaches the caller. Any failure to get a reply goes through Failed, which closes the context;
 * from then on calls return an Error reply until Connect succeeds.
 */
#include "kits/rooms/RedisConnection.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

namespace rooms {

namespace {

// Holds pointers into the strings it was built from, so those must outlive it. The lengths let
// arguments contain zero bytes.
struct Arguments {
    std::vector<const char*> pointers;
    std::vector<std::size_t> lengths;
    explicit Arguments(const std::vector<std::string>& args) {
        for (const std::string& a : args) {
            pointers.push_back(a.data());
            lengths.push_back(a.size());
        }
    }
};

// Splits seconds into whole seconds and microseconds: 1.5 becomes 1 and 500000.
timeval ToTimeval(double seconds) {
    timeval tv;
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(tv.tv_sec)) * 1e6);
    return tv;
}

}  // namespace

RedisConnection::~RedisConnection() { Close(); }

bool RedisConnection::Connect(const std::string& host, std::uint16_t port, double timeoutSeconds) {
    Close();
    context_ = redisConnectWithTimeout(host.c_str(), port, ToTimeval(timeoutSeconds));
    if (!context_ || context_->err) {
        // The error text lives inside the context, so it is copied before Close frees it. A null
        // context means hiredis could not allocate one.
        lastError_ = context_ ? context_->errstr : "out of memory";
        Close();
        return false;
    }
    // The connect limit covers connecting only; this sets the same limit for later reads and
    // writes.
    redisSetTimeout(context_, ToTimeval(timeoutSeconds));
    return true;
}

void RedisConnection::Close() {
    if (context_) redisFree(context_);
    context_ = nullptr;
}

RedisConnection::Reply RedisConnection::Failed() {
    lastError_ = context_ && context_->err ? context_->errstr : "not connected";
    Close();
    Reply r;
    r.text = lastError_;
    return r;
}

// Copies the reply deeply, calling itself for array elements, so the caller can free the original
// at once. Reply types without a case here become Error.
RedisConnection::Reply RedisConnection::Convert(const redisReply* reply) {
    Reply r;
    switch (reply->type) {
        case REDIS_REPLY_ERROR: r.type = Reply::Type::Error; break;
        case REDIS_REPLY_NIL: r.type = Reply::Type::Nil; break;
        case REDIS_REPLY_INTEGER: r.type = Reply::Type::Integer; break;
        case REDIS_REPLY_STRING: r.type = Reply::Type::String; break;
        case REDIS_REPLY_STATUS: r.type = Reply::Type::Status; break;
        case REDIS_REPLY_ARRAY: r.type = Reply::Type::Array; break;
        default: r.type = Reply::Type::Error; break;
    }
    r.integer = reply->integer;
    if (reply->str) r.text.assign(reply->str, reply->len);
    for (std::size_t i = 0; i < reply->elements; ++i) r.elements.push_back(Convert(reply->element[i]));
    return r;
}

RedisConnection::Reply RedisConnection::Command(const std::vector<std::string>& args) {
    if (!context_) return Failed();
    Arguments a(args);
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(args.size()), a.pointers.data(), a.lengths.data()));
    if (!reply) return Failed();
    Reply r = Convert(reply);
    freeReplyObject(reply);
    return r;
}

std::vector<RedisConnection::Reply> RedisConnection::Pipeline(const std::vector<std::vector<std::string>>& commands) {
    std::vector<Reply> out;
    if (!context_) {
        out.assign(commands.size(), Failed());
        return out;
    }
    for (const auto& args : commands) {
        // Appending formats the command into the context's output buffer, so these pointers are
        // needed only within this pass. Nothing is sent until the first redisGetReply.
        Arguments a(args);
        redisAppendCommandArgv(context_, static_cast<int>(args.size()), a.pointers.data(), a.lengths.data());
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context_, &raw) != REDIS_OK || !raw) {
            // Replies already read are kept and the rest filled with the failure, so the result
            // has one entry per command and callers can index it by command position.
            out.resize(commands.size(), Failed());
            return out;
        }
        out.push_back(Convert(static_cast<redisReply*>(raw)));
        freeReplyObject(raw);
    }
    return out;
}

}  // namespace rooms
