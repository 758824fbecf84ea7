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
#include <QCoreApplication>
#include <QFile>
#include <QPixmap>
#include <QPointer>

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

  m_run.OnStatus = [this](const QString &text) { ShowStatus(text); };
  m_run.OnProgress = [this](int value, int maximum) {
    m_ui->pbProgress->setMaximum(maximum);
    m_ui->pbProgress->setValue(value);
  };

  timInit.setSingleShot(true);
  timInit.setInterval(100);
  connect(&timInit, &QTimer::timeout, this, &TfrmUpload::StartUpload);
  timInit.start();
}

TfrmUpload::~TfrmUpload() {
  m_run.OnStatus = nullptr;
  m_run.OnProgress = nullptr;
  ForgetConnectQuestions(m_run);
}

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

bool TfrmUpload::askPassword() {
  TfrmPassword prompt(this);
  prompt.SetAccount(ServerEntry.UserName, ServerEntry.Address, askReason());
  const bool given = prompt.exec() == QDialog::Accepted;
  m_keyringProblem.clear();  // told once
  if (!given) return false;
  ServerEntry.Password = prompt.Password();
  if (prompt.Remember() && OnRememberPassword) OnRememberPassword(ServerEntry.Password);
  return true;
}

void TfrmUpload::RunUpload() {
  QPointer<TfrmUpload> self(this);
  m_running = true;
  // An account with a login but no password (never given, sealed under
  // another user's key, or kept in a keyring that would not give it) is
  // asked for it rather than refused by the server.
  // Over SFTP the user's keys come first, and a password is asked for only
  // when none is taken.
  if (!m_cancelled && !IsSftpEntry(ServerEntry) && !ServerEntry.UserName.isEmpty() && ServerEntry.Password.isEmpty() &&
      !askPassword()) {
    if (!self) return;
    m_cancelled = true;
    ShowStatus(LoadStr(203));
  }
  if (!m_cancelled) {
    AskConnectQuestions(m_run, this, ServerEntry, [this]() -> std::optional<QString> {
      if (!askPassword()) return std::nullopt;
      return ServerEntry.Password;
    });
    m_run.ServerEntry = ServerEntry;
    m_run.PageFile = PageFile;
    m_run.Resources = Resources;
    m_run.HtmlFolder = HtmlFolder;
    const bool ok = m_run.RunUpload();
    if (!self) return;
    // A Cancel while the new files were being put in place waited for them:
    // the run alone knows whether the upload was stopped.
    Succeeded = ok && !m_run.Cancelled();
  }
  m_running = false;
  shutDown();
  done(Succeeded ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmUpload::butCancelClick() {
  m_cancelled = true;
  timInit.stop();
  m_run.Cancel();
  Succeeded = false;
  QCoreApplication::processEvents();
  // While the upload runs, its wait returns now and the run closes the
  // dialog on its way out.
  if (!m_running) {
    shutDown();
    done(QDialog::Rejected);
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
