#pragma once

// The choose step's behaviour and the File menu's commands: the tree of
// templates and saved pages with their thumbnails, its pop-up menu with
// Delete and Rename; loading a page from the tree or the Open chooser; New,
// Save, Save As, Make Template; and the questions that offer to save first.
//
// Whatever the user asked to keep is kept: every question that offers a
// save either saves or, when the save does not happen (the chooser was
// cancelled, the file could not be written), leaves the page open and
// unchanged. A save that fails is reported, and so is a page's HTML file
// that cannot be written.

#include <QObject>
#include <QPoint>
#include <QString>

#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class TfrmMain;
class TStepHandlers;

// A name the user gives a page holds no character of \ / : * ? " < > | and
// no control character, and is not blank: the name becomes the page's file
// name, its HTML file's name and, on the web server, part of its address.
bool IsValidPageName(const QString &name);

// The file the choose step's tree means by a node's text: the template of
// that name when there is one, else the saved page; empty when neither
// exists. `isDocument`, when given, tells which it is. (A node is known by
// its text, so a template hides a saved page of the same name; new names
// are kept apart, see PageNameTaken.)
QString PageFileOfName(const QString &name, bool *isDocument = nullptr);

// Whether a template or a saved page other than `ownFile` is called `name`,
// in any letter case (the tree shows them by name alone).
bool PageNameTaken(const QString &name, const QString &ownFile);

class TFileCommands final : public QObject {
  Q_OBJECT

 public:
  // `handlers` are the window's (for the send step's file list).
  TFileCommands(TfrmMain &window, TStepHandlers &handlers);
  ~TFileCommands() override;

  // Fills the tree: the roots "Templates" and "Web Pages", each with its
  // files by name. The roots keep their expanded state (both are expanded
  // at the first fill); `select`, when given, becomes the selected node.
  void GetTemplates(const QString &select = QString());
  // Loads a template (or, with `isDocument`, a saved page), first asking to
  // save a changed page. False when the user cancelled (the page is then
  // untouched). Unless the window is loading a tree node as part of a step
  // change, goes on to the build step.
  bool DoTemplate(const QString &fileName, bool isDocument);
  // A new empty page on the build step (the question comes before).
  void FileNew();
  void FileOpen();
  void FileSave();
  // The save dialog; true when the page was saved.
  bool FileSaveAs();
  void MakeTemplate();
  bool SaveChanges();
  // Before the send step: true when the page is saved, without unsaved
  // changes, and its HTML file was written.
  bool SaveDocument();

  // The view step's HTML text into the page's HTML file, reporting a
  // failure (true when the page has no document name yet).
  bool writePageHTML();

  // The pop-up menu's commands, on the selected node.
  void DeleteSelected();
  void RenameSelected();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  enum class Kind { Document, Template };
  struct Renaming {
    QString file;     // the node's own file
    QString oldName;  // its text before the edit
  };

  QTreeWidget *tree() const;
  // The selected file node, or null (none, or a root).
  QTreeWidgetItem *selectedFileNode() const;
  void ShowPreview(const QString &fileName);
  void nodeClicked(QTreeWidgetItem *node);
  void TreeView1DblClick(QTreeWidgetItem *node);
  void TreeView1MouseUp(const QPoint &pos);
  void updatePopupCommands();
  void renameEditorClosed();
  void TreeView1Edited(const Renaming &renaming, const QString &newText);

  // Asks for the file to save into, until the name is one a page may have
  // or the user cancels.
  std::optional<QString> askSaveFile(Kind kind, const QString &initialName);
  // SaveBuilder, reporting a file that could not be written.
  bool saveTo(const QString &fileName);
  // Save As; `htmlWritten` tells whether the page's HTML file followed.
  bool saveAsDocument(bool &htmlWritten);
  void showSaveInfo();
  void selectNoStyle();

  TfrmMain &m_window;
  TStepHandlers &m_handlers;
  std::optional<Renaming> m_renaming;
  QPoint m_whatsThisPoint;
};

}  // namespace vx
