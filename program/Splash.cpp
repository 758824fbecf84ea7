#include "program/Splash.h"

#include "ui_splash.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/Resources.h"
#include "window/AppEvents.h"
#include "window/MainWindow.h"
#include "window/PictureBox.h"
#include "window/PluginLink.h"
#include "window/SharedSettings.h"
#include "window/StepLook.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace vx {

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

void setNavyFont(QWidget *label, int pixels, bool bold) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  label->setFont(f);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, kNavy);
  label->setPalette(pal);
}

// The icon's pictures come ready to use from the resources; given as files,
// each would have Qt look for an icon engine plug-in that reads them.
QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 256}) {
    const QString name = QStringLiteral("AppIcon_%1").arg(size);
    const QImage picture = Resources::bitmap(name);
    if (!picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
  }
  return icon;
}

}  // namespace

TfrmSplash::TfrmSplash(const QString &commandLineDocument)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_ui(std::make_unique<Ui::TfrmSplash>()),
      m_commandLineDocument(commandLineDocument) {
  m_ui->setupUi(this);
  setFixedSize(471, 286);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kSilver);
  setPalette(pal);
  setAutoFillBackground(true);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(11);
  setFont(f);
  setNavyFont(m_ui->lblCopyright, 11, false);
  setNavyFont(m_ui->lblVersion, 14, true);
  m_ui->lblCopyright->setText(LoadStr(1201));
  setWindowIcon(programIcon());

  timWait.setInterval(1000);
  timWait.setTimerType(Qt::PreciseTimer);
  connect(&timWait, &QTimer::timeout, this, &TfrmSplash::timWaitTimer);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::FormCreate() {
  if (LargerEditorRunning(DesktopLink::instance())) {
    // The main window finds the editor itself and runs as its plug-in.
    CreateSharedSettings();
    ShowAVI();
    return;
  }
  CreateSharedSettings();
  // A partner's logo, when one is installed beside the program; one that
  // cannot be read leaves the corner empty.
  const QString partner = AppFolder() + QStringLiteral("/splash.bmp");
  if (QFileInfo::exists(partner)) {
    const QImage logo = QImageReader(partner).read();
    if (!logo.isNull()) {
      m_ui->imgPartner->setPicture(logo);
      m_ui->imgPartner->show();
    }
  }
  if (const QScreen *display = screen()) move(display->availableGeometry().center() - rect().center());
  // The picture goes on the screen first and the two lines of text right
  // after it: the first text of a run has the desktop's font setup read
  // (several milliseconds), which then happens while the splash waits
  // instead of before.
  for (QWidget *text : {static_cast<QWidget *>(m_ui->lblCopyright), static_cast<QWidget *>(m_ui->lblVersion)}) text->hide();
  show();
  ShowAVI();
}

void TfrmSplash::ShowAVI() {
  m_waitClock.start();
  Waiting = true;
  timWait.start();
  // Without a splash on screen there is nothing to draw first.
  if (isHidden() || m_painted) buildMainWindowSoon();
}

void TfrmSplash::buildMainWindowSoon() {
  if (m_buildScheduled) return;
  m_buildScheduled = true;
  QTimer::singleShot(0, this, &TfrmSplash::buildMainWindow);
}

void TfrmSplash::buildMainWindow() {
  if (m_main) return;
  // Built whole but hidden: it changes nothing outside itself until it
  // first shows.
  m_main = std::make_unique<TfrmMain>();
  m_main->setCommandLineDocument(m_commandLineDocument);
}

void TfrmSplash::showTexts() {
  for (QWidget *text : {static_cast<QWidget *>(m_ui->lblCopyright), static_cast<QWidget *>(m_ui->lblVersion)}) {
    text->show();
    text->repaint();
  }
}

void TfrmSplash::timWaitTimer() {
  timWait.stop();
  m_waited = m_waitClock.elapsed();
  Waiting = false;
  // The program ended during the wait: nothing more is shown.
  if (AppTerminating()) return;
  buildMainWindow();
  m_main->show();
  hide();
  emit handedOver();
}

void TfrmSplash::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QImage back = Resources::bitmap(QStringLiteral("SPLASH_BACK"), devicePixelRatioF());
  if (!back.isNull()) p.drawImage(0, 0, back);
  if (!m_painted && m_ui->lblVersion->isHidden()) QTimer::singleShot(0, this, &TfrmSplash::showTexts);
  m_painted = true;
  // The main window is built during the wait, once the splash is on the
  // screen, so building it never keeps the splash from being seen.
  if (Waiting) buildMainWindowSoon();
}

}  // namespace vx
