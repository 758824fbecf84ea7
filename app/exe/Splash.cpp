/*
 * Shows the start-up window for about a second, then brings up the main window. FormCreate
 * prepares the shared settings and enters ShowAVI, which handles events until timWaitTimer clears
 * Waiting. That timer handler also creates the main window, so both paths through FormCreate must
 * reach ShowAVI.
 */
#include "app/exe/Splash.h"

#include "app/Settings.h"
#include "app/Strings.h"
#include "platform/Resources.h"
#include "window/AppEvents.h"
#include "window/MainWindow.h"
#include "window/PictureBox.h"
#include "window/PluginLink.h"
#include "window/SharedSettings.h"
#include "window/StepLook.h"

#include <QCoreApplication>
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

// The icon's pictures are read when the desktop first asks for a size.
QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 256}) {
    const QString file = Resources::path(Resources::Kind::Bitmap, QStringLiteral("AppIcon_%1").arg(size));
    // A size with no file is left out of the icon.
    if (!file.isEmpty()) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

}  // namespace

TfrmSplash::TfrmSplash(const QString &commandLineDocument)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), m_commandLineDocument(commandLineDocument) {
  ui.setupUi(this);
  setFixedSize(471, 286);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kSilver);
  setPalette(pal);
  setAutoFillBackground(true);
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(11);
  setFont(f);
  setNavyFont(ui.lblCopyright, 11, false);
  setNavyFont(ui.lblVersion, 14, true);
  ui.lblCopyright->setText(LoadStr(1201));
  setWindowIcon(programIcon());

  timWait.setInterval(1000);
  // A coarse timer may be off by five per cent, here 50 ms.
  timWait.setTimerType(Qt::PreciseTimer);
  connect(&timWait, &QTimer::timeout, this, &TfrmSplash::timWaitTimer);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::FormCreate() {
  if (LargerEditorRunning(DesktopLink::instance())) {
    // The main window finds the editor itself and runs as its plug-in.
    CreateSharedSettings();
    // The splash itself stays hidden on this path, but the wait still has to run.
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
      ui.imgPartner->setPicture(logo);
      ui.imgPartner->show();
    }
  }
  // On a 1920 by 1080 area at the origin, the centres (959, 539) and (235, 142) put the corner at
  // (724, 397).
  if (const QScreen *display = screen()) move(display->availableGeometry().center() - rect().center());
  show();
  ShowAVI();
}

// Returns once the timer has fired or the program is ending; in the latter case the main window
// may not exist.
void TfrmSplash::ShowAVI() {
  m_waitClock.start();
  Waiting = true;
  timWait.start();
  while (Waiting && !AppTerminating()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TfrmSplash::timWaitTimer() {
  // The timer repeats, so without this stop a later tick would build a second main window.
  timWait.stop();
  // Read before the main window is built, so that work is not counted as waiting.
  m_waited = m_waitClock.elapsed();
  Waiting = false;
  m_main = std::make_unique<TfrmMain>();
  m_main->setCommandLineDocument(m_commandLineDocument);
  m_main->show();
  hide();
}

void TfrmSplash::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QImage back = Resources::bitmap(QStringLiteral("SPLASH_BACK"));
  // Without the picture, the plain background set in the constructor remains.
  if (!back.isNull()) p.drawImage(0, 0, back);
}

}  // namespace vx
