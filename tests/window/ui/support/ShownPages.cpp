/*
 * Prepares the HTML pages that tests load in a browser. The HTML folder under VX_BIN_DIR is copied
 * into the scratch directory once, and every page is then written beside the copied pictures under
 * a number of its own. The style list is likewise loaded once; each template is paired with each
 * style entry, turned into HTML and passed to writePage. Failed reads and writes are recorded as
 * test expectations, and the work goes on after them.
 */
#include "tests/window/ui/support/ShownPages.h"

#include "document/PageHTML.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vxtest {

namespace {
QString shipped() { return qEnvironmentVariable("VX_BIN_DIR"); }
}  // namespace

QString pageFolder() {
  static const QString folder = [] {
    const QString to = scratchDir() + QStringLiteral("/shown/HTMLFiles");
    const QString from = shipped() + QStringLiteral("/HTMLFiles");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString target = to + file.mid(from.size());
      // QFile::copy makes no folders, so the target's folder has to exist first.
      QDir().mkpath(QFileInfo(target).absolutePath());
      QFile::copy(file, target);
    }
    return to;
  }();
  return folder;
}

ShownPage writePage(const QString &name, const QByteArray &html, std::shared_ptr<vx::TWebPage> page) {
  // Shared by all callers in the process, so pages with equal names still get separate files; the
  // first is shown1.html.
  static int n = 0;
  ShownPage p{name, pageFolder() + QStringLiteral("/shown%1.html").arg(++n), html, std::move(page)};
  EXPECT_TRUE(writeFile(p.file, p.html)) << p.file.toStdString();
  return p;
}

const vx::TStyleList &shippedStyles() {
  static const vx::TStyleList styles = [] {
    vx::TStyleList s;
    EXPECT_TRUE(s.LoadStyles(shipped() + QStringLiteral("/Styles.data")));
    return s;
  }();
  return styles;
}

std::vector<ShownPage> shippedPages() {
  std::vector<ShownPage> pages;
  const vx::TStyleList &styles = shippedStyles();
  const QStringList templates =
      QDir(shipped() + QStringLiteral("/Template")).entryList({QStringLiteral("*.vxt")}, QDir::Files, QDir::Name);
  EXPECT_GE(templates.size(), 8);
  for (const QString &t : templates) {
    for (int s = 0; s < styles.Entries().size(); ++s) {
      auto page = std::make_shared<vx::TWebPage>();
      // The page holds a pointer to the list, which stays valid because shippedStyles keeps it in
      // a static.
      page->Styles = &styles;
      EXPECT_EQ(page->LoadTemplate(shipped() + QStringLiteral("/Template/") + t), vx::TPageReadResult::Ok)
          << t.toStdString();
      page->Logo = true;
      page->StyleIndex = s;
      const QByteArray html = vx::AddBodyDef(vx::BuildPageHTML(*page, QString()), &styles, s);
      pages.push_back(writePage(QFileInfo(t).completeBaseName() + QStringLiteral(" / ") +
                                    QString::fromUtf8(styles.EntryText(s)),
                                html, std::move(page)));
    }
  }
  return pages;
}

}  // namespace vxtest
