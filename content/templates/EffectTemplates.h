#pragma once
#include <string>
#include <vector>

namespace content {

// Projectiles and effects, pooled by the match scenes' object pool: "Missile", "Bullet",
// "Explosion" (a missile's blast), "Explosion2" (a bullet's spark) and "ExplosionController"
// (a destroyed truck's wreck that flies apart).
void RegisterEffectTemplates();
std::vector<std::string> PooledTemplateNames();
std::vector<int> PooledBufferSizes();

}  // namespace content
