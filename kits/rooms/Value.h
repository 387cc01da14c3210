#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace rooms {

// Plain math types of the wire, kept free of the engine so the server links without it.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quat&) const = default;
};

// A player named inside a message: the actor number in the current room.
struct PlayerRef {
    std::int32_t actorNumber = 0;
    bool operator==(const PlayerRef&) const = default;
};

// The fixed scalar kinds a property or remote-call argument may hold. The numbers are the
// tags written on the wire: never renumber them.
enum class ValueKind : std::uint8_t {
    Null = 0,
    Bool = 1,
    Int32 = 2,
    Float = 3,
    String = 4,
    Vector3 = 5,
    Quaternion = 6,
    Player = 7,
};

// One boxed scalar. Everything the rooms exchange (player and room properties, remote-call
// arguments, object state) is made of these.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(std::int32_t i) : data_(i) {}
    Value(float f) : data_(f) {}
    // Literals like 1.5 are doubles; the wire carries single precision.
    Value(double d) : data_(static_cast<float>(d)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Vec3 v) : data_(v) {}
    Value(Quat q) : data_(q) {}
    Value(PlayerRef p) : data_(p) {}

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool isNull() const { return kind() == ValueKind::Null; }

    // Typed access: null when the value holds another kind. No conversion between kinds.
    template <class T>
    const T* get() const { return std::get_if<T>(&data_); }

    bool operator==(const Value&) const = default;

    // Short readable form for log lines: true, 3, 1.5, "text", (1, 2, 3), #4 for a player.
    std::string ToString() const;

private:
    std::variant<std::monostate, bool, std::int32_t, float, std::string, Vec3, Quat, PlayerRef> data_;
};

// Custom properties of a player or a room: key to value. Setting a key to null removes it.
using PropertyTable = std::map<std::string, Value>;

// Merges `changes` into `table`; a null value deletes its key.
void MergeProperties(PropertyTable& table, const PropertyTable& changes);

std::string ToString(const PropertyTable& table);

const char* KindName(ValueKind kind);

}  // namespace rooms
