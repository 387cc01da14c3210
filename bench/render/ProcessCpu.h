#pragma once
// CPU time the whole process has used (every thread: ours, the software renderer's, sound),
// in milliseconds. On a shared machine a frame's CPU time swings far less with the load than
// its wall time, so it shows the work a frame costs.
#include <sys/resource.h>

inline double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}
