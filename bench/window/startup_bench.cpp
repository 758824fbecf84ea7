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

#include <cstdio>

namespace {

struct Totals {
  double ms = 0;
  int runs = 0;
};
Totals g_totals[2];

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

void BM_StartToFirstPaint(benchmark::State &state) {
  const int which = static_cast<int>(state.range(0));
  const QString program = QString::fromUtf8(which == 0 ? VX_MINIMAL : VX_PROGRAM);
  // Timed are the starts of a user who has run the program before: the
  // first start, which makes the settings, runs untimed.
  const QTemporaryDir home;
  startOnce(program, home);
  for (auto _ : state) {
    const double ms = startOnce(program, home);
    if (ms < 0) {
      state.SkipWithError("the program did not report its first paint");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    g_totals[which].ms += ms;
    ++g_totals[which].runs;
  }
  state.SetLabel(which == 0 ? "minimal Qt window" : "vxexpress, less the splash wait");
}
BENCHMARK(BM_StartToFirstPaint)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_totals[0].runs && g_totals[1].runs) {
    const double minimal = g_totals[0].ms / g_totals[0].runs;
    const double program = g_totals[1].ms / g_totals[1].runs;
    std::printf("start-up: vxexpress %.1f ms, minimal window %.1f ms, ratio %.2f (goal: at most 2)\n", program,
                minimal, program / minimal);
  }
  return 0;
}
