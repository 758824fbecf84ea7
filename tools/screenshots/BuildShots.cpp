#include "tools/screenshots/BuildShots.h"

#include "document/WebPage.h"
#include "tools/screenshots/Steps.h"
#include "window/BuildArea.h"
#include "window/BuildStep.h"
#include "window/MainWindow.h"
#include "window/WebBlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace vx {

namespace {

// The mouse, driven through the window system as a user's would be, so the
// drags take their real paths.
class Mouse {
 public:
  explicit Mouse(TfrmMain &frm) : m_frm(frm) {}

  // Presses `w` near its top left and makes the first move, which takes
  // hold of it.
  void grab(QWidget *w) {
    m_at = w->mapTo(&m_frm, QPoint(10, 10));
    QTest::mousePress(m_frm.windowHandle(), Qt::LeftButton, {}, m_at);
    m_at = w->mapTo(&m_frm, QPoint(12, 10));
    QTest::mouseMove(m_frm.windowHandle(), m_at);
  }
  // Moves what is held so its top left would be at (left, top) of the
  // toolbox, where it is held at its top centre.
  void dragTo(int left, int top) {
    m_at = m_frm.pnlBuild->column()->mapTo(&m_frm, QPoint(left + 47, top));
    QTest::mouseMove(m_frm.windowHandle(), m_at);
  }
  void release() { QTest::mouseRelease(m_frm.windowHandle(), Qt::LeftButton, {}, m_at); }

 private:
  TfrmMain &m_frm;
  QPoint m_at;
};

void waitUntilStopped(QTimer &timer) {
  QSignalSpy ticks(&timer, &QTimer::timeout);
  for (int i = 0; i < 50 && timer.isActive(); ++i) ticks.wait(200);
}

// A page with a block of every kind, each filled in.
bool writeEveryKindPage(const QString &file) {
  TWebPage page;
  const auto add = [&](TBlockKind kind) -> TWebChunk & {
    page.InsertBlock(page.Count(), CreateBlock(kind));
    return page.Block(page.Count() - 1);
  };
  add(bkHeading).heading() = {"2 (Larger)", "Welcome to my page", baCenter, false};
  add(bkPara).para().Text = "This page was made by dragging blocks.\r\nEach block is filled in on the right.";
  add(bkPara).para().Align = baLeft;
  add(bkLink).link() = {"Visit ", "http://example.com", "my favourite site", " today.", baLeft, true};
  add(bkImage).image() = {"graphics/photo.jpg", "80", "120", "A blue square", "http://", baRight, false};
  add(bkEmail).email() = {"Write to ", "me@example.com", "me", ".", baNone, true};
  add(bkLine).line() = {"50", "3 (Thin)"};
  add(bkSound).sound() = {"sounds/tune.wav", baCenter, false};
  QFile out(file);
  return out.open(QIODevice::WriteOnly) && out.write(page.Serialize()) > 0;
}

}  // namespace

bool SaveBuildShots(TfrmMain &frm, const QString &scratchFolder,
                    const std::function<bool(QWidget *, const char *)> &save) {
  const QString file = scratchFolder + QStringLiteral("/every-kind.vxe");
  if (!writeEveryKindPage(file)) return false;
  frm.LoadPage(file, false);
  ShowStepForShot(frm, stepBuild);
  bool ok = true;
  const char *const names[] = {"build-heading", "build-paragraph", "build-paragraph2", "build-link",
                               "build-image",   "build-email",     "build-line",       "build-sound"};
  for (int slot = 0; slot < 8; ++slot) {
    frm.buildArea->HighLightBlock(slot);
    ok &= save(&frm, names[slot]);
  }

  TBuildStep &step = *frm.pnlBuild;
  Mouse mouse(frm);
  mouse.grab(step.brickOfKind(vx::bkEmail));
  mouse.dragTo(175, 100);
  ok &= save(&frm, "build-drag-brick");
  mouse.release();
  waitUntilStopped(step.timAnim);
  mouse.grab(frm.buildArea->VisibleCells.value(2));
  mouse.dragTo(160, 160);
  ok &= save(&frm, "build-drag-cell");
  mouse.dragTo(40, 255);
  ok &= save(&frm, "build-drag-to-shredder");
  mouse.release();
  // Half-way through the shredder's frames.
  QSignalSpy frames(&step.timShredder, &QTimer::timeout);
  while (frames.count() < 4 && step.timShredder.isActive()) frames.wait(500);
  ok &= save(&frm, "build-shredding");
  waitUntilStopped(step.timShredder);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ok;
}

}  // namespace vx
