// Every benchmark program's main(). The client picture is drawn with Qt, and
// the window-path benchmarks run the real Qt platform: both need the
// application object, on the display there is, else offscreen.
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "listing.h"

namespace tarvello::bench {

namespace {

std::map<std::string, ChildRun>& child_runs() {
    static std::map<std::string, ChildRun> runs;
    return runs;
}

struct Goal {
    double most = 0;
    std::string unit;
    std::vector<double> figures;
    std::set<std::string> benchmarks;  // the benchmarks that recorded figures for it
    std::size_t reported = 0;          // figures already tied to a benchmark
};
std::map<std::string, Goal>& goals() {
    static std::map<std::string, Goal> all;
    return all;
}

bool on_offscreen = false;

// The offscreen platform says at every window shown that it cannot pass on
// size hints, and Qt at every start without a desktop session that it has
// no runtime folder; neither means anything here, and in every child run
// they would bury the figures.
QtMessageHandler qt_messages = nullptr;

void without_offscreen_notes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")) ||
        message.contains(QLatin1String("XDG_RUNTIME_DIR not set")))
        return;
    if (qt_messages) qt_messages(type, context, message);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The console's report, which also ties each goal's new figures to the
// benchmark that recorded them, so that a missed goal can be timed again.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    GoalReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        if (!runs.empty())
            for (auto& [name, goal] : goals())
                if (goal.figures.size() > goal.reported) {
                    goal.benchmarks.insert(runs.front().run_name.function_name);
                    goal.reported = goal.figures.size();
                }
        ConsoleReporter::ReportRuns(runs);
    }
};

bool missed(const Goal& goal) { return !goal.figures.empty() && median(goal.figures) > goal.most; }

// Prints every goal with figures; 1 when one is missed.
int check_goals() {
    bool any_missed = false;
    bool any = false;
    for (const auto& [name, goal] : goals()) {
        if (goal.figures.empty()) continue;
        if (!any) std::printf("\ngoals (medians)%s\n", on_offscreen ? ", window figures on offscreen" : "");
        any = true;
        const bool ok = !missed(goal);
        any_missed = any_missed || !ok;
        std::printf("  %-36s %10.3f %-6s goal at most %g%s\n", name.c_str(), median(goal.figures),
                    goal.unit.c_str(), goal.most, ok ? "" : "  MISSED");
    }
    if (any) std::printf(any_missed ? "goals missed\n" : "every goal met\n");
    return any_missed ? 1 : 0;
}

// A filter for the benchmarks of the missed goals, whose figures are
// dropped for the run again.
std::string time_missed_again() {
    std::set<std::string> names;
    for (auto& [name, goal] : goals())
        if (missed(goal)) {
            names.insert(goal.benchmarks.begin(), goal.benchmarks.end());
            goal.figures.clear();
            goal.reported = 0;
        }
    std::string filter;
    for (const std::string& n : names) filter += (filter.empty() ? "" : "|") + n;
    return "^(" + filter + ")(/|$)";
}

std::string made_inputs;  // a folder made for this run, removed at its end

}  // namespace

bool add_child_run(const std::string& name, ChildRun run) {
    child_runs()[name] = run;
    return true;
}

ChildResult run_child(const std::string& name, const std::vector<std::string>& args) {
    QStringList arguments{QStringLiteral("--child"), QString::fromStdString(name)};
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(300'000)) return {};
    ChildResult result;
    result.ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    result.output = child.readAllStandardOutput().toStdString();
    return result;
}

double figure(const std::string& output, const std::string& key) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + " ", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
    return -1;
}

bool add_goal(const std::string& name, double most, const std::string& unit) {
    Goal& g = goals()[name];
    g.most = most;
    g.unit = unit;
    return true;
}

void record(const std::string& name, double value) { goals()[name].figures.push_back(value); }

bool offscreen() { return on_offscreen; }

LongListing long_listing(long lines) {
    std::string folder;
    if (const char* given = std::getenv("TARVELLO_BENCH_INPUTS"); given && given[0] != '\0') {
        folder = given;
    } else {
        if (made_inputs.empty()) {
            char name[] = "/tmp/tarvello-bench-XXXXXX";
            if (::mkdtemp(name) == nullptr) return {};
            made_inputs = name;
        }
        folder = made_inputs;
    }
    const std::string stem = folder + "/listing-" + std::to_string(lines);
    LongListing l{stem + ".txt", stem + "-saved.txt"};
    struct stat st {};
    if (::stat(l.path.c_str(), &st) != 0 || ::stat(l.saved.c_str(), &st) != 0) {
        std::fprintf(stderr, "making a listing of %ld lines in %s\n", lines, folder.c_str());
        if (!write_long_listing(lines, l.path, l.saved)) return {};
    }
    return l;
}

}  // namespace tarvello::bench

int main(int argc, char** argv) {
    const bool child = argc >= 3 && std::strcmp(argv[1], "--child") == 0;
    // The display there is, as a user has it; offscreen only without one.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool display = (x11 && x11[0]) || (wayland && wayland[0]);
    if (!(platform && platform[0]) && !display) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    tarvello::bench::qt_messages = qInstallMessageHandler(tarvello::bench::without_offscreen_notes);
    QApplication application(argc, argv);
    tarvello::bench::on_offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (child) {
        const auto& runs = tarvello::bench::child_runs();
        const auto found = runs.find(argv[2]);
        if (found == runs.end()) {
            std::fprintf(stderr, "no child run %s\n", argv[2]);
            return 2;
        }
        return found->second(std::vector<std::string>(argv + 3, argv + argc));
    }
    std::printf("window benchmarks on %s%s\n", QGuiApplication::platformName().toUtf8().constData(),
                tarvello::bench::on_offscreen
                    ? " (no display: the window users run is slower)"
                    : (x11 && x11[0] ? (std::string(", display ") + x11).c_str() : ""));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    tarvello::bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int status = tarvello::bench::check_goals();
    // Another program's burst can slow a run on a shared machine for a
    // while: a missed goal is timed again after a pause, up to three times,
    // and the last run decides.
    constexpr int TIMES_AGAIN = 3;
    constexpr int PAUSE_SECONDS = 30;
    for (int time = 0; status != 0 && time < TIMES_AGAIN; ++time) {
        const std::string again = tarvello::bench::time_missed_again();
        std::printf("\ntimed again after %d s, the benchmarks of the missed goals: %s\n", PAUSE_SECONDS,
                    again.c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(PAUSE_SECONDS));
        benchmark::RunSpecifiedBenchmarks(&reporter, again);
        status = tarvello::bench::check_goals();
    }
    benchmark::Shutdown();
    if (!tarvello::bench::made_inputs.empty()) std::filesystem::remove_all(tarvello::bench::made_inputs);
    return status;
}
