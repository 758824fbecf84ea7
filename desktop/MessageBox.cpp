/*
 * Puts each message, file and colour question either to a real Qt dialog or to a queue of prepared
 * answers. Each public call looks first at the one shared script: while it is on, the call is
 * recorded, an answer is taken from the front of the matching queue and no widget is made.
 * Otherwise MessageDlg and AskMessage have their buttons set up by makeBox, and both file choosers
 * go through runFileDialog. Button captions sit in a shared table read as a box is built, so a new
 * caption reaches later boxes only.
 */
#include "desktop/MessageBox.h"

#include "desktop/HelpEngine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace vx {

namespace {

QString appTitle() {
  const QString display = QGuiApplication::applicationDisplayName();
  return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

// Built on first use and handed out by reference, so SetButtonText changes the same table that
// ButtonText reads.
QHash<int, QString> &buttonTexts() {
  static QHash<int, QString> texts{{mbOK, QStringLiteral("&OK")},
                                   {mbCancel, QStringLiteral("&Cancel")},
                                   {mbYes, QStringLiteral("&Yes")},
                                   {mbNo, QStringLiteral("&No")},
                                   {mbHelp, QStringLiteral("&Help")}};
  return texts;
}

// Everything a test has queued and everything the program would have shown.
struct Script {
  bool on = false;
  QList<int> messages;
  // A missing path stands for a cancelled chooser; the number is the filter index reported with a
  // path.
  QList<std::pair<std::optional<QString>, int>> files;
  QList<std::optional<QColor>> colours;
  QList<DialogScript::Shown> shown;
};

Script &script() {
  static Script s;
  return s;
}

// The call is recorded before the queue is looked at, so it shows up even when no answer was
// queued. The fallback compares the whole set: mbOK (1) gives mrOk, but mbOK with mbHelp (17)
// gives mrCancel.
int scriptedMessage(const QString &text, MsgType type, int buttons, const QString &caption = QString()) {
  DialogScript::Shown s{DialogScript::Shown::Kind::Message, text, type, buttons, {}, caption};
  script().shown.append(s);
  if (!script().messages.isEmpty()) return script().messages.takeFirst();
  return buttons == mbOK ? mrOk : mrCancel;
}

std::optional<QString> scriptedFile(DialogScript::Shown::Kind kind, const FileChoice &choice, int *filterIndex) {
  script().shown.append(DialogScript::Shown{kind, choice.title, MsgType::Custom, 0, choice, {}});
  if (script().files.isEmpty()) return std::nullopt;
  const auto answer = script().files.takeFirst();
  // A cancelled answer leaves the caller's index untouched, as runFileDialog does.
  if (answer.first && filterIndex) *filterIndex = answer.second;
  return answer.first;
}

// An open modal window comes before the active one, so that the new dialog belongs to the window
// now holding the input. The result is null when the program has no active window.
QWidget *dialogParent(QWidget *given) {
  if (given) return given;
  if (QWidget *modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QMessageBox::Icon iconFor(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    case MsgType::Custom: break;
  }
  return QMessageBox::NoIcon;
}

std::optional<QString> runFileDialog(const FileChoice &choice, QWidget *parent, bool save, int *filterIndex) {
  QFileDialog dlg(dialogParent(parent), choice.title, choice.folder, choice.filter);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving keeps Qt's default mode, which accepts a name that does not exist yet; mustExist
  // therefore counts only for opening.
  if (!save) dlg.setFileMode(choice.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!choice.defaultSuffix.isEmpty()) dlg.setDefaultSuffix(choice.defaultSuffix);
  if (!choice.fileName.isEmpty()) dlg.selectFile(choice.fileName);
  const QStringList filters = dlg.nameFilters();
  // Counted from 1, so 2 picks filters.at(1). An index outside the list leaves Qt's own first
  // choice.
  if (choice.filterIndex >= 1 && choice.filterIndex <= filters.size())
    dlg.selectNameFilter(filters.at(choice.filterIndex - 1));
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dlg.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  // indexOf gives -1 for a filter not in the list, which becomes 0 and is raised to 1; the third
  // filter gives 2 and is reported as 3.
  if (filterIndex) *filterIndex = std::max<int>(1, static_cast<int>(filters.indexOf(dlg.selectedNameFilter())) + 1);
  return files.first();
}

// One pattern list as a set to compare: blanks, commas and semicolons
// separate, letter case does not count.
QStringList patternSet(const QString &text) {
  static const QRegularExpression sep(QStringLiteral("[\\s;,]+"));
  QStringList out;
  for (const QString &p : text.split(sep, Qt::SkipEmptyParts)) out << p.toLower();
  // Sorting and dropping repeats makes plain list comparison work as set comparison: "*.JPG;
  // *.bmp" and "*.bmp *.jpg" both become "*.bmp", "*.jpg".
  out.sort();
  out.removeDuplicates();
  return out;
}

}  // namespace

namespace {

// A message box as MessageDlg shows it, and the answer each of its buttons
// gives.
struct Box {
  QMessageBox *box;
  QHash<QAbstractButton *, int> results;
  // Reads the clicked button from the box, so it must run while the box still exists. No clicked
  // button, or one not in the table, counts as mrCancel.
  int answer() const { return results.value(box->clickedButton(), mrCancel); }
};

Box makeBox(QMessageBox *box, int buttons, int helpContext) {
  // Help alone gives no answer, so a set of 0 or just mbHelp gets an OK button to close the box
  // with.
  if (!(buttons & (mbOK | mbCancel | mbYes | mbNo))) buttons |= mbOK;
  box->setTextFormat(Qt::PlainText);  // texts such as "\/:*?\"<>|" are never markup
  // A fingerprint to compare, a server's words or a file name can be
  // selected and copied.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Box made{box, {}};
  // Returns null for a button not asked for; the default and escape choices below rely on that.
  const auto add = [&](MsgButton which, QMessageBox::ButtonRole role, int result) -> QPushButton * {
    if (!(buttons & which)) return nullptr;
    QPushButton *b = box->addButton(ButtonText(which), role);
    made.results.insert(b, result);
    return b;
  };
  QPushButton *yes = add(mbYes, QMessageBox::YesRole, mrYes);
  QPushButton *no = add(mbNo, QMessageBox::NoRole, mrNo);
  QPushButton *ok = add(mbOK, QMessageBox::AcceptRole, mrOk);
  QPushButton *cancel = add(mbCancel, QMessageBox::RejectRole, mrCancel);
  // Help stays out of the results table, so the table's size counts only buttons that answer.
  if (buttons & mbHelp) {
    QPushButton *help = box->addButton(ButtonText(mbHelp), QMessageBox::HelpRole);
    // Help shows its topic and leaves the question open: take the button out
    // of the box's own click handling, which would close it.
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(help, &QAbstractButton::clicked, box,
                     [helpContext] { HelpEngine::instance().showTopic(helpContext); });
  }

  // Yes/No (12) starts on Yes; with mbDefaultNo added (44) it starts on No. Without a No button
  // the flag changes nothing.
  if ((buttons & mbDefaultNo) && no)
    box->setDefaultButton(no);
  else
    box->setDefaultButton(yes ? yes : ok ? ok : no ? no : cancel);
  if (cancel)
    box->setEscapeButton(cancel);
  else if (no)
    box->setEscapeButton(no);
  else if (made.results.size() == 1)
    box->setEscapeButton(made.results.keys().first());
  return made;
}

}  // namespace

int MessageDlg(const QString &text, MsgType type, int buttons, int helpContext, const QString &caption) {
  if (script().on) return scriptedMessage(text, type, buttons, caption);
  QMessageBox box(iconFor(type), caption.isEmpty() ? appTitle() : caption, text, QMessageBox::NoButton, dialogParent(nullptr));
  const Box made = makeBox(&box, buttons, helpContext);
  box.exec();
  // The table is asked instead of using exec's return value, which for custom buttons is not one
  // of the mr values.
  return made.answer();
}

void AskMessage(QWidget *parent, const QString &text, MsgType type, int buttons, std::function<void(int)> answered,
                const QString &caption) {
  if (script().on) {
    const int answer = scriptedMessage(text, type, buttons, caption);
    // The answer leaves the queue now but is delivered from the event loop, so the caller's code
    // after AskMessage runs first, as with a real box.
    QTimer::singleShot(0, [answered, answer] { answered(answer); });
    return;
  }
  auto *box = new QMessageBox(iconFor(type), caption.isEmpty() ? appTitle() : caption, text, QMessageBox::NoButton,
                              dialogParent(parent));
  box->setAttribute(Qt::WA_DeleteOnClose);
  const Box made = makeBox(box, buttons, 0);
  // The table is captured by value because this function has returned by the time the box closes.
  QObject::connect(box, &QMessageBox::finished, box, [made, answered] { answered(made.answer()); });
  box->open();
}

void ShowMessage(const QString &text) {
  if (script().on) {
    // Takes a queued message answer like any other box and drops it, so a test must count
    // ShowMessage calls when queuing.
    scriptedMessage(text, MsgType::Custom, mbOK);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, appTitle(), text, QMessageBox::NoButton, dialogParent(nullptr));
  box.setTextFormat(Qt::PlainText);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton *ok = box.addButton(ButtonText(mbOK), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

void SetButtonText(MsgButton button, const QString &text) {
  // Empty text keeps the caption already there, so a button is not left blank.
  if (!text.isEmpty()) buttonTexts().insert(button, text);
}

QString ButtonText(MsgButton button) { return buttonTexts().value(button); }

std::optional<QString> ChooseOpenFile(const FileChoice &choice, QWidget *parent, int *filterIndex) {
  if (script().on) return scriptedFile(DialogScript::Shown::Kind::OpenFile, choice, filterIndex);
  return runFileDialog(choice, parent, false, filterIndex);
}

std::optional<QString> ChooseSaveFile(const FileChoice &choice, QWidget *parent, int *filterIndex) {
  if (script().on) return scriptedFile(DialogScript::Shown::Kind::SaveFile, choice, filterIndex);
  return runFileDialog(choice, parent, true, filterIndex);
}

std::optional<QColor> ChooseColor(const QColor &initial, QWidget *parent) {
  if (script().on) {
    DialogScript::Shown s{DialogScript::Shown::Kind::Color, initial.name(), MsgType::Custom, 0, {}, {}};
    script().shown.append(s);
    if (script().colours.isEmpty()) return std::nullopt;
    return script().colours.takeFirst();
  }
  const QColor c = QColorDialog::getColor(initial, dialogParent(parent));
  // QColorDialog reports a cancel as an invalid colour.
  if (!c.isValid()) return std::nullopt;
  return c;
}

QString QtFileFilter(const QString &pipeFilter) {
  const QStringList parts = pipeFilter.split(QLatin1Char('|'));
  QStringList out;
  // Steps through text and pattern pairs; a last text with no patterns after it is left out.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts.at(i).trimmed();
    QStringList patterns;
    for (QString p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      p = p.trimmed();
      // Qt would match "*.*" only against names containing a dot, while "*" also takes names
      // without one.
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
      if (!p.isEmpty() && !patterns.contains(p)) patterns << p;
    }
    if (patterns.isEmpty()) continue;
    // Qt reads the patterns from the text's last bracketed list, so that
    // list must be the real one; a matching one stays as written.
    const qsizetype open = text.lastIndexOf(QLatin1Char('('));
    if (text.endsWith(QLatin1Char(')')) && open >= 0) {
      // "Pictures (*.BMP, *.jpg)" with "*.bmp;*.jpg" matches and is kept. "All files (*.*)" with
      // "*.*" does not, as the pattern is already "*": its bracket is cut and the result is "All
      // files (*)".
      if (patternSet(text.mid(open + 1, text.size() - open - 2)) == patternSet(patterns.join(QLatin1Char(' ')))) {
        out << text;
        continue;
      }
      text = text.left(open).trimmed();
    }
    // A pair without a text is labelled by its patterns: "|*.c" becomes "*.c (*.c)".
    if (text.isEmpty()) text = patterns.join(QLatin1Char(' '));
    out << text + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

namespace DialogScript {

void install() {
  script() = Script();
  script().on = true;
}

// The records go too, so read shown() before this.
void uninstall() { script() = Script(); }

bool installed() { return script().on; }

void answerMessage(int modalResult) { script().messages.append(modalResult); }

void answerFile(std::optional<QString> path, int filterIndex) {
  script().files.append({std::move(path), filterIndex});
}

void answerColor(std::optional<QColor> colour) { script().colours.append(std::move(colour)); }

// Refers to the live list, which grows with later calls and is emptied by clearShown, install and
// uninstall.
const QList<Shown> &shown() { return script().shown; }

// Queued answers stay.
void clearShown() { script().shown.clear(); }

}  // namespace DialogScript

}  // namespace vx
