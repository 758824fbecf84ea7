// Publishing a page whose 300 pictures are unchanged, against publishing it
// the first time, through the upload's own code (TUploadRun) to vsftpd on
// loopback. Each round uploads the whole page to an empty directory with no
// journal, then publishes it again; the files' digests are forgotten before
// the second, so every picture is read again as a new run of the program
// would. Reports the best time of each and their ratio (the goal: under
// 0.1). Needs vsftpd; run by hand.
#include "publish/FileDigest.h"
#include "publish/PublishJournal.h"
#include "publish/UploadRun.h"
#include "tests/ftp/support/RealFtpServer.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPictures = 300;
constexpr qsizetype kPictureBytes = 32 * 1024;

struct Site {
  QString html, page;
  vx::tWWWServerType entry;
  std::unique_ptr<ftptest::RealFtpServer> server;
};

Site *g_site = nullptr;

double publishSeconds(const Site &site, bool &ok, QStringList &sent) {
  vx::TUploadRun run;
  run.ServerEntry = site.entry;
  run.PageFile = site.page;
  run.HtmlFolder = site.html;
  run.Resources = vx::GatherResourcesFromFile(site.page);
  run.Verify = false;
  QObject::connect(&run, &vx::TUploadRun::fileDone, [&](const vx::TUploadItem &item, const QString &why) {
    if (why.isEmpty() && item.Change != vx::TChange::Unchanged) sent << item.RemoteName;
  });
  QEventLoop loop;
  QObject::connect(&run, &vx::TUploadRun::finished, &loop, [&](bool done) {
    ok = done;
    loop.quit();
  });
  const auto t0 = Clock::now();
  run.Start();
  loop.exec();
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  run.Close();
  return seconds;
}

void BM_RepeatPublishOf300UnchangedPictures(benchmark::State &state) {
  const Site &site = *g_site;
  const QString remote = site.server->uploadPath() + QStringLiteral("/site");
  double bestFull = 1e9, bestRepeat = 1e9;
  for (auto _ : state) {
    // A first upload: nothing on the server, no journal.
    QDir(remote).removeRecursively();
    QFile::remove(vx::TPublishJournal::FileNameFor(site.entry.Name));
    vx::ForgetFileDigests();
    bool ok = false;
    QStringList sent;
    const double full = publishSeconds(site, ok, sent);
    if (!ok || sent.size() != kPictures + 1) {
      state.SkipWithError("the first upload did not send every file");
      return;
    }
    vx::ForgetFileDigests();
    sent.clear();
    const double repeat = publishSeconds(site, ok, sent);
    if (!ok || !sent.isEmpty()) {
      state.SkipWithError("the repeat upload sent files");
      return;
    }
    state.SetIterationTime(repeat);
    bestFull = std::min(bestFull, full);
    bestRepeat = std::min(bestRepeat, repeat);
  }
  state.counters["full_ms"] = bestFull * 1000;
  state.counters["repeat_ms"] = bestRepeat * 1000;
  state.counters["ratio"] = bestRepeat / bestFull;
}
BENCHMARK(BM_RepeatPublishOf300UnchangedPictures)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  QTemporaryDir home;
  // The journals and settings of this run stay out of the user's.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
  QCoreApplication app(argc, argv);
  Site site;
  site.server = std::make_unique<ftptest::RealFtpServer>(ftptest::RealFtpServer::Kind::Vsftpd);
  QString why;
  if (!site.server->start(why)) {
    std::fprintf(stderr, "publish_repeat_bench: %s\n", qPrintable(why));
    return 1;
  }
  site.html = home.path() + QStringLiteral("/HTMLFiles");
  site.page = site.html + QStringLiteral("/Album.html");
  QByteArray text = "<HTML>\r\n<BODY>\r\n";
  QRandomGenerator random(15);
  for (int i = 1; i <= kPictures; ++i) {
    const QString name = QStringLiteral("graphics/photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    QByteArray bytes(kPictureBytes, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), kPictureBytes / 4);
    vxtest::writeFile(site.html + QLatin1Char('/') + name, bytes);
    text += "<IMG SRC=\"" + name.toUtf8() + "\">\r\n";
  }
  vxtest::writeFile(site.page, text + "</BODY>\r\n</HTML>\r\n");
  site.entry.Name = QStringLiteral("Bench");
  site.entry.Address = QStringLiteral("127.0.0.1:%1").arg(site.server->port());
  site.entry.UserName = site.server->user();
  site.entry.Password = site.server->password();
  site.entry.Directory = site.server->uploadDir() + QStringLiteral("/site");
  site.entry.TLS = QStringLiteral("off");
  g_site = &site;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
