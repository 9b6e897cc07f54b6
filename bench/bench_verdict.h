#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qz7::bench {

// A goal of a Google Benchmark: the time of one iteration, in the benchmark's own unit, stays
// under `limit`; CPU time when `cpu`, else wall time.
struct Goal {
    std::string benchmark;
    double limit;
    bool cpu;
    const char* unit;  // as the benchmark reports it, for the verdict line
};

// The console output as usual, and the time of every run for the verdict.
class VerdictReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times[run.benchmark_name()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    std::map<std::string, std::pair<double, double>> times;  // name -> (real, CPU)
};

// Runs the registered benchmarks, then says of every goal "met" or "missed" (a benchmark that did
// not run is missed); returns the exit status: 0 when every goal is met.
inline int runWithVerdict(int argc, char** argv, const std::vector<Goal>& goals) {
    benchmark::Initialize(&argc, argv);
    VerdictReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool met = true;
    std::printf("verdict:\n");
    for (const Goal& goal : goals) {
        const auto found = reporter.times.find(goal.benchmark);
        const bool ran = found != reporter.times.end();
        const double time = ran ? (goal.cpu ? found->second.second : found->second.first) : 0;
        const bool ok = ran && time < goal.limit;
        std::printf("  %-28s %s %.3f %s (goal < %.3f %s) %s\n", goal.benchmark.c_str(),
                    goal.cpu ? "CPU" : "wall", time, goal.unit, goal.limit, goal.unit, ok ? "met" : "missed");
        met = met && ok;
    }
    std::printf("target %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}

}  // namespace qz7::bench
