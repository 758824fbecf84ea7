#pragma once

// The main window on its build step, with the mouse driven through the
// window system (so grabs, pointer warps and timers behave as for a user),
// a recording sound player, scripted dialogs and a recording help engine.

#include "app/Settings.h"
#include "desktop/HelpEngine.h"
#include "desktop/MessageBox.h"
#include "desktop/SoundPlayer.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"
#include "tests/window/ui/MainWindowFakes.h"
#include "tests/window/ui/ShowStep.h"
#include "tests/window/ui/StepPanelChecks.h"
#include "window/BuildArea.h"
#include "window/BuildStep.h"
#include "window/DetailPanels.h"
#include "window/MainWindow.h"
#include "window/SharedSettings.h"
#include "window/WebBlock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QScrollBar>
#include <QWindow>

#include <functional>
#include <memory>

namespace buildtest {

// Records what is played; a sound file "plays" for `pollsPlaying` checks
// of isPlaying, then has finished.
class RecordingPlayer : public vx::SoundPlayer {
 public:
  QStringList resources;  // the program's own sounds, by resource path
  QStringList files;
  int pollsPlaying = 0;
  mutable int polls = 0;
  void playResource(const QString &path) override { resources << path; }
  bool playFile(const QString &path) override {
    files << path;
    polls = pollsPlaying;
    return true;
  }
  bool isPlaying() const override { return polls > 0 && polls-- > 0; }
  void stop() override { polls = 0; }
  bool played(const char *name) const {
    for (const QString &r : resources)
      if (r.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
    return false;
  }
};

class BuildStepFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int run = 0;
    appFolder = vxtest::scratchDir() + QStringLiteral("/build%1").arg(++run);
    QDir().mkpath(appFolder);
    qputenv("VX_APP_FOLDER", QFile::encodeName(appFolder));
    QFile::remove(vx::Registry::defaultFilePath());
    vx::ReleaseSharedSettings();
    vx::DialogScript::install();
    vx::HelpEngine::setInstance(&help);
    vx::SoundPlayer::setInstance(&sounds);
    frm = std::make_unique<vx::TfrmMain>();
    frm->timTopDog.setInterval(1);
    frm->timInit.stop();
    frm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm.get()));
    mwtest::showStep(*frm, vx::stepBuild);
    area = frm->buildArea;
    step = frm->pnlBuild;
    frm->page.Modified = false;
  }

  void TearDown() override {
    if (QTestPrivate::qtestMouseButtons & Qt::LeftButton) release();
    vx::SetScreenCursor(0);
    frm.reset();
    vx::DialogScript::uninstall();
    vx::HelpEngine::setInstance(nullptr);
    vx::SoundPlayer::setInstance(nullptr);
    vx::ReleaseSharedSettings();
    qunsetenv("VX_APP_FOLDER");
  }

  // Opens `source`, written to a page file, the way the window opens any
  // page: the first block current, and nothing modified.
  void openPage(const vx::TWebPage &source) {
    const QString file = appFolder + QStringLiteral("/Save/fixture.vxe");
    ASSERT_TRUE(vxtest::writeFile(file, source.Serialize()));
    frm->LoadPage(file, true);
  }

  // A page of one block of every kind, each field holding a value of its
  // own, opened the way a page file is.
  void loadEveryKind() {
    vx::TWebPage source;
    const auto add = [&](vx::TBlockKind kind) -> vx::TWebChunk & {
      source.InsertBlock(source.Count(), vx::CreateBlock(kind));
      return source.Block(source.Count() - 1);
    };
    add(vx::bkPara).para() = {"first line\r\nsecond line", vx::baRight, false, false, false, true};
    add(vx::bkLink).link() = {"pre", "http://example.com", "click", "post", vx::baCenter, true};
    add(vx::bkImage).image() = {"graphics/a.jpg", "40", "60", "a picture", "http://example.org", vx::baLeft, true};
    add(vx::bkHeading).heading() = {"4 (Small)", "Title", vx::baRight, false};
    add(vx::bkEmail).email() = {"write", "me@example.com", "me", "now", vx::baCenter, false};
    add(vx::bkLine).line() = {"50", "3 (Thin)"};
    add(vx::bkSound).sound() = {"sounds/tune.wav", vx::baRight, true};
    openPage(source);
  }

  // A page of paragraphs "b0", "b1", ...
  void loadPage(int count) {
    vx::TWebPage source;
    for (int i = 0; i < count; ++i) {
      auto block = vx::CreateBlock(vx::bkPara);
      block->para().Text = QByteArray("b") + QByteArray::number(i);
      source.InsertBlock(i, std::move(block));
    }
    openPage(source);
  }

  // The paragraphs' texts in page order (other kinds show as their kind).
  QStringList order() const {
    QStringList texts;
    for (int i = 0; i < frm->page.Count(); ++i) {
      const vx::TWebChunk &b = frm->page.Block(i);
      texts << (b.Kind == vx::bkPara ? QString::fromUtf8(b.para().Text) : QStringLiteral("kind%1").arg(b.Kind));
    }
    return texts;
  }
  QString currentText() const {
    return frm->page.Current < 0 ? QStringLiteral("none") : order().value(frm->page.Current);
  }

  // The column's invariants: min(8, count) cells showing consecutive blocks
  // from TopIndex at their rows, the scroll bar shown with the right range
  // exactly when the page is longer than eight, its position the top.
  void expectColumnConsistent() const {
    const int count = frm->page.Count();
    ASSERT_EQ(area->VisibleCells.size(), std::min(count, 8));
    for (int i = 0; i < area->VisibleCells.size(); ++i) {
      const vx::TWebBlock *cell = area->VisibleCells[i];
      EXPECT_EQ(cell->BlockIndex, area->TopIndex + i) << "slot " << i;
      EXPECT_EQ(cell->Slot, i);
      EXPECT_EQ(cell->pos(), QPoint(199, i * 31 + 1));
      EXPECT_TRUE(cell->isVisible());
    }
    const QScrollBar *bar = step->scrollBar();
    EXPECT_EQ(bar->isVisible(), count > 8);
    EXPECT_EQ(bar->maximum(), std::max(count - 8, 0));
    EXPECT_EQ(bar->value(), area->TopIndex);
    if (count > 0 && frm->page.Current >= 0) {
      EXPECT_GE(frm->page.Current, area->TopIndex) << "current block out of view";
      EXPECT_LT(frm->page.Current, area->TopIndex + area->VisibleCells.size()) << "current block out of view";
    }
  }

  // Cells that exist as controls, once freed ones are gone.
  int cellControls() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(step->column()->findChildren<vx::TWebBlock *>().size());
  }

  // ---- the mouse, in the toolbox panel's coordinates ----
  QPoint inWindow(QWidget *w, QPoint local) const { return w->mapTo(frm.get(), local); }
  QPoint toolbox(QPoint p) const { return inWindow(step->column(), p); }
  void press(QWidget *w, QPoint local = {10, 10}, Qt::MouseButton button = Qt::LeftButton) {
    pointer = inWindow(w, local);
    QTest::mousePress(frm->windowHandle(), button, {}, pointer);
  }
  void moveTo(QPoint inToolbox) {
    pointer = toolbox(inToolbox);
    QTest::mouseMove(frm->windowHandle(), pointer);
  }
  // Releases where the pointer last went.
  void release(Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(frm->windowHandle(), button, {}, pointer);
  }
  // A dragged brick or cell is held at its top centre: the pointer at p
  // puts its top left at p - (47, 0) before the column's rules apply.
  static QPoint holdAt(int left, int top) { return {left + 47, top}; }
  // Presses `w`, makes the first move (which takes hold of it), then moves
  // it so its top left would be at (left, top).
  void grab(QWidget *w) {
    press(w);
    pointer = inWindow(w, {12, 10});
    QTest::mouseMove(frm->windowHandle(), pointer);
  }
  void dragTo(int left, int top) { moveTo(holdAt(left, top)); }

  QString appFolder;
  QPoint pointer;  // in the window
  mwtest::FakeHelp help;
  RecordingPlayer sounds;
  std::unique_ptr<vx::TfrmMain> frm;
  vx::TBuildArea *area = nullptr;
  vx::TBuildStep *step = nullptr;
};

}  // namespace buildtest
