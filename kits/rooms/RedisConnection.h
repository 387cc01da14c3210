#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace rooms {

// One blocking connection to Redis (hiredis) with time limits, for a thread of its own.
// Arguments are binary safe. A broken connection is closed; Connect() again.
class RedisConnection {
public:
    struct Reply {
        enum class Type { Error, Nil, Integer, String, Status, Array };
        Type type = Type::Error;
        long long integer = 0;
        std::string text;  // the string, status or error
        std::vector<Reply> elements;

        bool ok() const { return type != Type::Error; }
        bool isNil() const { return type == Type::Nil; }
    };

    RedisConnection() = default;
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    bool Connect(const std::string& host, std::uint16_t port, double timeoutSeconds);
    bool connected() const { return context_ != nullptr; }
    void Close();
    const std::string& lastError() const { return lastError_; }

    Reply Command(const std::vector<std::string>& args);
    // Sends every command, then reads every reply: one round trip for all.
    std::vector<Reply> Pipeline(const std::vector<std::vector<std::string>>& commands);

private:
    static Reply Convert(const redisReply* reply);
    Reply Failed();

    redisContext* context_ = nullptr;
    std::string lastError_;
};

}  // namespace rooms
