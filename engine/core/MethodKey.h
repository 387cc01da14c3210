#pragma once
#include <array>
#include <cstring>
#include <typeinfo>

namespace engine {

// Identity of a member function, so delayed calls can be cancelled or queried by method the way
// scene code names them.
struct MethodKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, 16> bytes{};

    template <class T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= 16, "member function pointer larger than expected");
        MethodKey k;
        k.type = &typeid(T);
        std::memcpy(k.bytes.data(), &method, sizeof(method));
        return k;
    }
    bool operator==(const MethodKey& o) const {
        return type && o.type && *type == *o.type && bytes == o.bytes;
    }
};

}  // namespace engine
