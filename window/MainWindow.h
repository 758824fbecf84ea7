#pragma once

// The program's one working window: the picture toolbar of the four steps
// with its lit segment and walking mascot, the four step panels of which one
// shows at a time, the bottom strip with the maker's logo, and the menu. It
// owns the open page and the style list for the whole run, holds the
// window-wide flags the step panels read, and is the only place where the
// step changes (ShowRedPill).

#include "ui_mainwindow.h"

#include "document/PageObserver.h"
#include "document/StyleList.h"
#include "document/WebPage.h"

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace vx {

class TBuildArea;
class TBuildStep;
class TChooseStep;
class TDetailPanels;
class TPageUndo;
class TStepButtons;
class TAccessibility;
class TSendCheck;
class TSendStep;
class TStepHandlers;
class TViewStep;

enum TStep : int { stepChoose = 0, stepBuild = 1, stepView = 2, stepSend = 3, stepSent = 4 };

// Where each step's lit segment lies over the toolbar.
struct TLitSegment {
  const char *bitmap;
  const char *pluginBitmap;  // in plug-in mode
  int width;
  int left;
};
extern const TLitSegment kLitSegments[5];

class TfrmMain : public QMainWindow, public PageObserver {
  Q_OBJECT

 public:
  // Builds the window and runs its start-up. `handlers` (not owned) take
  // the hand-overs to the step panels' behaviour; null: the program's own.
  explicit TfrmMain(TStepHandlers *handlers = nullptr, QWidget *parent = nullptr);
  ~TfrmMain() override;

  // The page document named on the command line, opened when the window is
  // first shown; empty for none.
  void setCommandLineDocument(const QString &fileName) { m_commandLineDocument = fileName; }

  Ui::TfrmMain ui;
  TChooseStep *pnlChoose = nullptr;
  TBuildStep *pnlBuild = nullptr;
  TViewStep *pnlView = nullptr;
  TSendStep *pnlSend = nullptr;
  // The build step's behaviour: the column with its drag and drop, and the
  // detail panels.
  TBuildArea *buildArea = nullptr;
  TDetailPanels *detailPanels = nullptr;
  // Undo and redo of the changes to the page, and the Edit menu.
  TPageUndo *undo = nullptr;
  // The toolbar's steps for the keyboard and screen readers, and what a
  // screen reader hears of the window.
  TStepButtons *stepButtons = nullptr;
  TAccessibility *access = nullptr;
  // The send step's check of the page.
  TSendCheck *sendCheck = nullptr;

  QTimer timInit;    // blinks the build step's hint
  QTimer timTopDog;  // the frames of the mascot's walk, one each tick
  QMenu popWhatsThis;
  QAction *whatsThisItem = nullptr;

  TWebPage page;
  TStyleList styles;

  // ---- window state ----
  int CurrentStep = stepChoose;
  int MascotStep = stepChoose;
  // From a step change's start to its step's panel (the mascot's walk
  // between); toolbar clicks are ignored meanwhile.
  bool StepChanging = false;
  bool Loading = false;       // a page is being loaded or reset
  bool TreeLoading = false;   // ShowRedPill or ChangeState loads a tree node
  bool NoFocusMove = false;   // filling a detail panel keeps the focus
  bool PluginMode = false;
  std::optional<QString> PluginObject;  // the larger editor's program folder
  bool PaletteMode = false;
  bool PaletteRefreshing = false;
  int WhatsThisContext = 1;
  // Guards that tell the step panels' change handlers the program itself is
  // writing: the HTML text, the title box, the server choice; and the
  // choose step's wait for a rename to end.
  bool htmlChanging = false;
  bool titleChanging = false;
  bool serverChoosing = false;
  bool renameWaiting = false;
  // Which page the send step's magnifier shows (-1: none chosen yet).
  int WebPosition = -1;

  // ---- operations ----

  // The one way a page file comes into the window (the command line, Open,
  // the choose step's tree, templates): with Loading and NoFocusMove set
  // for its length, the file is read as a saved page (`asDocument`) or as a
  // template, the build column shows its blocks, and block 0, when there is
  // one, becomes current and fills its detail panel. Returns how the read
  // ended; whatever was read before a damaged part stays on the page.
  // A file that could not be read, or only in part, is named in a warning;
  // a saved page read in part stays untitled, so no save replaces the file
  // with less than it holds.
  TPageReadResult LoadPage(const QString &fileName, bool asDocument);

  // The only way to change the step; a refused change leaves the window as
  // it was. What must be asked or saved first happens at once; then the
  // mascot walks to the step, from the event loop, and the step's panel
  // shows and `then` runs (never for a refused change). A change asked for
  // while one is under way starts once that one has ended.
  void ShowRedPill(int step, std::function<void()> then = {});
  // Shows the step's panel and prepares it; only a step change calls it.
  bool ChangeState(int step);
  // Starts the mascot's walk to `step`, segment by segment, a frame at each
  // tick of timTopDog; the step change goes on when it arrives.
  void WalkTheDog(int step);
  // mrYes, mrNo or mrCancel; mrNo without asking when nothing changed.
  int AskForSave();
  // Freezes the drawing of `window`; with none, thaws it and refreshes.
  void LockWindow(QWidget *window);
  void RefreshPalette();
  // Pops up the "What's This?" menu at (x, y) of `control` for its tag.
  void ShowWhatsThis(QWidget *control, int x, int y);
  // Decides PluginMode; the answer itself is always false.
  bool VornixRunning();
  void AssignHelpContext();
  void StringEmUp();
  void PaintEmDan();
  // Deletes the preview's temporary page in the HTML folder.
  void DeletePreviewFile();
  // Writes the HTML text, unchanged, to `fileName`; false (errno saying
  // why) when it could not be written.
  bool SaveFromHTML(const QString &fileName);

  // The view step's HTML text (CR LF line ends), and writing it as the
  // program (with htmlChanging set).
  QByteArray htmlText() const;
  void setHtmlText(const QByteArray &html);

  // The toolbar's bitmap for the current mode.
  QString toolbarBitmap() const;

  // The view step's title box shows `title` (as the program, with
  // titleChanging set).
  void SetTitleBox(const QByteArray &title);

  // The code that gives the step panels their behaviour.
  TStepHandlers &handlers() const { return *m_handlers; }

  // ---- what the page model reports ----
  void SelectedBlockChanged(int position) override;
  void PageCleared() override;
  void DocumentNameChanged(const QString &documentPart) override;
  void TitleLoaded(const QByteArray &title) override;
  void LogoChanged(bool checked) override;
  QByteArray ViewHTML() const override;
  void StyleListChanged(const QStringList &entries, int selected) override;
  void StyleSelected(int index) override;
  void StyleApplying(bool applying) override;
  void ViewHTMLChanged(const QByteArray &html) override;
  void EditStyles() override;
  void DocumentSaved(const QString &fileName) override;
  void ThumbnailReady(const QImage &thumbnail) override;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  // A move to a screen of another device pixel ratio.
  bool event(QEvent *event) override;

 private:
  // The three hands, for the device pixel ratio of the window's screen.
  void registerCursors();
  void FormCreate();
  // What the start-up does outside the window, when the window first shows.
  void beginRun();
  void FormShow();
  // Loads the file of the node selected in the choose step's tree, if any;
  // false only when the user cancelled that load.
  bool LoadSelectedTreeNode();
  // Enables the File menu's commands that the step handlers carry out.
  void updateFileCommands();
  // Tells the user when a page file could not be read, or only in part.
  void reportRead(const QString &fileName, TPageReadResult result);
  void DrawLitSegment(int step);
  void EndRefusedHandOver();
  void WalkFrame(int left, QWidget *sprite);
  void walkTick();
  bool startWalkSegment();
  void finishStepChange();
  void endStepChange();
  qreal m_cursorScale = 0;  // the ratio the hands were registered for
  void picToolBarMouseUp(Qt::MouseButton button, const QPoint &pos);
  void timInitTimer();
  void HelpKey();
  void WhatsThisClick();
  void WireRightHelp(QWidget *control);

  TStepHandlers *m_handlers = nullptr;
  std::unique_ptr<TStepHandlers> m_ownHandlers;
  QPointer<QWidget> m_lockedWindow;
  QPoint m_whatsThisPoint;
  bool m_shown = false;
  QString m_commandLineDocument;
  // The step request under way has loaded a page already.
  bool m_requestLoaded = false;
  // The step change under way: its step, whether its panel loads the
  // choose step's node (decided when it was asked for), and what runs once
  // it shows; and the changes asked for meanwhile.
  struct StepRequest {
    int step = stepChoose;
    bool loadNode = false;
    std::function<void()> then;
  };
  StepRequest m_stepChange;
  std::deque<StepRequest> m_waitingSteps;
  // The walk under way: the segment it walks (from `at` towards `to`), its
  // step width and direction, and the frames drawn of the segment.
  struct Walk {
    int at = 0, to = 0, dx = 0, frames = 0;
  };
  Walk m_walk;
};

}  // namespace vx
