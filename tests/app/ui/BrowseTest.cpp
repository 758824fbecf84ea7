#include "app/Browse.h"
#include "app/Helpers.h"
#include "app/Strings.h"
#include "app/ui/Browse.h"
#include "desktop/Browser.h"
#include "desktop/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace vx;

namespace {

class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Our own temporary folder, so parallel test programs do not share the
    // redirect page.
    tmp = vxtest::scratchDir() + QStringLiteral("/tmp-browse");
    QDir().mkpath(tmp);
    oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    DialogScript::install();
    SetBrowserHook([this](const QString &target) {
      opened << target;
      return browserWorks;
    });
  }
  void TearDown() override {
    SetBrowserHook({});
    DialogScript::uninstall();
    qputenv("TMPDIR", oldTmp);
  }
  QString tmp;
  QByteArray oldTmp;
  QStringList opened;
  bool browserWorks = true;
};

}  // namespace

TEST(RedirectPageTest, SendsTheBrowserOnToTheAddress) {
  EXPECT_EQ(RedirectPage(QStringLiteral("http://www.vantrel.com/")),
            QByteArray("<html>\r\n"
                       "<head><meta http-equiv=\"refresh\" content=\"0; URL=http://www.vantrel.com/\">\r\n"
                       "<title>Preview</title>\r\n"
                       "</head>\r\n"
                       "<BODY>\r\n"
                       "</body>\r\n"
                       "</html>\r\n"
                       "\r\n"));
  // Characters that would end the attribute, start markup or depend on a
  // character set are written as references to themselves.
  const QByteArray page = RedirectPage(QStringLiteral("http://x/?a=1&b=\"2\"><script>\u00e9\U0001F600\r\n"));
  EXPECT_TRUE(page.contains("URL=http://x/?a=1&amp;b=&quot;2&quot;&gt;&lt;script&gt;&#233;&#128512;&#13;&#10;\">"))
      << page.toStdString();
}

TEST_F(BrowseTest, OpenInBrowserWritesTheRedirectPageAndOpensIt) {
  EXPECT_TRUE(OpenInBrowser(QStringLiteral("http://127.0.0.1:9/page.html")));
  EXPECT_EQ(PreviewRedirectFileName(), tmp + QStringLiteral("/~vxxpreview.html"));
  EXPECT_EQ(opened, QStringList{PreviewRedirectFileName()});
  EXPECT_EQ(vxtest::readFile(PreviewRedirectFileName()), RedirectPage(QStringLiteral("http://127.0.0.1:9/page.html")));
  EXPECT_TRUE(DialogScript::shown().isEmpty());
}

// A failing browser, or a redirect page that cannot be written (which would
// otherwise open an old page), is reported with the one message.
TEST_F(BrowseTest, FailuresShowThePreviewMessage) {
  browserWorks = false;
  EXPECT_FALSE(OpenInBrowser(QStringLiteral("http://127.0.0.1:9/")));
  EXPECT_FALSE(ExecFile(QStringLiteral("/nowhere/page.html")));
  browserWorks = true;
  QFile::remove(PreviewRedirectFileName());
  ASSERT_TRUE(QDir().mkpath(PreviewRedirectFileName()));  // a folder in its place: it cannot be written
  EXPECT_FALSE(OpenInBrowser(QStringLiteral("http://127.0.0.1:9/")));
  QDir().rmdir(PreviewRedirectFileName());
  EXPECT_EQ(opened.size(), 2);

  const auto &shown = DialogScript::shown();
  ASSERT_EQ(shown.size(), 3);
  for (const auto &s : shown) {
    EXPECT_EQ(s.text, LoadStr(5079));
    EXPECT_EQ(s.buttons, mbOK);
  }
}

// A link planted under the page's name is replaced, never written through.
TEST_F(BrowseTest, RedirectPageReplacesALinkInsteadOfFollowingIt) {
  const QString victim = vxtest::scratchDir() + QStringLiteral("/victim.txt");
  ASSERT_TRUE(vxtest::writeFile(victim, "keep me"));
  QFile::remove(PreviewRedirectFileName());
  ASSERT_TRUE(QFile::link(victim, PreviewRedirectFileName()));
  EXPECT_TRUE(OpenInBrowser(QStringLiteral("http://127.0.0.1:9/")));
  EXPECT_EQ(vxtest::readFile(victim), QByteArray("keep me"));
  EXPECT_FALSE(QFileInfo(PreviewRedirectFileName()).isSymLink());
  EXPECT_EQ(vxtest::readFile(PreviewRedirectFileName()), RedirectPage(QStringLiteral("http://127.0.0.1:9/")));
}
