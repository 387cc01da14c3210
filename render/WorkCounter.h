#pragma once

namespace render {

// Counts what the card did over a stretch of drawing: the pixels its fragment shaders worked
// out and the triangles sent to it. These do not depend on how busy the machine is, so two
// builds can be compared on a shared machine where frame times swing. Reading waits for the
// card (benchmarks only). A driver without the counters reads zeros.
class WorkCounter {
public:
    struct Counts {
        long long fragments = 0;  // fragment shader runs (pixels shaded)
        long long triangles = 0;  // triangles submitted
        long long kept = 0;       // pixels that passed the depth test (the rest were hidden)
    };

    WorkCounter() = default;
    WorkCounter(const WorkCounter&) = delete;
    WorkCounter& operator=(const WorkCounter&) = delete;
    ~WorkCounter();

    void Begin();
    void End();
    // What the last Begin..End counted; waits for the card to finish it.
    Counts Read() const;

private:
    bool create();

    unsigned queries_[3] = {};
    bool supported_ = false, tried_ = false, running_ = false, counted_ = false;
};

}  // namespace render
