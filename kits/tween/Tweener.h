#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kits/tween/Easing.h"
#include "kits/tween/TweenTypes.h"

namespace tween {

// Base of the tween components: one value of the object animated from a start to an end over
// `duration` seconds of game time (or of unscaled time), shaped by an easing curve.
//
// A tween placed on an object in a scene plays from its start each time it is enabled and
// simply stops updating while it is disabled; its `onFinished` event is what scenes wire to.
// The helpers of `Tween` (MoveTo, ScaleFrom, ...) add tweens that end with their object's
// deactivation and remove themselves once they complete or are cancelled.
//
// A leg is one pass from start to end (or back, for ping-pong). At the end of every leg the
// value is set to that leg's end exactly.
class Tweener : public engine::Component {
public:
    float duration = 1;  // seconds per leg; 0 or less jumps straight to the end
    float delay = 0;     // seconds before the first leg begins
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Once;
    int loopCount = -1;  // legs played by Loop and PingPong; -1 (or 0) plays forever
    bool ignoreTimeScale = false;  // advance on unscaled time (menus while the game is paused)

    bool playOnEnable = true;     // restart from the beginning whenever enabled
    bool stopOnDisable = false;   // cancel when disabled instead of pausing
    bool removeWhenDone = false;  // remove this component after completing or being cancelled

    // Called once when the last leg ends (never for a tween that loops forever), first the
    // callback, then the event's listeners.
    std::function<void()> onComplete;
    engine::Event<> onFinished;

    // Starts from the beginning (delay included). The start value is applied when the delay
    // is over, at once when there is none.
    void Play();
    // Stops where it is, without completion.
    void Cancel();

    bool isPlaying() const { return playing_; }
    // Still waiting out its delay.
    bool isDelaying() const { return playing_ && !begun_; }
    int legsPlayed() const { return legs_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // The delay is over and the first leg begins: take start values from the object now.
    virtual void Begin() {}
    // Shows the value at eased progress `e` between the start (0) and the end (1). Must give
    // the start and end values exactly at 0 and 1.
    virtual void Apply(float e) = 0;

private:
    void BeginFirstLeg();
    void Advance(double seconds);
    // True when the tween completed (or was stopped by a callback).
    bool EndLeg();
    void Complete();
    void ApplyLeg(float legProgress);

    bool playing_ = false;
    bool begun_ = false;
    bool forward_ = true;
    double elapsed_ = 0;  // seconds into the current leg; negative while delaying
    int legs_ = 0;
    unsigned plays_ = 0;  // bumped by Play and Cancel, so callbacks that restart are noticed
};

}  // namespace tween
