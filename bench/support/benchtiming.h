// What the frame benchmarks share: the thread's cpu time, the median and 95th percentile of a
// run's samples, and the optional frame count on the command line.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace benchtiming {

// Cpu time of the calling thread in ms: what the frame costs, whatever else runs on the machine.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t const n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double P95(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t const at = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(values.size()))) - 1;
    return values[std::min(values.size() - 1, at)];
}

// A positive frame count of at most six digits, or 0 when the argument is anything else.
inline int FrameCountArg(std::string const& arg) {
    if (arg.empty() || arg.size() >= 7 || arg.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::atoi(arg.c_str());
}

}  // namespace benchtiming
