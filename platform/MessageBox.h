#pragma once

// Message boxes and the common file and colour choosers of the program. All of
// them go through this one seam: the real ones are QMessageBox, QFileDialog
// and QColorDialog; a test queues the answers instead and reads what was shown.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace vx {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Button sets, combinable.
enum MsgButton : int { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbHelp = 16 };
constexpr int mbOKCancel = mbOK | mbCancel;
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;

// What a modal dialog answered.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Shows a modal message box with the application title as caption and
// returns the button pressed (closing the box counts as Cancel, or as the
// only button when there is just one).
int MessageDlg(const QString &text, MsgType type, int buttons, int helpContext = 0);
// A plain box with text and OK, titled with the application title.
void ShowMessage(const QString &text);

struct FileChoice {
  QString title;
  QString filter;          // Qt filter text: "Pictures (*.bmp *.jpg);;All files (*)"
  QString folder;          // initial folder
  QString fileName;        // initial file name (save)
  QString defaultSuffix;   // added when the user types none (save)
};
// The chosen file's full path, or nothing when the user cancelled.
std::optional<QString> ChooseOpenFile(const FileChoice &choice, QWidget *parent = nullptr);
std::optional<QString> ChooseSaveFile(const FileChoice &choice, QWidget *parent = nullptr);
std::optional<QColor> ChooseColor(const QColor &initial, QWidget *parent = nullptr);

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
};
void install();    // start scripting (clears queues and records)
void uninstall();  // back to real dialogs
bool installed();
void answerMessage(int modalResult);
void answerFile(std::optional<QString> path);
void answerColor(std::optional<QColor> colour);
const QList<Shown> &shown();
void clearShown();
}  // namespace DialogScript

}  // namespace vx
