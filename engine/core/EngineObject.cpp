/*
 * Numbers engine objects from 1 upward in order of construction.
 */
#include "engine/core/EngineObject.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId = 1;
}

EngineObject::EngineObject() : instanceId_(nextInstanceId++) {}

}  // namespace engine
