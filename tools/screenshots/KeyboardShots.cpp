/*
 * Puts the main window into states a keyboard user meets, and into the send step with a small
 * page, and hands each to the caller's save function under a picture name. The keyboard pictures
 * use the page already loaded and depend on their order, since the Delete acts on the cell focused
 * just before. The send pictures write a page of their own to the scratch folder and load it in
 * place of the current one.
 */
#include "tools/screenshots/KeyboardShots.h"

#include "document/WebPage.h"
#include "tools/screenshots/Steps.h"
#include "window/BuildArea.h"
#include "window/BuildStep.h"
#include "window/MainWindow.h"
#include "window/PictureBox.h"
#include "window/SendCheck.h"
#include "window/StepButtons.h"
#include "window/WebBlock.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

namespace vx {

namespace {

// The window with a menu open over it, as the screen shows them.
class WithMenu final : public QWidget {
 public:
  WithMenu(TfrmMain &frm, QMenu &menu) {
    // An open menu is a window of its own, so grabbing the main window leaves it out and it is
    // painted on afterwards. With the main window's origin at (100, 50) on the screen and the menu
    // at (110, 80), it is drawn at (10, 30).
    m_picture = frm.grab().toImage();
    QPainter p(&m_picture);
    p.drawImage(frm.mapFromGlobal(menu.pos()), menu.grab().toImage());
    resize(m_picture.size());
  }

 protected:
  void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_picture); }

 private:
  QImage m_picture;
};

}  // namespace

bool SaveKeyboardShots(TfrmMain &frm, const std::function<bool(QWidget *, const char *)> &save) {
  // A picture that fails to save makes the result false but does not stop the later ones.
  bool ok = true;
  QApplication::setActiveWindow(&frm);
  frm.activateWindow();

  frm.stepButtons->buttons()[1]->setFocus(Qt::TabFocusReason);
  ok &= save(&frm, "focus-step");

  TPictureBox *brick = frm.pnlBuild->brickOfKind(bkHeading);
  brick->setFocus(Qt::TabFocusReason);
  ok &= save(&frm, "focus-brick");

  frm.buildArea->selectBlockAt(1);
  frm.buildArea->focusCurrentCell();
  ok &= save(&frm, "focus-column");

  // A block shredded with Delete; the Edit menu then offers to take it back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  QMenu *edit = frm.ui.menEdit;
  const QRect title = frm.ui.menubar->actionGeometry(edit->menuAction());
  // popup() returns at once, unlike exec(), so the picture can be taken while the menu is open.
  edit->popup(frm.ui.menubar->mapToGlobal(title.bottomLeft()));
  QCoreApplication::processEvents();
  WithMenu shot(frm, *edit);
  ok &= save(&shot, "edit-menu");
  edit->hide();
  frm.ui.mnuEditUndo->trigger();
  return ok;
}

bool SaveSendCheckShots(TfrmMain &frm, const QString &scratchFolder,
                        const std::function<bool(QWidget *, const char *)> &save) {
  TWebPage page;
  const auto add = [&](TBlockKind kind) -> TWebChunk & {
    page.InsertBlock(page.Count(), CreateBlock(kind));
    return page.Block(page.Count() - 1);
  };
  add(bkHeading).heading() = {"1 (Largest)", "Our allotment", baCenter, false};
  add(bkImage).image() = {"graphics/button.gif", "", "", "", "http://", baNone, false};
  add(bkHeading).heading() = {"3 (Large)", "What we grow", baNone, false};
  add(bkLink).link() = {"For the rota ", "rota.html", "click here", "", baNone, false};
  const QString file = scratchFolder + QStringLiteral("/check.vxe");
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(page.Serialize()) < 0) return false;
  // Closing flushes the buffered bytes, so LoadPage reads the whole page.
  out.close();
  frm.LoadPage(file, true);
  ShowStepForShot(frm, stepSend);
  bool ok = save(&frm, "send-check");
  frm.sendCheck->setExpanded(false);
  ok &= save(&frm, "send-check-folded");
  return ok;
}

}  // namespace vx
