/*
 * Turns late timer ticks into printed stacks. Tick stamps the time; the thread made by Start
 * compares that stamp with the clock and signals the thread that called Start, where OnSignal
 * stores a stack in the next free slot of g_samples. Stop ends the watching first, then has Names
 * resolve the addresses in one batch and prints them. Start has to be called on the thread to be
 * watched, since it takes pthread_self.
 */
#pragma once
// Where the user-interface thread was when its timer came late: a watchdog thread that, while the
// thread has not ticked for StallMs, interrupts it every SampleMs and takes its stack. Turned on by
// ORBA_LATENCY_PROBE=1; the stacks are printed after the run, grouped by the stall they belong to.
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <map>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace LatencyProbe {

constexpr double StallMs = 2;
constexpr double SampleMs = 1;
// A deeper stack loses its outermost callers; the innermost frames are kept.
constexpr int Depth = 48;
constexpr int MaxSamples = 4096;

struct Sample {
    int stall = 0;          // which stall (counted from 1)
    double lateMs = 0;      // how long the thread had been without a tick
    int frames = 0;
    std::array<void *, Depth> stack{};
};

inline std::atomic<qint64> g_lastTickNs{0};
inline std::atomic<bool> g_run{false};
// Counts claimed slots and can pass MaxSamples, so readers clamp it.
inline std::atomic<int> g_count{0};
inline std::atomic<int> g_stall{0};
inline std::atomic<double> g_lateMs{0};
// Sized up front, so the signal handler stores a sample without growing the vector.
inline std::vector<Sample> g_samples(MaxSamples);
inline pthread_t g_ui;
inline std::thread g_watch;

inline qint64 NowNs()
{
    // The steady clock keeps a change of the system time from looking like a stall.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline bool Enabled()
{
    // Unset or non-numeric values read as 0 and leave the probe off.
    return qEnvironmentVariableIntValue("ORBA_LATENCY_PROBE") != 0;
}

// Called by the timer on the user-interface thread.
inline void Tick()
{
    g_lastTickNs.store(NowNs(), std::memory_order_relaxed);
}

inline void OnSignal(int)
{
    const int i = g_count.fetch_add(1);
    if (i >= MaxSamples)
        return;
    Sample &s = g_samples[static_cast<size_t>(i)];
    s.stall = g_stall.load();
    s.lateMs = g_lateMs.load();
    s.frames = backtrace(s.stack.data(), Depth);
}

inline void Start()
{
    if (!Enabled())
        return;
    void *warm[4];
    backtrace(warm, 4); // loads the unwinder before any signal needs it
    g_ui = pthread_self();
    g_count = 0;
    g_stall = 0;
    struct sigaction sa {};
    sa.sa_handler = &OnSignal;
    // Interrupted calls such as read resume instead of failing with EINTR; some waits, poll among
    // them, still return early.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGRTMIN + 4, &sa, nullptr);
    // Without this first stamp the watcher would measure from 0 and report a stall at once.
    Tick();
    g_run = true;
    g_watch = std::thread([] {
        qint64 stalledSince = 0, lastSample = 0;
        while (g_run) {
            std::this_thread::sleep_for(std::chrono::microseconds(250));
            const qint64 now = NowNs(), last = g_lastTickNs.load(std::memory_order_relaxed);
            const double late = (now - last) / 1e6;
            if (late < StallMs) {
                stalledSince = 0;
                continue;
            }
            // The stamp of the last tick identifies the stall. With a tick at 100 ms and the next
            // at 105, the samples from about 102 on share one number; a new stamp starts another,
            // even if the watcher never saw the thread on time in between. Zeroing lastSample
            // makes the first sample immediate.
            if (stalledSince != last) {
                stalledSince = last;
                g_stall.fetch_add(1);
                lastSample = 0;
            }
            if ((now - lastSample) / 1e6 >= SampleMs) {
                lastSample = now;
                // Stored before the signal goes out, because the handler reads it.
                g_lateMs = late;
                pthread_kill(g_ui, SIGRTMIN + 4);
            }
        }
    });
}

// "function  [module+offset]"; frames of the program itself are named by addr2line (needs -g).
inline std::vector<std::string> Names(const std::vector<void *> &addresses)
{
    std::vector<std::string> names(addresses.size());
    std::map<std::string, std::vector<size_t>> byModule;
    std::vector<unsigned long> offsets(addresses.size());
    for (size_t i = 0; i < addresses.size(); ++i) {
        Dl_info info{};
        if (!dladdr(addresses[i], &info) || !info.dli_fname) {
            names[i] = "?";
            continue;
        }
        // A return address points past its call; one byte less falls inside the call, so 0x1234
        // becomes 0x1233 and resolves to the calling line.
        offsets[i] = static_cast<unsigned long>(static_cast<char *>(addresses[i]) - static_cast<char *>(info.dli_fbase)) - 1;
        if (info.dli_sname) {
            int status = 0;
            char *d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
            names[i] = status == 0 && d ? d : info.dli_sname;
            std::free(d);
        }
        const char *file = std::strrchr(info.dli_fname, '/');
        char buf[64];
        std::snprintf(buf, sizeof buf, "+0x%lx", offsets[i]);
        // Tested before the module suffix is appended, while empty still means that dladdr found
        // no symbol.
        if (names[i].empty())
            byModule[info.dli_fname].push_back(i);
        names[i] += std::string("  [") + (file ? file + 1 : info.dli_fname) + buf + "]";
    }
    for (const auto &[module, which] : byModule) {
        std::string cmd = "addr2line -f -C -e '" + module + "'";
        for (size_t i : which) {
            char buf[32];
            std::snprintf(buf, sizeof buf, " 0x%lx", offsets[i]);
            cmd += buf;
        }
        FILE *p = popen(cmd.c_str(), "r");
        if (!p)
            continue;
        char line[4096];
        // addr2line answers two lines per address, function then file and line, in the order the
        // offsets were passed.
        for (size_t i : which) {
            std::string fn, where;
            if (fgets(line, sizeof line, p))
                fn = line;
            if (fgets(line, sizeof line, p))
                where = line;
            while (!fn.empty() && fn.back() == '\n')
                fn.pop_back();
            while (!where.empty() && where.back() == '\n')
                where.pop_back();
            const size_t slash = where.rfind('/');
            if (fn.size() > 140)
                fn = fn.substr(0, 140) + "...";
            names[i] = fn + "  (" + (slash == std::string::npos ? where : where.substr(slash + 1)) + ") " + names[i];
        }
        pclose(p);
    }
    for (auto &n : names)
        if (n.size() > 220)
            n = n.substr(0, 220) + "...";
    return names;
}

// Prints every sample: the stall it belongs to, how long the thread had been without a tick, the stack.
inline void Stop()
{
    if (!Enabled() || !g_run)
        return;
    // After the join no further signal is sent, so the count has its final value.
    g_run = false;
    g_watch.join();
    const int n = std::min(g_count.load(), MaxSamples);
    std::vector<void *> all;
    for (int i = 0; i < n; ++i) {
        const Sample &s = g_samples[static_cast<size_t>(i)];
        // Skips the handler's own frame and the signal trampoline.
        for (int f = 2; f < s.frames; ++f)
            all.push_back(s.stack[static_cast<size_t>(f)]);
    }
    const std::vector<std::string> names = Names(all);
    // ORBA_LATENCY_PROBE=N above 1: only the stalls that reached N ms.
    const int least = qEnvironmentVariableIntValue("ORBA_LATENCY_PROBE");
    std::map<int, double> longest;
    for (int i = 0; i < n; ++i) {
        const Sample &s = g_samples[static_cast<size_t>(i)];
        longest[s.stall] = std::max(longest[s.stall], s.lateMs);
    }
    std::fprintf(stderr, "latency probe: %d samples in %d stalls\n", n, g_stall.load());
    size_t k = 0;
    for (int i = 0; i < n; ++i) {
        const Sample &s = g_samples[static_cast<size_t>(i)];
        // With N = 10, a stall that reached 11 ms prints all its samples, early ones included; one
        // that ended at 6 ms prints none.
        const bool shown = least <= 1 || longest[s.stall] >= least;
        if (shown)
            std::fprintf(stderr, "\n-- stall %d, %.2f ms without a tick\n", s.stall, s.lateMs);
        // k advances for hidden samples too, and skips the same two frames as above, to stay in
        // step with names.
        for (int f = 2; f < s.frames; ++f, ++k)
            if (shown)
                std::fprintf(stderr, "   %s\n", names[k].c_str());
    }
}

} // namespace LatencyProbe
