// Scrolling the build column through a long page: a page of N blocks is
// opened into the main window's build step the way the command line opens
// one, then the column is scrolled from the top to the bottom one block at a
// time, each step followed by the window's drawing, and back up by the steps
// alone. Prints the time per step and the memory the page takes, for
// N = 10^3 and 10^5 side by side, each opened in a process of its own so the
// figures do not mix. A step must cost the same at any length, and the
// page's memory grow with its blocks' own data only.
//
//   window_build_scroll_bench                     both sizes, compared
//   window_build_scroll_bench --write N FILE      writes a page of N blocks
//   window_build_scroll_bench --open FILE         opens and scrolls one page

#include "app/Settings.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "window/BuildArea.h"
#include "window/BuildStep.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

using namespace vx;

namespace {

long peakKilobytes() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

// The resident size now, from /proc (the peak never goes down).
long residentKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// A page file whose blocks hold texts of everyday length, every kind in
// turn; gives the bytes of text the blocks hold.
qint64 writePage(const QString &file, int blocks) {
  TWebPage page;
  qint64 textBytes = 0;
  for (int i = 0; i < blocks; ++i) {
    const auto kind = static_cast<TBlockKind>(i % kBlockKindCount);
    auto block = CreateBlock(kind);
    const QByteArray text = "Block " + QByteArray::number(i) + " of the page, with a line of text";
    switch (kind) {
      case bkPara: block->para().Text = text; break;
      case bkLink: block->link().LinkText = text; break;
      case bkImage: block->image().Description = text; break;
      case bkHeading: block->heading().Text = text; break;
      case bkEmail: block->email().LinkText = text; break;
      case bkLine: block->line().Width = text; break;
      case bkSound: block->sound().FileName = text; break;
    }
    textBytes += text.size();
    page.InsertBlock(page.Count(), std::move(block));
  }
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(page.Serialize()) < 0) return -1;
  return textBytes;
}

void openPage(TfrmMain &frm, const QString &file) {
  frm.LoadPage(file, true);
  QCoreApplication::processEvents();
}

struct Summary {
  double mean = 0, median = 0, p99 = 0;
};

Summary summarise(std::vector<double> &v) {
  Summary s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  s.mean = sum / static_cast<double>(v.size());
  s.median = v[v.size() / 2];
  s.p99 = v[(v.size() - 1) * 99 / 100];
  return s;
}

int openAndScroll(const QString &file) {
  QTemporaryDir app;
  qputenv("VX_APP_FOLDER", QFile::encodeName(app.path()));
  TfrmMain frm;
  frm.timTopDog.setInterval(1);
  frm.show();
  frm.ShowRedPill(stepBuild);
  while (frm.StepChanging) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Every panel shown once, so what the window loads on first use is not
  // counted as the page's.
  const QString small = app.path() + QStringLiteral("/small.vxe");
  writePage(small, kBlockKindCount);
  openPage(frm, small);
  for (int slot = 0; slot < kBlockKindCount; ++slot) frm.buildArea->HighLightBlock(slot);
  frm.page.ClearPage();
  QCoreApplication::processEvents();
  const long before = residentKilobytes();

  QElapsedTimer clock;
  clock.start();
  openPage(frm, file);
  const double loadMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  const long loaded = residentKilobytes();
  const int blocks = frm.page.Count();

  QScrollBar *bar = frm.pnlBuild->scrollBar();
  std::vector<double> drawn, bare;
  drawn.reserve(static_cast<size_t>(bar->maximum()));
  bare.reserve(static_cast<size_t>(bar->maximum()));
  while (bar->value() < bar->maximum()) {
    clock.restart();
    bar->setValue(bar->value() + 1);
    QCoreApplication::processEvents();
    drawn.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
  }
  if (frm.buildArea->TopIndex != blocks - 8) {
    std::fprintf(stderr, "the column did not reach the end: top %d of %d blocks\n", frm.buildArea->TopIndex, blocks);
    return 1;
  }
  while (bar->value() > 0) {
    clock.restart();
    bar->setValue(bar->value() - 1);
    bare.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e3);
    // What the steps post for later (drawing, layout) is let through now and
    // then, untimed, as a user's scrolling would; held back for a whole page
    // it would be counted as the page's memory.
    if (bare.size() % 64 == 0) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  frm.page.Modified = false;
  const Summary d = summarise(drawn), b = summarise(bare);
  std::printf("%d %zu %.1f %.1f %.1f %.1f %.1f %.1f %ld %ld %ld\n", blocks, drawn.size(), loadMs, d.mean, d.median,
              d.p99, b.mean, b.median, before, loaded, peakKilobytes());
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "qt.multimedia*=false");
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication qapp(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 3 && args[1] == QLatin1String("--open")) return openAndScroll(args[2]);
  if (args.size() == 4 && args[1] == QLatin1String("--write")) {
    const qint64 textBytes = writePage(args[3], args[2].toInt());
    std::printf("%lld\n", static_cast<long long>(textBytes));
    return textBytes < 0 ? 1 : 0;
  }

  // Each page is written and opened by a process of its own: a process
  // started from one that held a large page would inherit its peak.
  const auto run = [](const QStringList &arguments, QByteArray &output) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return false;
    output = child.readAllStandardOutput().trimmed();
    return true;
  };

  QTextStream out(stdout);
  out << "Scrolling the build column one block at a time: down with the window drawn after each step, up with the\n"
         "steps alone. Times in microseconds; memory in kB (resident before and after opening the page, and the\n"
         "process's peak).\n\n";
  out << "  blocks  load ms | step drawn: mean median  p99 | bare: mean median | RSS before  after   peak | page "
         "kB  bytes/block  text bytes/block\n";
  QTemporaryDir pages;
  for (int blocks : {1000, 100000}) {
    const QString file = pages.path() + QStringLiteral("/page%1.vxe").arg(blocks);
    QByteArray written, opened;
    if (!run({QStringLiteral("--write"), QString::number(blocks), file}, written) ||
        !run({QStringLiteral("--open"), file}, opened)) {
      out << "the run of " << blocks << " blocks failed\n";
      return 1;
    }
    const qint64 textBytes = written.toLongLong();
    const QList<QByteArray> f = opened.split(' ');
    const long before = f.value(8).toLong(), after = f.value(9).toLong();
    const long grown = after - before;
    out << qSetFieldWidth(8) << f.value(0) << qSetFieldWidth(9) << f.value(2) << qSetFieldWidth(0) << " |"
        << qSetFieldWidth(18) << f.value(3) << qSetFieldWidth(7) << f.value(4) << qSetFieldWidth(7) << f.value(5)
        << qSetFieldWidth(0) << " |" << qSetFieldWidth(11) << f.value(6) << qSetFieldWidth(7) << f.value(7)
        << qSetFieldWidth(0) << " |" << qSetFieldWidth(11) << before << qSetFieldWidth(7) << after
        << qSetFieldWidth(7) << f.value(10) << qSetFieldWidth(0) << " |" << qSetFieldWidth(8) << grown
        << qSetFieldWidth(13) << (grown * 1024 / blocks) << qSetFieldWidth(18) << (textBytes / blocks)
        << qSetFieldWidth(0) << "\n";
    out.flush();
  }
  return 0;
}
