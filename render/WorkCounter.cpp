/*
 * Wraps three OpenGL queries around a stretch of drawing. Begin creates them on first use, End
 * stops them and Read fetches the results, so a context must be current for each step.
 */
#include "render/WorkCounter.h"

#include <cstring>

#include "render/GlHeaders.h"

namespace render {

namespace {

// The order matters: Read takes fragments, triangles and kept from the same positions.
constexpr GLenum kTargets[3] = {GL_FRAGMENT_SHADER_INVOCATIONS_ARB, GL_PRIMITIVES_SUBMITTED_ARB, GL_SAMPLES_PASSED};
constexpr int kCount = 3;

bool hasExtension(const char* name) {
    // A core profile context lists its extensions one by one, not as a single string.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (ext && std::strcmp(ext, name) == 0) return true;
    }
    return false;
}

}  // namespace

WorkCounter::~WorkCounter() {
    if (queries_[0]) glDeleteQueries(kCount, queries_);
}

bool WorkCounter::create() {
    // Support is looked up once, and a refusal is remembered too, so later Begin calls return
    // quickly.
    if (!tried_) {
        tried_ = true;
        supported_ = hasExtension("GL_ARB_pipeline_statistics_query");
        if (supported_) glGenQueries(kCount, queries_);
    }
    return supported_;
}

void WorkCounter::Begin() {
    if (running_ || !create()) return;
    for (int i = 0; i < kCount; ++i) glBeginQuery(kTargets[i], queries_[i]);
    running_ = true;
}

void WorkCounter::End() {
    if (!running_) return;
    for (int i = 0; i < kCount; ++i) glEndQuery(kTargets[i]);
    running_ = false;
    counted_ = true;
}

WorkCounter::Counts WorkCounter::Read() const {
    Counts c;
    // Before the first completed Begin and End there is no result to fetch, so zeros are returned.
    if (!counted_) return c;
    GLuint64 values[kCount] = {};
    for (int i = 0; i < kCount; ++i) glGetQueryObjectui64v(queries_[i], GL_QUERY_RESULT, &values[i]);
    c.fragments = static_cast<long long>(values[0]);
    c.triangles = static_cast<long long>(values[1]);
    c.kept = static_cast<long long>(values[2]);
    return c;
}

}  // namespace render
