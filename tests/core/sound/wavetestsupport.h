// Reading a wave file (one that sox wrote), and running this test program again as a child
// process (OpenAL Soft chooses its back end once per process).
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace wavetest {

struct TCapture {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

inline uint32_t Le32(unsigned char const* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Le16(unsigned char const* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline bool ReadWave(std::string const& path, TCapture* out) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = Le32(&b[at + 4]);
        unsigned char const* body = &b[at + 8];
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            format = Le16(body);
            out->channels = Le16(body + 2);
            out->rate = static_cast<int>(Le32(body + 4));
            bits = Le16(body + 14);
            if (format == 0xFFFE) format = Le16(body + 24);  // the sub-format of an extensible header
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            size_t available = b.size() - at - 8;
            size_t n = size > 0 && size <= available ? size : available;
            if (format == 1 && bits == 16) {
                for (size_t k = 0; k + 1 < n; k += 2)
                    out->samples.push_back(int16_t(Le16(body + k)) / 32768.0f);
            } else if (format == 3 && bits == 32) {
                for (size_t k = 0; k + 3 < n; k += 4) {
                    uint32_t v = Le32(body + k);
                    float f;
                    std::memcpy(&f, &v, 4);
                    out->samples.push_back(f);
                }
            } else {
                return false;
            }
            return out->channels > 0;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// Runs this test program again with the given filter and extra environment; returns its status.
// The child runs its one test whole: a shard of a sharded run would hand it no test at all.
inline int RunChild(char const* filter, std::vector<std::string> const& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ALSOFT_", 7) != 0 && std::strncmp(*e, "GTEST_", 6) != 0) env.push_back(*e);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string filterArg = std::string("--gtest_filter=") + filter;
    char program[] = "/proc/self/exe";
    char* argv[] = {program, &filterArg[0], nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace wavetest
