#include "app/ui/HtmlWarn.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "ui_htmlwarn.h"

namespace vx {

namespace {
constexpr int kTextMargin = 8;
}  // namespace

TfrmHTMLWarn::TfrmHTMLWarn(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ui(std::make_unique<Ui::TfrmHTMLWarn>()) {
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(387, 140);
  setWindowTitle(LoadStr(1100));
  m_ui->lbl1->setText(LoadStr(1101));
  m_ui->lbl2->setText(LoadStr(1102));
  // The texts keep clear of the dialog's edges and the title bar.
  m_ui->lbl1->setContentsMargins(kTextMargin, kTextMargin / 2, kTextMargin, 0);
  m_ui->lbl2->setContentsMargins(kTextMargin, 0, kTextMargin, 0);
  m_ui->chkHTML->setText(LoadStr(1103));
  m_ui->chkHTML->setChecked(false);
  FitWidthAboutCentre(m_ui->chkHTML);
  m_ui->butYes->setText(LoadStr(4));
  m_ui->butNo->setText(LoadStr(5));
  // Keeping the hand edit must be chosen: Enter answers No, wherever the
  // focus is, and Esc is No as well.
  m_ui->butYes->setAutoDefault(false);
  m_ui->butNo->setAutoDefault(false);
  m_ui->butNo->setDefault(true);
  connect(m_ui->butYes, &QPushButton::clicked, this, [this] { finish(true); });
  connect(m_ui->butNo, &QPushButton::clicked, this, [this] { finish(false); });
}

TfrmHTMLWarn::~TfrmHTMLWarn() = default;

void TfrmHTMLWarn::finish(bool answer) {
  m_answer = answer;
  if (m_ui->chkHTML->isChecked())
    WriteSetting(QStringLiteral("General"), QStringLiteral("ShowHTMLWarning"), QStringLiteral("No"));
  if (answer)
    QDialog::accept();
  else
    QDialog::reject();
}

void TfrmHTMLWarn::reject() { finish(false); }

void TfrmHTMLWarn::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
  // The alert comes up at the first key typed into the HTML, so the next
  // keys land here: on No they change nothing (a space answers No), where on
  // the tick box a space would silently turn the alert off for good.
  m_ui->butNo->setFocus(Qt::OtherFocusReason);
}

}  // namespace vx
