#pragma once

// The view step's behaviour: the page rendered on the "Web" tab from the
// HTML text with the chosen style in its body tag, the HTML text on the
// "HTML" tab with its change alert and the edit box's own undo, the page
// title box, the style list and "Edit Styles", the full-screen preview,
// External Preview, and the send step's logo check box (which edits the
// same text).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

namespace vx {

class TfrmMain;
class TStepHandlers;

class TViewStepCommands final : public QObject {
  Q_OBJECT

 public:
  // `handlers` are the window's (the send step's file list); `writePageHTML`
  // writes the HTML text to the page's own HTML file and reports a failure.
  TViewStepCommands(TfrmMain &window, TStepHandlers &handlers, std::function<bool()> writePageHTML);
  ~TViewStepCommands() override;

  // The preview file in the HTML folder.
  static constexpr const char *kPreviewFile = "~tmpprvw.html";

  // Puts the chosen style into the HTML text, writes the preview file and
  // shows the page; afterwards no hand edit counts as accepted.
  void ShowRover();
  // The "Web" tab shown, with the viewer on it in its place.
  void SetHTMLView();
  // Shows the HTML text as it stands (coming back from the send step).
  void LoadPreviewFromHTML();
  // The user said yes to the HTML Change Alert since the last refresh.
  bool HTMLEdited() const { return m_accepted; }
  // The File menu's "External Preview": the page in the user's browser.
  void ExternalPreview();
  // The page model replaced the HTML text (a style was applied): show it,
  // and refresh the preview unless a refresh is what did it.
  void ViewHTMLChanged(const QByteArray &html);
  // "Edit Styles" asks for the style wizard.
  void EditStyles();
  // The logo box's effect on the page: the logo put into the HTML text or
  // taken out of it (or the text made `exact`), the page's HTML file
  // written and its files listed again. On the choose and build steps, where
  // there is no HTML text, only the page changes.
  void applyLogo(bool on, const std::optional<QByteArray> &exact);

  // The preview fills the window.
  bool FullScreen() const { return m_fullScreen; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void memHTMLChange();
  void pagePreviewChange();
  void txtTitleChange(const QString &text);
  void lstStylesClick(int row);
  void btnEditStyleClick();
  void imgViewClick();
  void setFullScreen(bool on);
  void imgViewPress(bool down);
  void chkLogoClick(bool checked);
  // The viewer shows `html` as it is, as a browser shows the page.
  void showInViewer(const QByteArray &html);
  void placeBottomBar();

  TfrmMain &m_window;
  TStepHandlers &m_handlers;
  std::function<bool()> m_writePageHTML;
  bool m_undoing = false;     // a rejected edit is being undone
  bool m_accepted = false;    // hand edits accepted since the last refresh
  bool m_refreshing = false;  // ShowRover is running
  bool m_settingTab = false;  // the program itself switches the tab
  bool m_fullScreen = false;
  QRect m_normalGeometry;
};

}  // namespace vx
