/*
 * Keeps one process-wide handler together with the owner that installed it; a later Install
 * replaces both, and Return passes objects to whichever handler is current.
 */
#include "game/presentation/PoolReturn.h"

#include <utility>

namespace {
struct Installed {
    PoolReturn::Handler handler;
    const void* owner = nullptr;
};
// Built on first use, so even an Install made during static initialisation finds it ready.
Installed& current() {
    static Installed i;
    return i;
}
}  // namespace

void PoolReturn::Install(Handler handler, const void* owner) { current() = {std::move(handler), owner}; }

void PoolReturn::Uninstall(const void* owner) {
    if (current().owner == owner) current() = {};
}

bool PoolReturn::installed() { return static_cast<bool>(current().handler); }

bool PoolReturn::Return(engine::GameObject& object) {
    auto handler = current().handler;  // the pool may uninstall itself while taking it
    if (!handler) return false;
    handler(object);
    return true;
}
