#pragma once

// The help window and the engine behind HelpEngine::instance(): topics are
// HTML pages in one folder, shown in a browser window of our own with Back,
// Forward and Contents; "What's This?" shows a topic's short text in a
// pop-up.

#include "desktop/HelpEngine.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QTextBrowser;
class QToolButton;
class QUrl;

namespace vx {

// The folder of the topics. Until the program names its own, the folder
// "Help" beside the executable.
void SetHelpFolder(const QString &folder);
QString HelpFolder();

// What a topic page says about itself: its title and its short text (the
// paragraph of class "short", else its first paragraph), as plain text.
struct HelpTopicSummary {
  QString title;
  QString shortText;
};
HelpTopicSummary ReadHelpTopicSummary(const QString &file);

// The rich text a "What's This?" pop-up shows for a help number.
QString HelpPopupText(int helpContext);

// Where the help window keeps its size from one run to the next. Without a
// store it keeps it for the run only.
struct HelpSizeStore {
  std::function<QSize()> load;
  std::function<void(const QSize &)> save;
};
void SetHelpSizeStore(HelpSizeStore store);

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget *parent = nullptr);

  // Shows a topic page; a missing one gives a page that says what is missing.
  void showFile(const QString &file, const QString &what);
  // The file shown, or empty text for the missing-topic page.
  QString currentFile() const;

  QTextBrowser *browser() const { return m_browser; }
  QToolButton *backButton() const { return m_back; }
  QToolButton *forwardButton() const { return m_forward; }
  QToolButton *contentsButton() const { return m_contents; }

 protected:
  void hideEvent(QHideEvent *event) override;

 private:
  void openLink(const QUrl &url);
  void showMissing(const QString &what);
  void updateTitle();

  QTextBrowser *m_browser = nullptr;
  QToolButton *m_back = nullptr;
  QToolButton *m_forward = nullptr;
  QToolButton *m_contents = nullptr;
};

// The program's help window, or nullptr before the first topic was shown.
HelpWindow *ProgramHelpWindow();

}  // namespace vx
