// Memory of reading a page file, against the file's size. Each page is
// written to a file here, a piece at a time, then opened by a fresh process
// of this program (run with --read FILE), which reports what it held at
// rest, its peak while reading and the time the read took. The read's cost
// is the peak less what the process held before it; the goal is at most
// four times the file.
//
// Counters: file_MB, rest_MB (the process before the read: the fixed part),
// peak_MB (its high-water mark), read_MB (peak less rest), x_file (read_MB
// over file_MB) and blocks.
#include "bench/document/BenchSupport.h"
#include "tests/support/FieldBytes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

using vxtest::field;
using vxtest::flag;
using vxtest::le32;

// The process's resident size and its high-water mark, in bytes.
std::pair<qint64, qint64> residentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  qint64 rss = 0, hwm = 0;
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray &line : status.readAll().split('\n')) {
      if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
      if (line.startsWith("VmHWM:")) hwm = line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
  }
  return {rss, hwm};
}

// The reading process: warms up with a page of one block (so the code, the
// string table and the like are in), then reads the file.
int readAndReport(const QString &file) {
  {
    QTemporaryDir dir;
    const QString small = dir.path() + "/small.vxe";
    QFile f(small);
    if (!f.open(QIODevice::WriteOnly) ||
        !f.write(vxtest::pageFile("[None]", "t", 1, vxtest::paraBlock("warm up"))))
      return 1;
    f.close();
    vx::TWebPage warm;
    warm.OpenDocument(small);
  }
  const qint64 rest = residentBytes().first;
  vx::TWebPage page;
  const auto t0 = vxbench::Clock::now();
  const vx::TPageReadResult result = page.OpenDocument(file);
  const double seconds = std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
  const qint64 peak = residentBytes().second;
  std::printf("%lld %lld %d %.6f %d\n", static_cast<long long>(rest), static_cast<long long>(peak), page.Count(),
              seconds, static_cast<int>(result));
  return 0;
}

// A page of `count` repeats of `block` (the bytes of `perBlock` blocks),
// written a piece at a time.
bool writePage(const QString &file, const QByteArray &block, int perBlock, qint64 count) {
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray head = vxtest::pageHeader() + "1.52" + field("[None]") + field("A big page") +
                    le32(static_cast<qint32>(count * perBlock));
  if (f.write(head) != head.size()) return false;
  const qint64 perPiece = qMax<qint64>(1, (1 << 20) / block.size());
  const QByteArray piece = block.repeated(static_cast<qsizetype>(perPiece));
  for (qint64 left = count; left > 0; left -= perPiece) {
    const QByteArray bytes = left >= perPiece ? piece : block.repeated(static_cast<qsizetype>(left));
    if (f.write(bytes) != bytes.size()) return false;
  }
  const QByteArray tail = vxtest::pageTail();
  return f.write(tail) == tail.size() && f.flush();
}

QByteArray paragraph(const QByteArray &text) { return vxtest::paraBlock(text, 2, true); }

// Realistic blocks of every kind in turn, 60 to 120 bytes each.
QByteArray everyKind() {
  const QByteArray align = le32(1);
  return paragraph("The quick brown fox jumps over the lazy dog, again and again.") +
         le32(1) + field("See") + field("page12.html") + field("the next page") + field("too.") + align + flag(true) +
         le32(2) + field("graphics/photo7.jpg") + field("100") + field("200") + field("A photo") + field("http://") +
         align + flag(false) + le32(3) + field("1 (Largest)") + field("Chapter 12") + align + le32(4) +
         field("me@example.org") + field("Write to") + field("me") + field("any time.") + align + flag(true) +
         le32(5) + field("50") + field("6 (Thickest)") + le32(6) + field("sounds/tune.wav") + align + flag(false);
}

struct Page {
  const char *name;
  QByteArray blocks;  // the bytes of `perBlocks` blocks
  int perBlocks;
  qint64 fileBytes;   // about this many bytes of blocks
};

void BM_ReadPageMemory(benchmark::State &state, const Page &p) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/page.vxe";
  const qint64 repeats = qMax<qint64>(1, p.fileBytes / p.blocks.size());
  if (!writePage(file, p.blocks, p.perBlocks, repeats)) {
    state.SkipWithError("cannot write the page");
    return;
  }
  const qint64 size = QFile(file).size();
  for (auto _ : state) {
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), file});
    if (!reader.waitForFinished(600000) || reader.exitCode() != 0) {
      state.SkipWithError("the reading process failed");
      return;
    }
    const QList<QByteArray> f = reader.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 5 || f[4].toInt() != static_cast<int>(vx::TPageReadResult::Ok) ||
        f[2].toLongLong() != repeats * p.perBlocks) {
      state.SkipWithError("the page did not read whole");
      return;
    }
    const double rest = f[0].toDouble(), peak = f[1].toDouble();
    state.SetIterationTime(f[3].toDouble());
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["rest_MB"] = rest / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["read_MB"] = (peak - rest) / 1e6;
    state.counters["x_file"] = (peak - rest) / static_cast<double>(size);
    state.counters["blocks"] = static_cast<double>(repeats * p.perBlocks);
  }
}

std::vector<Page> pages() {
  return {
    {"paragraphs_10MB", paragraph(QByteArray(1000, 'x')), 1, 10'000'000},
    {"paragraphs_100MB", paragraph(QByteArray(1000, 'x')), 1, 100'000'000},
    {"every_kind_100MB", everyKind(), 7, 100'000'000},
    // The smallest block there is: a line with two empty texts, 12 bytes.
    {"5M_small_blocks", le32(5) + le32(-1) + le32(-1), 1, 60'000'000},
    // Old Windows text of euro signs, which grow threefold as UTF-8.
    {"old_text_10MB", paragraph(QByteArray(1000, '\x80')), 1, 10'000'000},
    {"one_100MB_text", paragraph(QByteArray(100'000'000, 'x')), 1, 100'000'000},
  };
}

}  // namespace

int main(int argc, char **argv) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
  qputenv("VX_APP_FOLDER", (home.path() + "/app").toUtf8());
  QCoreApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--read") return readAndReport(QString::fromLocal8Bit(argv[2]));
  static const std::vector<Page> all = pages();
  for (const Page &p : all)
    benchmark::RegisterBenchmark(p.name, BM_ReadPageMemory, p)->Iterations(1)->UseManualTime()->Unit(
        benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
