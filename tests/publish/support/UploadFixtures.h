#pragma once

// A folder of Web pages to upload, what an upload reports, and what a
// server's folder holds, for the upload tests.

#include "document/PageResources.h"
#include "publish/UploadRun.h"
#include "tests/publish/support/Files.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QStringList>

#include <optional>
#include <utility>

namespace publishtest {

// A folder of Web pages with one page that uses two pictures, a
// background and a sound, each with its own bytes.
struct PageFolder {
  QString html;  // the HTML folder
  QString page;  // the page's HTML file
  QMap<QString, QByteArray> files;  // relative name -> bytes

  explicit PageFolder(const QString &name) {
    html = vxtest::scratchDir() + "/" + name + "/HTMLFiles";
    QDir(html).removeRecursively();
    page = html + "/My Page.html";
  }
  void add(const QString &rel, const QByteArray &bytes) {
    files[rel] = bytes;
    EXPECT_TRUE(vxtest::writeFile(html + '/' + rel, bytes));
  }
  void writePage(const QByteArray &text) { EXPECT_TRUE(vxtest::writeFile(page, text)); }
  QList<vx::ResourceDetail> resources() const { return vx::GatherResourcesFromFile(page); }
};

inline const QByteArray kPageText =
    "<HTML>\r\n<HEAD><TITLE>Mine</TITLE></HEAD>\r\n<BODY BACKGROUND=\"backgrnd/Tile.png\">\r\n"
    "<IMG SRC=\"graphics/One.JPG\">\r\n<IMG SRC=graphics/two.gif>\r\n"
    "<A HREF=\"http://www.example.com/graphics/map.html\">map</A>\r\n"
    "<EMBED SRC=\"sounds/Ding.wav\">\r\n</BODY>\r\n</HTML>\r\n";

inline void addPageFiles(PageFolder &f, quint32 seed = 1) {
  f.writePage(kPageText);
  f.add("graphics/One.JPG", randomBytes(70000, seed));
  f.add("graphics/two.gif", randomBytes(9000, seed + 1));
  f.add("backgrnd/Tile.png", randomBytes(3000, seed + 2));
  f.add("sounds/Ding.wav", "RIFF\r\n\x00\x01\r\n" + randomBytes(20000, seed + 3));
}

// What one run reported.
struct Reports {
  QStringList statuses, messages;
  QList<std::pair<QString, QString>> files;  // remote name, why
  QList<vx::TChange> changes;                // of each file reported
  qint64 lastValue = -1, maximum = -1;       // bytes
  bool backwards = false;

  void attach(vx::TUploadRun &run) {
    QObject::connect(&run, &vx::TUploadRun::status, [this](const QString &t) { statuses.append(t); });
    QObject::connect(&run, &vx::TUploadRun::message, [this](const QString &t) { messages.append(t); });
    QObject::connect(&run, &vx::TUploadRun::fileDone, [this](const vx::TUploadItem &i, const QString &why) {
      files.append({i.RemoteName, why});
      changes.append(i.Change);
    });
    QObject::connect(&run, &vx::TUploadRun::progress, [this](qint64 v, qint64 m) {
      backwards = backwards || v < lastValue;
      lastValue = v;
      maximum = m;
    });
  }
};

// Runs the session until it has finished (past `ms` the test fails, and
// the session is closed); its outcome.
inline bool finish(vx::TUploadRun &run, int ms = 60000) {
  std::optional<bool> outcome;
  const QMetaObject::Connection c =
      QObject::connect(&run, &vx::TUploadRun::finished, [&outcome](bool ok) { outcome = ok; });
  const bool ended = vxtest::waitUntil([&] { return outcome.has_value(); }, "the upload to finish", ms);
  QObject::disconnect(c);
  if (!ended) run.Close();
  return outcome.value_or(false);
}

// An upload (Start), and a deletion of chosen files (StartDeleting), to the
// end.
inline bool upload(vx::TUploadRun &run) {
  run.Start();
  return finish(run);
}
inline bool deleteFiles(vx::TUploadRun &run, const QStringList &names) {
  run.StartDeleting(names);
  return finish(run);
}

// The upload's temporary files anywhere under a server's folder.
inline QStringList temporaries(const QString &root) {
  QStringList out;
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (QFileInfo(path).fileName().startsWith(QLatin1String(".vxexpress-"))) out.append(path.mid(root.size() + 1));
  }
  return out;
}

}  // namespace publishtest
