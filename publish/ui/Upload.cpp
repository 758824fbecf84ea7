#include "publish/ui/Upload.h"

#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "desktop/MessageBox.h"
#include "platform/Resources.h"
#include "publish/ServerPasswords.h"
#include "publish/ui/ConnectQuestions.h"
#include "publish/ui/PasswordPrompt.h"
#include "ui_upload.h"

#include <QCloseEvent>
#include <QFile>
#include <QPixmap>

#include <algorithm>

namespace vx {

namespace {

// The frames of the "ProgressAvi" animation, as drawn for a screen of
// `devicePixelRatio`, and their interval.
QList<QImage> loadFrames(int &intervalMs, qreal devicePixelRatio) {
  intervalMs = 80;
  QFile info(QStringLiteral(":/vx/anim/ProgressAvi.txt"));
  int count = 0;
  if (info.open(QIODevice::ReadOnly)) {
    for (const QByteArray &line : info.readAll().split('\n')) {
      const QList<QByteArray> words = line.simplified().split(' ');
      if (words.size() != 2) continue;
      if (words[0] == "frames") count = words[1].toInt();
      if (words[0] == "interval" && words[1].toInt() > 0) intervalMs = words[1].toInt();
    }
  }
  QList<QImage> frames;
  for (int i = 1; i <= count; ++i) {
    const QImage frame =
        Resources::scaledFile(QStringLiteral(":/vx/anim/ProgressAvi_%1.png").arg(i, 2, 10, QLatin1Char('0')), devicePixelRatio);
    if (!frame.isNull()) frames.append(frame);
  }
  return frames;
}

}  // namespace

TfrmUpload::TfrmUpload(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::TfrmUpload>()) {
  m_ui->setupUi(this);
  SetDialogLook(this);
  setFixedSize(349, 188);
  setWindowTitle(LoadStr(200));
  m_ui->lblUpProgress->setText(LoadStr(201));
  m_ui->lblUpFTPStat->setText(LoadStr(202));
  m_ui->butCancel->setText(LoadStr(7));
  QPalette white = m_ui->bvlFTP->palette();
  white.setColor(QPalette::Window, Qt::white);
  m_ui->bvlFTP->setPalette(white);
  m_ui->bvlFTP->setAutoFillBackground(true);
  connect(m_ui->butCancel, &QPushButton::clicked, this, &TfrmUpload::butCancelClick);

  int interval = 80;
  m_frames = loadFrames(interval, devicePixelRatioF());
  if (!m_frames.isEmpty()) {
    m_ui->animProgress->setPixmap(QPixmap::fromImage(m_frames.first()));
    m_animation.setInterval(interval);
    connect(&m_animation, &QTimer::timeout, this, &TfrmUpload::nextFrame);
    m_animation.start();
  }

  connect(&m_run, &TUploadRun::status, this, &TfrmUpload::ShowStatus);
  connect(&m_run, &TUploadRun::progress, this, [this](qint64 done, qint64 total) {
    // In thousandths of the bytes that go; nothing to send is a full bar.
    constexpr int kSteps = 1000;
    m_ui->pbProgress->setMaximum(kSteps);
    m_ui->pbProgress->setValue(total > 0 ? static_cast<int>(std::min(done, total) * kSteps / total) : kSteps);
  });
  connect(&m_run, &TUploadRun::message, this, &TfrmUpload::showMessage);
  connect(&m_run, &TUploadRun::finished, this, &TfrmUpload::runFinished);

  timInit.setSingleShot(true);
  timInit.setInterval(100);
  connect(&timInit, &QTimer::timeout, this, &TfrmUpload::StartUpload);
  timInit.start();
}

TfrmUpload::~TfrmUpload() { m_run.disconnect(this); }

void TfrmUpload::nextFrame() {
  // Moved to a screen of another ratio: its own frames from now on.
  if (Resources::artScale(devicePixelRatioF()) != m_frames.first().devicePixelRatio()) {
    int interval = 0;
    const QList<QImage> frames = loadFrames(interval, devicePixelRatioF());
    if (frames.size() == m_frames.size()) m_frames = frames;
  }
  m_frame = (m_frame + 1) % static_cast<int>(m_frames.size());
  m_ui->animProgress->setPixmap(QPixmap::fromImage(m_frames[m_frame]));
}

void TfrmUpload::ShowStatus(const QString &text) {
  // A long file name gives way in its middle, so the line keeps its count
  // of files; the whole line is in the tool tip.
  QLabel *line = m_ui->lblFTPStatus;
  const QString shown = QLatin1Char(' ') + text;
  line->setText(line->fontMetrics().elidedText(shown, Qt::ElideMiddle, line->width() - 2));
  line->setToolTip(line->text() == shown ? QString() : text);
}

QString TfrmUpload::askReason() const {
  if (!m_keyringProblem.isEmpty()) return m_keyringProblem;
  return ServerEntry.UnopenedPassword.isEmpty() ? QString() : LoadStr(335);
}

// The password first: the keyring's answer may take as long as the user
// takes to unlock it, and the upload goes on from there.
void TfrmUpload::StartUpload() {
  if (m_cancelled) return;
  m_waitingForKeyring = true;
  if (PasswordPlaceOf(ServerEntry) == PasswordPlace::Keyring) ShowStatus(LoadStr(389));
  ReadyEntryPassword(ServerEntry, this, [this](const TEntryPassword &ready) {
    m_waitingForKeyring = false;
    if (m_cancelled) return;
    ServerEntry.Password = ready.Password;
    ServerEntry.KeyringItem = ready.KeyringItem;
    m_keyringProblem = ready.Problem;
    m_keyringRuns = ready.KeyringRuns;
    m_notice = ready.Notice;
    RunUpload();
  });
}

void TfrmUpload::askPassword(std::function<void(const std::optional<QString> &password)> answered) {
  auto *prompt = new TfrmPassword(this);
  prompt->SetAccount(ServerEntry.UserName, ServerEntry.Address, askReason());
  m_keyringProblem.clear();  // told once
  OpenPrompt(prompt, [this, answered](TfrmPassword *given) {
    if (!given) return answered(std::nullopt);
    ServerEntry.Password = given->Password();
    if (given->Remember() && OnRememberPassword) OnRememberPassword(ServerEntry.Password);
    answered(ServerEntry.Password);
  });
}

void TfrmUpload::RunUpload() {
  m_running = true;
  // An account with a login but no password (never given, sealed under
  // another user's key, or kept in a keyring that would not give it) is
  // asked for it rather than refused by the server.
  // Over SFTP the user's keys come first, and a password is asked for only
  // when none is taken.
  if (!m_cancelled && !IsSftpEntry(ServerEntry) && !ServerEntry.UserName.isEmpty() && ServerEntry.Password.isEmpty()) {
    askPassword([this](const std::optional<QString> &password) {
      if (password && !m_cancelled) return startRun();
      m_cancelled = true;
      ShowStatus(LoadStr(203));
      runFinished(false);
    });
    return;
  }
  if (m_cancelled) return runFinished(false);
  startRun();
}

void TfrmUpload::startRun() {
  AskConnectQuestions(m_run, this, [this](PasswordAnswer answer) { askPassword(answer); });
  m_run.ServerEntry = ServerEntry;
  m_run.PageFile = PageFile;
  m_run.Resources = Resources;
  m_run.HtmlFolder = HtmlFolder;
  m_run.Start();
}

void TfrmUpload::runFinished(bool ok) {
  // A Cancel while the new files were being put in place waited for them:
  // the run alone knows whether the upload was stopped.
  Succeeded = ok && !m_run.Cancelled();
  m_running = false;
  m_over = true;
  closeWhenDone();
}

// What the user must read, as a plain message; a server refused because
// its key changed or was revoked is a warning, as the trust question is.
void TfrmUpload::showMessage(const QString &text) {
  m_messages.append(text);
  if (m_messages.size() == 1) nextMessage();
}

void TfrmUpload::nextMessage() {
  if (m_messages.isEmpty()) return closeWhenDone();
  const SshError why = IsSftpEntry(m_run.ServerEntry) ? m_run.sftp().LastError() : SshError::None;
  const bool warning = why == SshError::HostKeyChanged || why == SshError::HostKeyRevoked;
  AskMessage(this, m_messages.first(), warning ? MsgType::Warning : MsgType::Custom, mbOK, [this](int) {
    m_messages.removeFirst();
    nextMessage();
  });
}

void TfrmUpload::closeWhenDone() {
  if (!m_over || !m_messages.isEmpty()) return;
  shutDown();
  done(Succeeded ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmUpload::butCancelClick() {
  m_cancelled = true;
  timInit.stop();
  m_run.Cancel();
  Succeeded = false;
  // While the upload runs, it ends quietly and the dialog closes once it
  // has; before it began, the dialog closes now.
  if (!m_running && !m_over) {
    m_over = true;
    closeWhenDone();
  }
}

void TfrmUpload::shutDown() {
  m_animation.stop();
  m_run.Close();
}

void TfrmUpload::reject() {
  // Esc counts as Cancel.
  if (m_running || timInit.isActive() || m_waitingForKeyring) {
    butCancelClick();
    return;
  }
  QDialog::reject();
}

void TfrmUpload::closeEvent(QCloseEvent *event) {
  if (m_running) {
    event->ignore();
    butCancelClick();
    return;
  }
  shutDown();
  QDialog::closeEvent(event);
}

void TfrmUpload::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

}  // namespace vx
