#pragma once

// The splash window: the first window of a run. It shows the product
// picture for about a second, makes the run's settings object, then creates
// and shows the main window and hides itself for the rest of the run. When
// the maker's larger editor is running it is never shown; it only waits and
// hands over to the main window.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace Ui {
class TfrmSplash;
}

namespace vx {

class TfrmMain;

class TfrmSplash : public QWidget {
  Q_OBJECT

 public:
  // `commandLineDocument`: the page the main window opens when it shows.
  explicit TfrmSplash(const QString &commandLineDocument = QString());
  ~TfrmSplash() override;

  // The start-up sequence: the splash shows and its wait starts; the event
  // loop does the rest (handedOver, once the main window is up).
  void FormCreate();
  // Starts the wait for timWait; the main window is built meanwhile, and
  // shows when it ends.
  void ShowAVI();

  // The main window, once created.
  TfrmMain *mainWindow() const { return m_main.get(); }
  // How long the wait took, in milliseconds, up to the creation of the
  // main window.
  qint64 waitedMilliseconds() const { return m_waited; }

  QTimer timWait;
  bool Waiting = false;

 signals:
  // The main window has shown and the splash has hidden.
  void handedOver();

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void timWaitTimer();
  // Shows the version and copyright lines once the picture is on screen.
  void showTexts();
  // Builds the main window, hidden, from the event loop of the wait.
  void buildMainWindowSoon();
  void buildMainWindow();

  std::unique_ptr<Ui::TfrmSplash> m_ui;
  QString m_commandLineDocument;
  std::unique_ptr<TfrmMain> m_main;
  bool m_buildScheduled = false;
  bool m_painted = false;
  QElapsedTimer m_waitClock;
  qint64 m_waited = 0;
};

}  // namespace vx
