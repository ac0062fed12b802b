#pragma once
// The start every benchmark program shares: its application, Google Benchmark's flags, and a
// console reporter that keeps the times the program's ratios are made of.
#include <QApplication>
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

// The application (QApplication unless a program measures nothing with widgets), made after the
// settings it needs, with the benchmark flags taken from the command line; Shutdown at the end.
template <class App = QApplication>
class BenchMain {
public:
    BenchMain(int &argc, char **argv) : m_app(argc, argv) { benchmark::Initialize(&argc, argv); }
    ~BenchMain() { benchmark::Shutdown(); }
    BenchMain(const BenchMain &) = delete;
    BenchMain &operator=(const BenchMain &) = delete;

private:
    // Runs before the application exists, as the member declared first.
    struct Prepare {
        Prepare()
        {
            if constexpr (std::is_base_of_v<QApplication, App>) {
                // Widgets without a display; the install road runs the extractor the build made;
                // web views need the shared GL contexts set before the application exists.
                if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                    qputenv("QT_QPA_PLATFORM", "offscreen");
                if (qEnvironmentVariableIsEmpty("CommonProgramFiles"))
                    qputenv("CommonProgramFiles", ORBA_BENCH_COMMON_DIR);
                QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
            }
        }
    } m_prepare;
    App m_app;
};

// Which runs a TimesReporter keeps (of those that did not fail): the median of repeated runs, or
// each run.
enum class BenchTimes { Medians, Iterations };

// Prints the usual table and keeps the adjusted real time of the chosen runs under the name the
// program looks them up by (the function's name unless it says otherwise).
class TimesReporter : public benchmark::ConsoleReporter {
public:
    using Name = std::function<std::string(const Run &)>;
    explicit TimesReporter(BenchTimes which, Name name = [](const Run &r) { return r.run_name.function_name; })
        : m_which(which), m_name(std::move(name))
    {
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (!r.error_occurred && (m_which == BenchTimes::Medians
                                          ? r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"
                                          : r.run_type == Run::RT_Iteration))
                times[m_name(r)] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;

private:
    BenchTimes m_which;
    Name m_name;
};
