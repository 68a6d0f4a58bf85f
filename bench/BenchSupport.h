// What the benchmark programs share: repetitions judged by their fastest run, a reporter that keeps
// those times, and the course of a program's main.
//
// Each benchmark is repeated; the repetitions of all benchmarks of a program run interleaved in
// random order, so that a slow patch of a shared machine falls on every side alike. A program
// compares the medians of the repetitions of a path and of its floor (Judged): one line a bound,
// "bound: <path> | floor .. | figure .. | ratio .. | limit .. | ok", which `make bench` gathers
// into its table.
//
// The machine is shared, and its runs fall into two groups: while other work holds the core, a run
// takes about twice as long. Medians of separate repetitions of the two sides then fall into one
// group or the other by chance, and their ratio swings past the bounds. A path that must be judged
// closely runs paired instead (RunPaired, JudgedPairs): each repetition times the path and its
// floor in turns, iteration by iteration (which goes first alternates), and the ratio is the median
// over the repetitions of the ratio within each: the two sides of a ratio always ran on the same
// machine.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline double Fastest(const std::vector<double>& Times) {
    return *std::min_element(Times.begin(), Times.end());
}

// Repetitions in milliseconds, shown as their aggregates, the fastest among them ("min").
inline benchmark::internal::Benchmark* Repeated(benchmark::internal::Benchmark* B, int Repetitions) {
    B->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->DisplayAggregatesOnly(true);
    B->ComputeStatistics("min", Fastest);
    return B;
}

// Shows the runs as usual and keeps the fastest repetition of each benchmark, and the median of
// its repetitions.
class TFastestReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Reports) override {
        for (const Run& r : Reports) {
            // A benchmark of arguments is named with them: "BM_Open/100000".
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min")
                FFastest[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                FMedian[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(Reports);
    }
    // The fastest repetition of the benchmark (in its unit; a benchmark of arguments named with
    // them, "BM_Open/100000"); 0 when it did not run.
    double Time(const std::string& Name) const { return Of(FFastest, Name); }
    // The median of its repetitions; 0 when it did not run.
    double Median(const std::string& Name) const { return Of(FMedian, Name); }

private:
    static double Of(const std::map<std::string, double>& Times, const std::string& Name) {
        const auto it = Times.find(Name);
        return it == Times.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> FFastest;
    std::map<std::string, double> FMedian;
};

// Freed memory stays in the process, as in a long-running client's warm heap: otherwise every run
// over a large text maps fresh pages and the kernel's page faults, not the code, decide the times.
inline void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// A bounded path: the benchmark of the project's way (Figure), the benchmark of its floor (the
// plainest competent way of the same work on the same input), and the most the median of the one
// may take against the median of the other.
struct TBound {
    const char* Path;
    const char* Figure;
    const char* Floor;
    double Max;
};

// The line of one bound; true when the ratio was measured and is within its bound.
inline bool BoundLine(const char* Path, double Floor, double Figure, double Ratio, double Max) {
    const bool ok = Floor > 0.0 && Ratio > 0.0 && Ratio <= Max;
    std::printf("bound: %s | floor %.3f ms | figure %.3f ms | ratio %.2f | limit %.2f | %s\n", Path, Floor,
                Figure, Ratio, Max, ok ? "ok" : "FAILED");
    return ok;
}

// The line of each bound, and 0 when every ratio is within its bound (1 otherwise).
inline int Judged(const TFastestReporter& Times, std::initializer_list<TBound> Bounds) {
    int result = 0;
    for (const TBound& b : Bounds) {
        const double figure = Times.Median(b.Figure);
        const double floor = Times.Median(b.Floor);
        if (!BoundLine(b.Path, floor, figure, floor > 0.0 ? figure / floor : 0.0, b.Max)) result = 1;
    }
    return result;
}

inline double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n == 0 ? 0.0 : n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

// ---- Paired runs ----

// The times of each repetition of a paired path (in milliseconds an iteration) and their ratio.
struct TPairs {
    std::vector<double> Figure, Floor, Ratio;
    std::int64_t Turns = 0;  // iterations run so far, over all repetitions
};

inline std::map<std::string, TPairs>& Pairs() {
    static std::map<std::string, TPairs> pairs;
    return pairs;
}

// One repetition of paired path Path (a benchmark of fixed iterations runs once a repetition):
// Figure and Floor in turns, each once an iteration, the first of them alternating from one
// iteration to the next over all repetitions.
inline void RunPaired(benchmark::State& state, const std::string& Path, const std::function<void()>& Figure,
                      const std::function<void()>& Floor) {
    using Clock = std::chrono::steady_clock;
    TPairs& p = Pairs()[Path];
    double figure = 0.0, floor = 0.0;
    std::int64_t n = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool isFigure = (side == 0) == (p.Turns % 2 == 0);
            const auto start = Clock::now();
            (isFigure ? Figure : Floor)();
            (isFigure ? figure : floor) +=
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        ++n;
        ++p.Turns;
    }
    if (n == 0 || floor <= 0.0) return;
    p.Figure.push_back(figure / static_cast<double>(n));
    p.Floor.push_back(floor / static_cast<double>(n));
    p.Ratio.push_back(figure / floor);
    state.counters["figure_ms"] = figure / static_cast<double>(n);
    state.counters["floor_ms"] = floor / static_cast<double>(n);
}

// A bounded paired path: its name given to RunPaired, and the most the median of its ratios may be.
struct TPairedBound {
    const char* Path;
    const char* Pairs;
    double Max;
};

// The line of each paired bound (the medians of the paired times and of the ratios), and 0 when
// every ratio is within its bound (1 otherwise).
inline int JudgedPairs(std::initializer_list<TPairedBound> Bounds) {
    int result = 0;
    for (const TPairedBound& b : Bounds) {
        const TPairs& p = Pairs()[b.Pairs];
        if (!BoundLine(b.Path, Median(p.Floor), Median(p.Figure), Median(p.Ratio), b.Max)) result = 1;
    }
    return result;
}

// The median time of an iteration of the figure of paired path Path (0 when it did not run).
inline double PairedFigure(const std::string& Path) {
    return Median(Pairs()[Path].Figure);
}

// The course of a program: the arguments read (repetitions interleaved unless the caller says
// otherwise), Prepare (false: exit code 1; it prints why), the benchmarks run and shown, then Judge
// answers the exit code from the fastest times. When a benchmark of Needed did not run (filtered
// out), no judgement is made and the program answers 0.
inline int Main(int argc, char** argv, std::initializer_list<const char*> Needed,
                const std::function<bool()>& Prepare,
                const std::function<int(const TFastestReporter&)>& Judge) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);  // a later argument of the caller's still wins
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    if (!Prepare()) return 1;

    TFastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const char* name : Needed)
        if (reporter.Time(name) == 0.0 && reporter.Median(name) == 0.0) {
            std::printf("ratios not measured (%s was filtered out)\n", name);
            return 0;
        }
    return Judge(reporter);
}

}  // namespace bench
