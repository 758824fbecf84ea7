/*
 * Fills a small dialog of fixed size with its texts and picture, and records whether it should
 * come up again. Showing it does not look at the setting, so a caller asks Wanted() first. The OK
 * button saves the tick before it accepts; closing the window in another way leaves the setting
 * alone.
 */
#include "publish/ui/Joy.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "platform/Resources.h"
#include "ui_joy.h"
#include "desktop/ArtPicture.h"

#include <QPixmap>

namespace vx {

TfrmJoy::TfrmJoy(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TfrmJoy>()) {
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(476, 264);
  setWindowTitle(LoadStr(1000));
  m_ui->lbl1->setText(LoadStr(1001));
  m_ui->lbl2->setText(LoadStr(1002));
  m_ui->lbl3->setText(LoadStr(1003));
  m_ui->lbl4->setText(LoadStr(1004));
  m_ui->butOK->setText(LoadStr(6));
  m_ui->chkShow->setText(LoadStr(30));
  ShowArt(m_ui->imgJoy, QStringLiteral("Joy"));
  connect(m_ui->butOK, &QPushButton::clicked, this, &TfrmJoy::butOKClick);
}

TfrmJoy::~TfrmJoy() = default;

bool TfrmJoy::Wanted() {
  // The comparison is exact: any other text, "no" in small letters included, keeps the dialog on.
  return ReadSettingText(QStringLiteral("General"), QStringLiteral("ShowJoy")) != QStringLiteral("No");
}

void TfrmJoy::butOKClick() {
  // A failed write is not worth a message: the dialog simply comes back.
  if (m_ui->chkShow->isChecked()) WriteSetting(QStringLiteral("General"), QStringLiteral("ShowJoy"), QStringLiteral("No"));
  accept();
}

void TfrmJoy::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

}  // namespace vx
