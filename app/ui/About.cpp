/*
 * Builds the About box, fills its labels from the string table and swaps the splash picture for a
 * second one once the hidden word is typed. Each change to the edit box's text is compared with
 * that word, so the box needs the keyboard focus for the typing to count. Left-button releases
 * close the dialog along two paths: the event filter takes those on the two pictures, and the
 * dialog's own handler takes those that reach it.
 */
#include "app/ui/About.h"

#include "app/Helpers.h"
#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "app/ui/Sounds.h"
#include "platform/Resources.h"
#include "ui_about.h"
#include "desktop/ArtPicture.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vx {

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// Shows a bitmap resource in a picture label at its own size. A missing
// picture leaves the label empty; the box still works.
void drawPicture(QLabel *picture, const QString &name) {
  if (ShowArt(picture, name)) picture->resize(Resources::bitmap(name).size());
}

}  // namespace

QString TfrmAbout::HiddenWord() { return QStringLiteral("kangaroo"); }

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TfrmAbout>()) {
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(471, 286);
  setWindowTitle(LoadStr(1200));

  QPalette navy = palette();
  navy.setColor(QPalette::WindowText, kNavy);
  m_ui->lblCopyright->setText(LoadStr(1201));
  m_ui->lblCopyright->setPalette(navy);
  SetDialogFont(m_ui->lblCopyright, 11, false);
  m_ui->lblVersion->setPalette(navy);
  SetDialogFont(m_ui->lblVersion, 14, true);

  m_ui->imgVB->hide();
  drawPicture(m_ui->imgAbout, QStringLiteral("SPLASH_BACK"));
  m_ui->imgAbout->installEventFilter(this);
  m_ui->imgVB->installEventFilter(this);

  connect(m_ui->txtHehe, &QLineEdit::textChanged, this, &TfrmAbout::txtHeheChange);
  m_ui->txtHehe->setFocus();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::txtHeheChange(const QString &text) {
  // The whole text must match, case included: "Kangaroo" or "kangaroo1" changes nothing.
  if (text != HiddenWord()) return;
  m_ui->lblVersion->setGeometry(0, m_ui->lblVersion->y(), width(), m_ui->lblVersion->height());
  m_ui->lblVersion->setText(tr("You bloody beauty %1!").arg(HiddenWord()));
  m_ui->lblCopyright->hide();
  m_ui->imgAbout->hide();
  drawPicture(m_ui->imgVB, QStringLiteral("VBSlab"));
  m_ui->imgVB->show();
  PlaySoundResource(QStringLiteral("wavMate"));
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
      (watched == m_ui->imgAbout || watched == m_ui->imgVB)) {
    close();
    // Consuming the release keeps it from travelling on to mouseReleaseEvent, which would call
    // close() a second time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmAbout::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    close();
    return;
  }
  QDialog::mouseReleaseEvent(event);
}

void TfrmAbout::keyPressEvent(QKeyEvent *event) {
  // No button answers Enter or Esc here; the keys belong to the hidden box.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Passing Esc on to QDialog would reject the dialog and so close it.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TfrmAbout::showEvent(QShowEvent *event) {
  // The move comes before the base call because QDialog picks a position itself on show unless the
  // dialog has already been moved.
  CentreOnScreen(this);
  QDialog::showEvent(event);
  m_ui->txtHehe->setFocus();
}

}  // namespace vx
