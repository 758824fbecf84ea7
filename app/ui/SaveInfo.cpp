#include "app/ui/SaveInfo.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "desktop/HelpEngine.h"
#include "ui_saveinfo.h"

#include <QMouseEvent>

#include <optional>

namespace vx {

namespace {

std::optional<QCursor> &linkCursor() {
  static std::optional<QCursor> cursor;
  return cursor;
}

}  // namespace

void TfrmSaveInfo::SetLinkCursor(const QCursor &cursor) { linkCursor() = cursor; }

TfrmSaveInfo::TfrmSaveInfo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ui(std::make_unique<Ui::TfrmSaveInfo>()) {
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(349, 144);
  setWindowTitle(LoadStr(700));
  m_ui->lblMsg->setText(LoadStr(701));
  m_ui->lblLink->setText(LoadStr(702));
  m_ui->chkShow->setText(LoadStr(30));
  m_ui->chkShow->setChecked(false);
  FitWidthAboutCentre(m_ui->lblLink);
  FitWidthAboutCentre(m_ui->chkShow);

  QPalette blue = m_ui->lblLink->palette();
  blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
  m_ui->lblLink->setPalette(blue);
  m_ui->lblLink->setCursor(linkCursor().value_or(QCursor(Qt::PointingHandCursor)));
  m_ui->lblLink->installEventFilter(this);

  connect(m_ui->btnJoy, &QPushButton::clicked, this, &TfrmSaveInfo::btnJoyClick);
}

// The notice has one answer: Esc (or any other way of closing it) is OK, so
// a ticked "Don't show this screen again." is never lost.
void TfrmSaveInfo::reject() { btnJoyClick(); }

TfrmSaveInfo::~TfrmSaveInfo() = default;

void TfrmSaveInfo::btnJoyClick() {
  // A failed write is not worth a message: the notice simply comes back.
  if (m_ui->chkShow->isChecked()) WriteSetting(QStringLiteral("General"), QStringLiteral("SaveInfo"), QStringLiteral("No"));
  QDialog::accept();
}

bool TfrmSaveInfo::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_ui->lblLink && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    HelpEngine::instance().showTopic(kLinkHelpContext);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmSaveInfo::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

}  // namespace vx
