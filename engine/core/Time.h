#pragma once

namespace engine {

// The engine's clocks. Game time advances by each frame's real duration times the time scale;
// unscaled time and real time since start-up ignore the scale. During a physics step, time()
// and deltaTime() report the fixed step's values.
class Time {
public:
    static float time() { return static_cast<float>(inFixed_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixed_ ? fixedTime_ : time_; }
    static float deltaTime() { return static_cast<float>(inFixed_ ? fixedDeltaTime_ : deltaTime_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float unscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
    static double realtimeSinceStartupAsDouble() { return realtime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float fixedDeltaTime() { return static_cast<float>(fixedDeltaTime_); }
    static float smoothDeltaTime() { return static_cast<float>(smoothDeltaTime_); }
    static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoadTime_); }
    static int frameCount() { return static_cast<int>(frameCount_); }
    static float timeScale() { return static_cast<float>(timeScale_); }
    static float maximumDeltaTime() { return static_cast<float>(maximumDeltaTime_); }
    static bool inFixedTimeStep() { return inFixed_; }

    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0001f ? s : 0.0001f; }
    static void setMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }

private:
    friend class Engine;
    static inline double time_ = 0, deltaTime_ = 0, unscaledTime_ = 0, unscaledDeltaTime_ = 0, realtime_ = 0;
    static inline double fixedTime_ = 0, fixedDeltaTime_ = 0.02, smoothDeltaTime_ = 0, levelLoadTime_ = 0;
    static inline double timeScale_ = 1, maximumDeltaTime_ = 1.0 / 3.0, fixedOwed_ = 0;
    static inline long long frameCount_ = 0, fixedStepCount_ = 0;
    static inline bool inFixed_ = false;
};

}  // namespace engine
