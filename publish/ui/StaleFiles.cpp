/*
 * Shows a dialog listing file names left on the server and deletes the ticked ones through a
 * TUploadRun. The list is filled from StaleFiles each time the window is shown and again after
 * each run. Delete collects the ticked names, asks for a password first if one is needed, then
 * starts the run, whose signals shrink StaleFiles and finally reach deleted(). m_run doubles as
 * the busy flag: while it is set, Delete and the list are disabled and closing the window cancels
 * instead.
 */
#include "publish/ui/StaleFiles.h"

#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "desktop/MessageBox.h"
#include "publish/ui/ConnectQuestions.h"
#include "publish/ui/PasswordPrompt.h"
#include "publish/UploadRun.h"
#include "ui_stalefiles.h"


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
  // Setting flags and check state emits itemChanged, which would run updateButtons for every row;
  // it is called once after the loop instead.
  const QSignalBlocker quiet(m_ui->lstStale);
  m_ui->lstStale->clear();
  for (const QString &name : StaleFiles) {
    auto *row = new QListWidgetItem(name, m_ui->lstStale);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    row->setCheckState(Qt::Unchecked);
  }
  updateButtons();
}

// The row text is the file name itself, so these strings match the entries of StaleFiles exactly.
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
  auto askPassword = [this](PasswordAnswer answered) {
    auto *prompt = new TfrmPassword(this);
    prompt->SetAccount(ServerEntry.UserName, ServerEntry.Address,
                       ServerEntry.UnopenedPassword.isEmpty() ? QString() : LoadStr(335));
    OpenPrompt(prompt, [this, answered](TfrmPassword *given) {
      // Kept in ServerEntry so that start(), which copies the entry into the run, carries the
      // typed password along. A dismissed prompt answers nullopt and leaves the entry as it was.
      if (given) ServerEntry.Password = given->Password();
      answered(given ? std::optional<QString>(ServerEntry.Password) : std::nullopt);
    });
  };
  // Captures by value, because it may run after the password prompt has answered, when
  // butDeleteClick has already returned.
  const auto start = [this, names, askPassword] {
    m_run = new TUploadRun(this);
    m_run->ServerEntry = ServerEntry;
    m_failed.clear();
    connect(m_run, &TUploadRun::status, this, [this](const QString &text) { m_ui->lblStatus->setText(text); });
    AskConnectQuestions(*m_run, this, askPassword);
    connect(m_run, &TUploadRun::fileDeleted, this, [this](const QString &name, const QString &why) {
      // An empty reason means the file is gone. With a and b ticked and only b failing, a leaves
      // StaleFiles and b stays for the refill.
      if (why.isEmpty())
        StaleFiles.removeAll(name);
      else
        m_failed.append(LoadStr(305).arg(name, why));
    });
    connect(m_run, &TUploadRun::finished, this, [this, names](bool ok) { deleted(ok, names); });
    updateButtons();
    m_run->StartDeleting(names);
  };
  // Over SFTP the user's keys come first: the password only when needed.
  if (!IsSftpEntry(ServerEntry) && !ServerEntry.UserName.isEmpty() && ServerEntry.Password.isEmpty()) {
    askPassword([start](const std::optional<QString> &password) {
      if (password) start();
    });
    return;
  }
  start();
}

void TfrmStaleFiles::deleted(bool ok, const QStringList &names) {
  m_run->Close();
  // Takes back the run's copy of the entry, so the next deletion starts from it.
  ServerEntry = m_run->ServerEntry;
  const bool cancelled = m_run->Cancelled();
  // This is reached from the run's own finished signal, so the object must outlive the call.
  m_run->deleteLater();
  // Must come before fill(), whose updateButtons would otherwise still see a run and keep the list
  // disabled.
  m_run = nullptr;
  fill();
  // Cancelling outranks failures, and failures outrank ok. Without ok or a per-file reason, all
  // requested names are listed.
  if (cancelled)
    m_ui->lblStatus->setText(LoadStr(203));
  else if (!m_failed.isEmpty())
    m_ui->lblStatus->setText(LoadStr(304) + QLatin1Char(' ') + m_failed.join(QStringLiteral("; ")));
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
