// Every benchmark program's main(). The client picture is drawn with Qt, and
// the window-path benchmarks run the real Qt platform: both need the
// application object, on the offscreen platform.
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace tarvello::bench {

namespace {

std::map<std::string, ChildRun>& child_runs() {
    static std::map<std::string, ChildRun> runs;
    return runs;
}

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
    if (!child.waitForFinished(120'000)) return {};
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

}  // namespace tarvello::bench

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tarvello::bench::qt_messages = qInstallMessageHandler(tarvello::bench::without_offscreen_notes);
    QApplication application(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const auto& runs = tarvello::bench::child_runs();
        const auto found = runs.find(argv[2]);
        if (found == runs.end()) {
            std::fprintf(stderr, "no child run %s\n", argv[2]);
            return 2;
        }
        return found->second(std::vector<std::string>(argv + 3, argv + argc));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
