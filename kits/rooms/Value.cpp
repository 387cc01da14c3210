/*
 * Renders values and property tables as readable text and applies property changes to a table.
 * ToString on a table calls Value::ToString for each entry. That method and KindName switch over
 * the same kinds, so a new kind needs a case in both.
 */
#include "kits/rooms/Value.h"

#include <cstdio>

namespace rooms {

namespace {
std::string FormatFloat(float f) {
    char buf[32];
    // %g keeps six significant digits: 0.5 prints as 0.5 but 1234567 as 1.23457e+06, so the text
    // can lose precision.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}
}  // namespace

std::string Value::ToString() const {
    switch (kind()) {
        case ValueKind::Null: return "null";
        case ValueKind::Bool: return *get<bool>() ? "true" : "false";
        case ValueKind::Int32: return std::to_string(*get<std::int32_t>());
        case ValueKind::Float: return FormatFloat(*get<float>());
        case ValueKind::String: {
            // Appended piece by piece: g++ 12 at -O3 warns falsely about "a" + s + "b".
            std::string quoted = "\"";
            quoted.append(*get<std::string>()).append("\"");
            return quoted;
        }
        case ValueKind::Vector3: {
            const Vec3& v = *get<Vec3>();
            char buf[96];
            // Each float takes at most 12 characters under %g, so three of them with the
            // punctuation need 42 plus the terminator.
            std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                          static_cast<double>(v.z));
            return buf;
        }
        case ValueKind::Quaternion: {
            const Quat& q = *get<Quat>();
            char buf[128];
            std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", static_cast<double>(q.x), static_cast<double>(q.y),
                          static_cast<double>(q.z), static_cast<double>(q.w));
            return buf;
        }
        case ValueKind::Player: {
            std::string ref = "#";
            ref.append(std::to_string(get<PlayerRef>()->actorNumber));
            return ref;
        }
    }
    return "?";
}

void MergeProperties(PropertyTable& table, const PropertyTable& changes) {
    for (const auto& [key, value] : changes) {
        // Null means delete: {a=1, b=2} with changes {a=null, c=3} becomes {b=2, c=3}, and a null
        // for an absent key does nothing.
        if (value.isNull())
            table.erase(key);
        else
            table[key] = value;
    }
}

std::string ToString(const PropertyTable& table) {
    std::string out = "{";
    for (const auto& [key, value] : table) {
        // Anything longer than the opening brace means an entry is already written, so commas go
        // only between entries.
        if (out.size() > 1) out += ", ";
        out += key + "=" + value.ToString();
    }
    return out + "}";
}

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null: return "null";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int32: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Vector3: return "vector3";
        case ValueKind::Quaternion: return "quaternion";
        case ValueKind::Player: return "player";
    }
    return "unknown";
}

}  // namespace rooms
