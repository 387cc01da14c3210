#include "kits/tween/Tweener.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace tween {

namespace {
// Frame times are sums of many small steps; a leg that is this close to its end has ended,
// so a one-second tween ends on the frame that reaches one second, not one frame later.
constexpr double kEndTolerance = 1e-6;
}  // namespace

void Tweener::Play() {
    ++plays_;
    playing_ = true;
    begun_ = false;
    forward_ = true;
    legs_ = 0;
    elapsed_ = -std::max(0.0f, delay);
    if (delay <= 0) BeginFirstLeg();
}

void Tweener::Cancel() {
    ++plays_;
    playing_ = false;
    if (removeWhenDone) engine::Destroy(this);
}

void Tweener::OnEnable() {
    if (playOnEnable) Play();
}

void Tweener::OnDisable() {
    if (stopOnDisable && playing_) Cancel();
}

void Tweener::Update() {
    if (!playing_) return;
    Advance(ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
}

void Tweener::BeginFirstLeg() {
    begun_ = true;
    elapsed_ = std::max(0.0, elapsed_);
    Begin();
    ApplyLeg(0);
}

void Tweener::Advance(double seconds) {
    elapsed_ += seconds;
    if (!begun_) {
        if (elapsed_ < -kEndTolerance) return;
        BeginFirstLeg();
    }
    const double legSeconds = std::max(0.0f, duration);
    while (elapsed_ + kEndTolerance >= legSeconds) {
        elapsed_ = std::max(0.0, elapsed_ - legSeconds);
        if (EndLeg()) return;
    }
    ApplyLeg(static_cast<float>(elapsed_ / legSeconds));
}

bool Tweener::EndLeg() {
    ApplyLeg(1);
    ++legs_;
    const bool forever = loopCount <= 0;
    if (loopType == LoopType::Once || duration <= 0 || (!forever && legs_ >= loopCount)) {
        Complete();
        return true;
    }
    if (loopType == LoopType::PingPong) forward_ = !forward_;
    return false;
}

void Tweener::Complete() {
    playing_ = false;
    const unsigned play = plays_;
    // A callback may restart or cancel this tween, or destroy its object: after each one,
    // stop if it did.
    if (onComplete) {
        auto callback = onComplete;
        callback();
        if (plays_ != play) return;
    }
    onFinished.Invoke();
    if (plays_ != play) return;
    if (removeWhenDone) engine::Destroy(this);
}

void Tweener::ApplyLeg(float legProgress) {
    // The way back of a ping-pong retraces the way out, so it mirrors time, not the value.
    const float t = forward_ ? legProgress : 1 - legProgress;
    Apply(Easing::Evaluate(ease, t));
}

}  // namespace tween
