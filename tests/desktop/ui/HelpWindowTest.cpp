#include "desktop/Browser.h"
#include "desktop/HelpWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

using namespace vx;

namespace {

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = vxtest::scratchDir() + QStringLiteral("/Help");
    ASSERT_TRUE(vxtest::writeFile(folder + QStringLiteral("/index.html"),
                                  "<html><head><title>Contents</title></head><body>"
                                  "<p><a href=\"12.html\">Paragraphs</a></p></body></html>"));
    ASSERT_TRUE(vxtest::writeFile(
        folder + QStringLiteral("/12.html"),
        "<html><head><meta charset=\"utf-8\"><title>Paragraph &amp; text</title></head><body>"
        "<h1>Paragraph</h1><p>Intro that is not the short text.</p>"
        "<p class=\"short\">A block of <b>plain</b> text \xe2\x80\x93 type it in the box.</p>"
        "<p><a href=\"index.html\">Contents</a> <a href=\"13.html\">Links</a> "
        "<a href=\"https://127.0.0.1:9/more\">More</a></p></body></html>"));
    ASSERT_TRUE(vxtest::writeFile(folder + QStringLiteral("/20.html"),
                                  "<html><head><title>Tree</title></head><body><p>First one.</p><p>Second.</p>"
                                  "</body></html>"));
    SetHelpFolder(folder);
  }
  void TearDown() override {
    SetBrowserHook({});
    SetHelpSizeStore({});
    SetHelpFolder({});
  }
  QString folder;
};

}  // namespace

TEST_F(HelpWindowTest, TopicFilesAndTheirSummaries) {
  EXPECT_EQ(HelpTopicFile(12), folder + QStringLiteral("/12.html"));
  EXPECT_EQ(HelpTopicFile(13), QString());

  const HelpTopicSummary s = ReadHelpTopicSummary(HelpTopicFile(12));
  EXPECT_EQ(s.title, QStringLiteral("Paragraph & text"));
  EXPECT_EQ(s.shortText, QStringLiteral("A block of plain text \u2013 type it in the box."));
  // Without a short paragraph the first one stands for the topic.
  EXPECT_EQ(ReadHelpTopicSummary(HelpTopicFile(20)).shortText, QStringLiteral("First one."));

  const QString popup = HelpPopupText(12);
  EXPECT_TRUE(popup.contains(QStringLiteral("Paragraph &amp; text"))) << popup.toStdString();
  EXPECT_TRUE(popup.contains(QStringLiteral("A block of plain text"))) << popup.toStdString();
  EXPECT_TRUE(HelpPopupText(99).contains(QStringLiteral("99")));
}

// Topics open in one window that follows links, keeps a history and sends
// web addresses to the browser.
TEST_F(HelpWindowTest, WindowShowsTopicsFollowsLinksAndGoesBack) {
  QStringList opened;
  SetBrowserHook([&](const QString &url) {
    opened << url;
    return true;
  });
  HelpEngine &engine = HelpEngine::instance();
  engine.showTopic(12);
  HelpWindow *w = ProgramHelpWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->currentFile(), folder + QStringLiteral("/12.html"));
  EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Paragraph & text"))) << w->windowTitle().toStdString();

  emit w->browser()->anchorClicked(QUrl(QStringLiteral("index.html")));
  EXPECT_EQ(w->currentFile(), folder + QStringLiteral("/index.html"));
  ASSERT_TRUE(w->backButton()->isEnabled());
  w->backButton()->click();
  EXPECT_EQ(w->currentFile(), folder + QStringLiteral("/12.html"));
  EXPECT_TRUE(w->forwardButton()->isEnabled());

  emit w->browser()->anchorClicked(QUrl(QStringLiteral("https://127.0.0.1:9/more")));
  EXPECT_EQ(opened, QStringList{QStringLiteral("https://127.0.0.1:9/more")});
  EXPECT_EQ(w->currentFile(), folder + QStringLiteral("/12.html"));

  // A link to a topic that is not there says so instead of a blank page.
  emit w->browser()->anchorClicked(QUrl(QStringLiteral("13.html")));
  EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("13.html")));

  engine.showContents();
  EXPECT_EQ(ProgramHelpWindow(), w);
  EXPECT_EQ(w->currentFile(), folder + QStringLiteral("/index.html"));
  w->contentsButton()->click();
  EXPECT_EQ(w->currentFile(), folder + QStringLiteral("/index.html"));

  engine.showTopic(99);
  EXPECT_EQ(w->currentFile(), QString());
  EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("99")));
  w->backButton()->click();
  EXPECT_EQ(w->currentFile(), folder + QStringLiteral("/index.html"));
  w->close();
}

TEST_F(HelpWindowTest, WindowKeepsItsSizeInTheStore) {
  QSize saved;
  SetHelpSizeStore({[] { return QSize(700, 520); }, [&](const QSize &s) { saved = s; }});
  HelpWindow w;
  EXPECT_EQ(w.size(), QSize(700, 520));
  w.show();
  w.resize(640, 480);
  w.close();
  EXPECT_EQ(saved, QSize(640, 480));

  // A stored size too small to use gives the default size.
  SetHelpSizeStore({[] { return QSize(10, 10); }, {}});
  HelpWindow small;
  EXPECT_GE(small.width(), 200);
}

// Help asked for from inside a modal dialog is not blocked by that dialog;
// asked for from the main window it is an ordinary window again.
TEST_F(HelpWindowTest, HelpFromAModalDialogIsUsable) {
  QDialog dialog;
  bool helpOnTop = false;
  QTimer::singleShot(0, &dialog, [&] {
    HelpEngine::instance().showTopic(12);
    helpOnTop = QApplication::activeModalWidget() == ProgramHelpWindow();
    ProgramHelpWindow()->close();
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(helpOnTop);
  HelpEngine::instance().showTopic(12);
  EXPECT_EQ(ProgramHelpWindow()->windowModality(), Qt::NonModal);
  ProgramHelpWindow()->close();
}

// Closing the program's last window ends the program even while help is open.
TEST_F(HelpWindowTest, OpenHelpDoesNotKeepTheProgramRunning) {
  QWidget mainWindow;
  mainWindow.show();
  HelpEngine::instance().showTopic(12);
  ASSERT_TRUE(ProgramHelpWindow()->isVisible());
  bool stillRunning = false;
  QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
  // Only a safety net for a failing run, so the test ends either way.
  QTimer::singleShot(3000, qApp, [&] {
    stillRunning = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  EXPECT_FALSE(stillRunning);
  ProgramHelpWindow()->close();
}
