// Times the program's start-up: from starting the process to its report of
// the main window's first paint, less the splash's wait, next to a minimal
// Qt window program started the same way. Both run without a display
// unless one is there (QT_QPA_PLATFORM may choose).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every timed start, in milliseconds: [0] the minimal window, [1] vxexpress.
std::vector<double> g_runs[2];

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One start of `program` with the settings in `home`; the milliseconds to
// its first paint, less its splash wait, or a negative number when it did
// not report.
double startOnce(const QString &program, const QTemporaryDir &home) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VX_REPORT_FIRST_PAINT"), QStringLiteral("1"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")) &&
      !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  QElapsedTimer clock;
  clock.start();
  process.start(program, {});
  // The first-paint line is timed when it arrives; the program ends right
  // after it.
  double painted = -1, waited = 0;
  QByteArray pending;
  const auto takeLines = [&] {
    pending += process.readAllStandardOutput();
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const QByteArray line = pending.left(end).trimmed();
      pending.remove(0, end + 1);
      if (line.startsWith("first-paint-ms") && painted < 0)
        painted = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      if (line.startsWith("splash-wait-ms")) waited = line.mid(15).toDouble();
    }
  };
  while (process.state() != QProcess::NotRunning && process.waitForReadyRead(10000)) takeLines();
  process.waitForFinished(5000);
  takeLines();
  return painted < 0 ? -1 : painted - waited;
}

// Each iteration starts both programs, in turns, so that whatever else the
// machine does weighs on both alike; the iteration's time is vxexpress's.
void BM_StartToFirstPaint(benchmark::State &state) {
  const QString programs[2] = {QString::fromUtf8(VX_MINIMAL), QString::fromUtf8(VX_PROGRAM)};
  // Timed are the starts of a user who has run the program before: the
  // first start, which makes the settings, runs untimed.
  const QTemporaryDir home;
  for (const QString &program : programs) startOnce(program, home);
  int turn = 0;
  for (auto _ : state) {
    double ms[2];
    for (int i = 0; i < 2; ++i) {
      const int which = (turn + i) % 2;
      ms[which] = startOnce(programs[which], home);
      if (ms[which] < 0) {
        state.SkipWithError("a program did not report its first paint");
        return;
      }
    }
    ++turn;
    state.SetIterationTime(ms[1] / 1000.0);
    for (int which = 0; which < 2; ++which) g_runs[which].push_back(ms[which]);
  }
  state.counters["minimal_ms"] = median(g_runs[0]);
  state.counters["vxexpress_ms"] = median(g_runs[1]);
  state.SetLabel("vxexpress less the splash wait; medians beside");
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_runs[0].empty() && !g_runs[1].empty()) {
    const double minimal = median(g_runs[0]), program = median(g_runs[1]);
    std::printf("start-up, median of %zu: vxexpress %.1f ms, minimal window %.1f ms, ratio %.2f (goal: at most 1.5)\n",
                g_runs[1].size(), program, minimal, program / minimal);
  }
  return 0;
}
