/*
 * Shows one box for two questions, an account's password or a key file's passphrase. The caller
 * picks the question with SetAccount or SetKeyFile before showing it; both rewrite the prompt and
 * move the widgets below it by hand, as the dialog has a fixed size. The answers are read straight
 * from the widgets, so they last only as long as the dialog.
 */
#include "publish/ui/PasswordPrompt.h"

#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "ui_passwordprompt.h"

#include <QDir>

namespace vx {

TfrmPassword::TfrmPassword(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TfrmPassword>()) {
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(320, 128);
  setWindowTitle(LoadStr(221));
  m_ui->chkRemember->setText(LoadStr(220));
  m_ui->butOK->setText(LoadStr(6));
  m_ui->butCancel->setText(LoadStr(7));
  connect(m_ui->butOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_ui->butCancel, &QPushButton::clicked, this, &QDialog::reject);
  m_ui->txtPassword->setFocus();
}

TfrmPassword::~TfrmPassword() = default;

void TfrmPassword::SetAccount(const QString &userName, const QString &address, const QString &reason) {
  const QString ask = LoadStr(219).arg(userName, address);
  m_ui->lblPrompt->setText(reason.isEmpty() ? ask : reason + QLatin1Char('\n') + ask);
  // A longer question moves the box and the buttons down.
  const int wanted = m_ui->lblPrompt->heightForWidth(m_ui->lblPrompt->width());
  // A label 32 high whose text needs 48 gives 16: the widgets below go down by 16 and the dialog
  // gets 16 taller. The label keeps its new height, so a second call adds only what is still
  // lacking.
  const int grow = wanted - m_ui->lblPrompt->height();
  if (grow <= 0) return;
  m_ui->lblPrompt->resize(m_ui->lblPrompt->width(), wanted);
  for (QWidget *w : {static_cast<QWidget *>(m_ui->txtPassword), static_cast<QWidget *>(m_ui->chkRemember),
                     static_cast<QWidget *>(m_ui->butOK), static_cast<QWidget *>(m_ui->butCancel)})
    w->move(w->x(), w->y() + grow);
  setFixedSize(width(), height() + grow);
}

void TfrmPassword::SetKeyFile(const QString &keyFile, bool again, bool keyringRuns) {
  QString shown = keyFile;
  // The slash belongs to the prefix: with the home folder /home/me, a key in /home/me2 is not
  // shortened.
  const QString home = QDir::homePath() + QLatin1Char('/');
  if (shown.startsWith(home)) shown = QStringLiteral("~/") + shown.mid(home.size());
  setWindowTitle(LoadStr(316));
  m_ui->lblPrompt->setText(LoadStr(again ? 315 : 314).arg(shown));
  m_ui->chkRemember->setChecked(false);
  m_ui->chkRemember->setText(LoadStr(387));
  // isHidden() is true only after an explicit hide(), not merely because the dialog is not on
  // screen yet. A second call therefore stops here and does not move the buttons up twice.
  if (keyringRuns || m_ui->chkRemember->isHidden()) return;
  // Sealed beside the key file it opens, a passphrase would guard nothing:
  // without a keyring it is never kept, its box goes, and the buttons close
  // up the gap it would leave.
  m_ui->chkRemember->hide();
  const int gap = m_ui->butOK->y() - m_ui->chkRemember->y();
  for (QWidget *button : {static_cast<QWidget *>(m_ui->butOK), static_cast<QWidget *>(m_ui->butCancel)})
    button->move(button->x(), button->y() - gap);
  setFixedSize(width(), height() - gap);
}

QString TfrmPassword::Password() const { return m_ui->txtPassword->text(); }

bool TfrmPassword::Remember() const { return m_ui->chkRemember->isChecked(); }

void TfrmPassword::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

}  // namespace vx
