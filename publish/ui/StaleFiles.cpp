#include "publish/ui/StaleFiles.h"

#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "desktop/MessageBox.h"
#include "publish/ui/ConnectQuestions.h"
#include "publish/ui/PasswordPrompt.h"
#include "publish/UploadRun.h"
#include "ui_stalefiles.h"

#include <QPointer>

namespace vx {

TfrmStaleFiles::TfrmStaleFiles(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TfrmStaleFiles>()) {
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(size());
  setWindowTitle(LoadStr(299));
  m_ui->lblStale->setText(LoadStr(300));
  m_ui->butDelete->setText(LoadStr(301));
  m_ui->butClose->setText(LoadStr(302));
  m_ui->lblStatus->setText(LoadStr(306));
  QPalette white = m_ui->bvlStatus->palette();
  white.setColor(QPalette::Window, Qt::white);
  m_ui->bvlStatus->setPalette(white);
  m_ui->bvlStatus->setAutoFillBackground(true);
  connect(m_ui->butDelete, &QPushButton::clicked, this, &TfrmStaleFiles::butDeleteClick);
  connect(m_ui->butClose, &QPushButton::clicked, this, &TfrmStaleFiles::reject);
  connect(m_ui->lstStale, &QListWidget::itemChanged, this, &TfrmStaleFiles::updateButtons);
}

TfrmStaleFiles::~TfrmStaleFiles() = default;

int TfrmStaleFiles::ShowModal() { return exec(); }

void TfrmStaleFiles::showEvent(QShowEvent *event) {
  fill();
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

void TfrmStaleFiles::fill() {
  const QSignalBlocker quiet(m_ui->lstStale);
  m_ui->lstStale->clear();
  for (const QString &name : StaleFiles) {
    auto *row = new QListWidgetItem(name, m_ui->lstStale);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
  }
  updateButtons();
}

QStringList TfrmStaleFiles::ticked() const {
  QStringList out;
  for (int i = 0; i < m_ui->lstStale->count(); ++i)
    if (m_ui->lstStale->item(i)->checkState() == Qt::Checked) out.append(m_ui->lstStale->item(i)->text());
  return out;
}

void TfrmStaleFiles::updateButtons() {
  m_ui->butDelete->setEnabled(!m_run && !ticked().isEmpty());
  m_ui->lstStale->setEnabled(!m_run);
  m_ui->butClose->setText(m_run ? LoadStr(7) : LoadStr(302));
}

void TfrmStaleFiles::butDeleteClick() {
  const QStringList names = ticked();
  if (names.isEmpty() || m_run) return;
  // A login without a password (one typed at the upload and not kept) is
  // asked for again rather than refused by the server.
  auto askPassword = [this] {
    TfrmPassword prompt(this);
    prompt.SetAccount(ServerEntry.UserName, ServerEntry.Address,
                      ServerEntry.UnopenedPassword.isEmpty() ? QString() : LoadStr(335));
    if (prompt.exec() != QDialog::Accepted) return false;
    ServerEntry.Password = prompt.Password();
    return true;
  };
  // Over SFTP the user's keys come first: the password only when needed.
  if (!IsSftpEntry(ServerEntry) && !ServerEntry.UserName.isEmpty() && ServerEntry.Password.isEmpty() &&
      !askPassword())
    return;
  QPointer<TfrmStaleFiles> self(this);
  TUploadRun run;
  run.ServerEntry = ServerEntry;
  QStringList failed;
  run.OnStatus = [this](const QString &text) { m_ui->lblStatus->setText(text); };
  AskConnectQuestions(run, this, ServerEntry, [this, askPassword]() -> std::optional<QString> {
    if (!askPassword()) return std::nullopt;
    return ServerEntry.Password;
  });
  run.OnFileDeleted = [&](const QString &name, const QString &why) {
    if (why.isEmpty())
      StaleFiles.removeAll(name);
    else
      failed.append(LoadStr(305).arg(name, why));
  };
  m_run = &run;
  updateButtons();
  const bool ok = run.DeleteFiles(names);
  run.Close();
  if (!self) return;
  m_run = nullptr;
  ServerEntry = run.ServerEntry;
  fill();
  if (run.Cancelled())
    m_ui->lblStatus->setText(LoadStr(203));
  else if (!failed.isEmpty())
    m_ui->lblStatus->setText(LoadStr(304) + QLatin1Char(' ') + failed.join(QStringLiteral("; ")));
  else if (ok)
    m_ui->lblStatus->setText(LoadStr(303));
  else
    m_ui->lblStatus->setText(LoadStr(304) + QLatin1Char(' ') + names.join(QStringLiteral("; ")));
}

void TfrmStaleFiles::reject() {
  // While files are being deleted, Close is Cancel.
  if (m_run) {
    m_run->Cancel();
    return;
  }
  QDialog::reject();
}

}  // namespace vx
