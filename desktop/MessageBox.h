#pragma once

// Message boxes and the common file and colour choosers of the program. All of
// them go through this one seam: the real ones are QMessageBox, QFileDialog
// and QColorDialog; a test queues the answers instead and reads what was shown.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace vx {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Button sets, combinable.
enum MsgButton : int { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbHelp = 16 };
// Not a button: makes No the default, for a question where a careless Enter
// must not say yes (trusting a server's key or certificate). Yes then takes
// a click or its own key.
constexpr int mbDefaultNo = 32;
constexpr int mbOKCancel = mbOK | mbCancel;
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;

// What a modal dialog answered.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Shows a modal message box with the application title as caption and
// returns the button pressed. Closing the box counts as Cancel; a box without
// Cancel counts it as No when it has No (so a Yes/No question closed with Esc
// never reads as "go ahead"), else as its only button. Help opens the topic
// `helpContext` and leaves the box open.
// A `caption` other than empty text stands in for the application title.
int MessageDlg(const QString &text, MsgType type, int buttons, int helpContext = 0,
               const QString &caption = QString());
// A plain box with text and OK, titled with the application title.
void ShowMessage(const QString &text);
// MessageDlg without waiting: the box opens modal to `parent`'s window and
// returns at once; `answered` gets the button pressed when it closes (from
// the event loop, also when a test's script answers it).
void AskMessage(QWidget *parent, const QString &text, MsgType type, int buttons, std::function<void(int)> answered,
                const QString &caption = QString());

// The captions of the buttons ("&OK", "&Cancel", "&Yes", "&No", "&Help" until
// the program sets them from its string table).
void SetButtonText(MsgButton button, const QString &text);
QString ButtonText(MsgButton button);

struct FileChoice {
  QString title;
  QString filter;          // Qt filter text: "Pictures (*.bmp *.jpg);;All files (*)"
  QString folder;          // initial folder
  QString fileName;        // initial file name (save)
  QString defaultSuffix;   // added when the user types none
  int filterIndex = 1;     // the filter shown first, from 1
  bool mustExist = true;   // open: refuse a typed name that names no file
};
// The chosen file's full path, or nothing when the user cancelled. When
// `filterIndex` is given it receives the filter in use at OK, from 1.
std::optional<QString> ChooseOpenFile(const FileChoice &choice, QWidget *parent = nullptr,
                                      int *filterIndex = nullptr);
std::optional<QString> ChooseSaveFile(const FileChoice &choice, QWidget *parent = nullptr,
                                      int *filterIndex = nullptr);
std::optional<QColor> ChooseColor(const QColor &initial, QWidget *parent = nullptr);

// Turns the program's stored filter form "Text|*.a;*.b|Text 2|*.c" into Qt's
// "Text (*.a *.b);;Text 2 (*.c)". A text that already ends in its own
// pattern list keeps it when it names the same patterns; "*.*" means every
// file, as it did where the stored filters come from.
QString QtFileFilter(const QString &pipeFilter);

// The test seam. While a script is installed nothing is shown: each call
// records what it would have shown and takes the next queued answer (a
// message box with no queued answer answers mrCancel, or mrOk when OK is its
// only button; a chooser with none answers "cancelled").
namespace DialogScript {
struct Shown {
  enum class Kind { Message, OpenFile, SaveFile, Color } kind;
  QString text;    // message text, or the chooser's title
  MsgType type = MsgType::Custom;
  int buttons = 0;
  FileChoice choice;
  QString caption;  // a message's own caption, when it has one
};
void install();    // start scripting (clears queues and records)
void uninstall();  // back to real dialogs
bool installed();
void answerMessage(int modalResult);
// The chosen file, and the filter index the chooser reports with it.
void answerFile(std::optional<QString> path, int filterIndex = 1);
void answerColor(std::optional<QColor> colour);
const QList<Shown> &shown();
void clearShown();
}  // namespace DialogScript

}  // namespace vx
