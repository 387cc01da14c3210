#pragma once
// Checked decoding of remote-call arguments into a method's parameters. A call whose
// argument count or kinds do not match the method is refused with a message saying which
// argument is wrong, never converted.
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "kits/rooms/EngineValues.h"
#include "kits/rooms/MessageInfo.h"
#include "kits/rooms/Value.h"

namespace rooms {

class RoomClient;

namespace rpc {

// Looks up the player a PlayerRef names; the binding needs only this from the client.
const Player* FindPlayer(std::int32_t actor);

template <class T>
struct Arg;

template <>
struct Arg<bool> {
    static constexpr const char* kind = "bool";
    static std::optional<bool> From(const Value& v) { return v.get<bool>() ? std::optional(*v.get<bool>()) : std::nullopt; }
};
template <>
struct Arg<int> {
    static constexpr const char* kind = "int";
    static std::optional<int> From(const Value& v) {
        return v.get<std::int32_t>() ? std::optional<int>(*v.get<std::int32_t>()) : std::nullopt;
    }
};
template <>
struct Arg<float> {
    static constexpr const char* kind = "float";
    static std::optional<float> From(const Value& v) { return v.get<float>() ? std::optional(*v.get<float>()) : std::nullopt; }
};
template <>
struct Arg<std::string> {
    static constexpr const char* kind = "string";
    static std::optional<std::string> From(const Value& v) {
        return v.get<std::string>() ? std::optional(*v.get<std::string>()) : std::nullopt;
    }
};
template <>
struct Arg<engine::Vector3> {
    static constexpr const char* kind = "vector3";
    static std::optional<engine::Vector3> From(const Value& v) {
        return v.get<Vec3>() ? std::optional(ToEngine(*v.get<Vec3>())) : std::nullopt;
    }
};
template <>
struct Arg<engine::Quaternion> {
    static constexpr const char* kind = "quaternion";
    static std::optional<engine::Quaternion> From(const Value& v) {
        return v.get<Quat>() ? std::optional(ToEngine(*v.get<Quat>())) : std::nullopt;
    }
};
// A player argument may be empty (null): the method gets nullptr, as it does for a player
// who has left the room since the call was made.
template <>
struct Arg<const Player*> {
    static constexpr const char* kind = "player";
    static std::optional<const Player*> From(const Value& v) {
        if (v.isNull()) return std::optional<const Player*>(nullptr);
        if (auto* p = v.get<PlayerRef>()) return std::optional<const Player*>(FindPlayer(p->actorNumber));
        return std::nullopt;
    }
};
template <>
struct Arg<Value> {
    static constexpr const char* kind = "any";
    static std::optional<Value> From(const Value& v) { return v; }
};

// Turns a parameter list into values for sending.
inline Value ToValue(bool b) { return Value(b); }
inline Value ToValue(int i) { return Value(static_cast<std::int32_t>(i)); }
inline Value ToValue(float f) { return Value(f); }
inline Value ToValue(double d) { return Value(static_cast<float>(d)); }
inline Value ToValue(const std::string& s) { return Value(s); }
inline Value ToValue(const char* s) { return Value(s); }
inline Value ToValue(const engine::Vector3& v) { return Value(ToWire(v)); }
inline Value ToValue(const engine::Quaternion& q) { return Value(ToWire(q)); }
inline Value ToValue(const Player* p) { return p ? Value(PlayerRef{p->actorNumber}) : Value(); }
inline Value ToValue(const Value& v) { return v; }

template <class... A>
struct LastIsInfo : std::false_type {};
template <class A>
struct LastIsInfo<A> : std::is_same<std::decay_t<A>, MessageInfo> {};
template <class A, class B, class... R>
struct LastIsInfo<A, B, R...> : LastIsInfo<B, R...> {};

// Decodes `args` for a method taking Params (the last may be MessageInfo) and calls it.
// Returns an empty string on success, or why the call was refused.
template <class C, class... Params, std::size_t... I>
std::string CallDecoded(C& target, void (C::*method)(Params...), const std::vector<Value>& args,
                        const MessageInfo& info, std::index_sequence<I...>) {
    using Decayed = std::tuple<std::decay_t<Params>...>;
    constexpr std::size_t wanted = sizeof...(I);
    if (args.size() != wanted)
        return "takes " + std::to_string(wanted) + " argument(s), got " + std::to_string(args.size());
    std::tuple<std::optional<std::tuple_element_t<I, Decayed>>...> decoded{
        Arg<std::tuple_element_t<I, Decayed>>::From(args[I])...};
    std::string error;
    ((std::get<I>(decoded) || !error.empty()
          ? void()
          : void(error = "argument " + std::to_string(I + 1) + " is " + KindName(args[I].kind()) + ", expected " +
                         Arg<std::tuple_element_t<I, Decayed>>::kind)),
     ...);
    if (!error.empty()) return error;
    if constexpr (LastIsInfo<Params...>::value)
        (target.*method)(*std::get<I>(decoded)..., info);
    else
        (target.*method)(*std::get<I>(decoded)...);
    return {};
}

template <class C, class... Params>
std::string Call(C& target, void (C::*method)(Params...), const std::vector<Value>& args, const MessageInfo& info) {
    constexpr std::size_t n = sizeof...(Params) - (LastIsInfo<Params...>::value ? 1 : 0);
    return CallDecoded(target, method, args, info, std::make_index_sequence<n>{});
}

}  // namespace rpc
}  // namespace rooms
