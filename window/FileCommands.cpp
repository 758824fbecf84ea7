#include "window/FileCommands.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/FileChoosers.h"
#include "app/ui/SaveInfo.h"
#include "desktop/HelpEngine.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/WebPage.h"
#include "platform/FileLookup.h"
#include "platform/SafeFile.h"
#include "window/ChooseStep.h"
#include "window/MainWindow.h"
#include "window/PageUndo.h"
#include "window/StepHandlers.h"

#include <QCoreApplication>
#include <QAbstractItemDelegate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include <cerrno>
#include <cstdio>

namespace vx {

namespace {

// Where each kind of page lives, how its files end, and how the save
// dialog offers it.
struct KindInfo {
  const char *folder;
  const char *suffix;
  const char *filter;
  const char *root;
  int image;
};
// The filter and the tree's node are shown, so in the user's language.
const KindInfo kDocumentInfo = {"Save", "vxe", QT_TRANSLATE_NOOP("TFileCommands", "Vornix Express Files (*.vxe)|*.vxe"),
                                QT_TRANSLATE_NOOP("TFileCommands", "Web Pages"), TChooseStep::imgDocument};
const KindInfo kTemplateInfo = {"Template", "vxt",
                                QT_TRANSLATE_NOOP("TFileCommands", "Vornix Express Template (*.vxt)|*.vxt"),
                                QT_TRANSLATE_NOOP("TFileCommands", "Templates"), TChooseStep::imgTemplate};

// The tree's node remembers the file it was listed from.
constexpr int kFileRole = Qt::UserRole;

// The folder as it is on disk (its name in any letter case), else its
// canonical spelling below the program's folder.
QString pageFolder(const KindInfo &kind) {
  const QString canonical = AppFolder() + QLatin1Char('/') + QLatin1String(kind.folder);
  const QString found = FindFileNoCase(canonical);
  return found.isEmpty() ? canonical : found;
}

// The page files of one folder, by name, ignoring letter case.
QFileInfoList pageFiles(const KindInfo &kind) {
  QDir dir(pageFolder(kind));
  dir.setNameFilters({QStringLiteral("*.") + QLatin1String(kind.suffix)});
  dir.setFilter(QDir::Files | QDir::Readable | QDir::Hidden);
  dir.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  return dir.entryInfoList();
}

// The file's name without its folder and its last extension, as the tree
// shows it.
QString pageName(const QString &fileName) {
  const QString name = QFileInfo(fileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? name.left(dot) : name;
}

QString thumbnailOf(const QString &fileName) { return fileName + QStringLiteral(".bmp"); }

// Whether `fileName` lies directly in `folder` (no link or ".." leads
// elsewhere by its name).
bool directlyIn(const QString &fileName, const QString &folder) {
  const QFileInfo file(fileName);
  return !file.fileName().contains(QLatin1Char('/')) &&
         QFileInfo(file.absolutePath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath();
}

bool saveInfoSwitchedOff() {
  return ReadSettingText(QStringLiteral("General"), QStringLiteral("SaveInfo")) == QStringLiteral("No");
}

}  // namespace

bool IsValidPageName(const QString &name) {
  if (name.trimmed().isEmpty()) return false;
  static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
  for (const QChar c : name) {
    if (forbidden.contains(c) || c.category() == QChar::Other_Control) return false;
  }
  return true;
}

QString PageFileOfName(const QString &name, bool *isDocument) {
  if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
  for (const KindInfo *kind : {&kTemplateInfo, &kDocumentInfo}) {
    const QString file = FindFileNoCase(AppFolder() + QLatin1Char('/') + QLatin1String(kind->folder) +
                                        QLatin1Char('/') + name + QLatin1Char('.') + QLatin1String(kind->suffix));
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
      if (isDocument) *isDocument = kind == &kDocumentInfo;
      return file;
    }
  }
  return {};
}

bool PageNameTaken(const QString &name, const QString &ownFile) {
  const QString own = QFileInfo(ownFile).absoluteFilePath();
  for (const KindInfo *kind : {&kTemplateInfo, &kDocumentInfo}) {
    for (const QFileInfo &file : pageFiles(*kind)) {
      if (pageName(file.fileName()).compare(name, Qt::CaseInsensitive) == 0 && file.absoluteFilePath() != own)
        return true;
    }
  }
  return false;
}

TFileCommands::TFileCommands(TfrmMain &window, TStepHandlers &handlers) : m_window(window), m_handlers(handlers) {
  QTreeWidget *t = tree();
  TChooseStep &choose = *m_window.pnlChoose;
  connect(t, &QTreeWidget::currentItemChanged, this, &TFileCommands::nodeClicked);
  connect(t, &QTreeWidget::itemSelectionChanged, this, &TFileCommands::updatePopupCommands);
  connect(t, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { nodeClicked(node); });
  connect(t, &QTreeWidget::itemDoubleClicked, this, &TFileCommands::TreeView1DblClick);
  // The edit of a node's name ends here, accepted or not; what it did is
  // taken up once the view has put the editor away.
  connect(t->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &TFileCommands::renameEditorClosed);
  t->installEventFilter(this);
  t->viewport()->installEventFilter(this);

  connect(choose.Delete1, &QAction::triggered, this, &TFileCommands::DeleteSelected);
  connect(choose.Rename1, &QAction::triggered, this, &TFileCommands::RenameSelected);
  connect(choose.WhatsThis1, &QAction::triggered, this, [this] {
    HelpEngine::instance().showPopup(tree()->property("tag").toInt(), m_whatsThisPoint);
  });
  updatePopupCommands();
}

TFileCommands::~TFileCommands() = default;

QTreeWidget *TFileCommands::tree() const { return m_window.pnlChoose->tree(); }

QTreeWidgetItem *TFileCommands::selectedFileNode() const {
  QTreeWidgetItem *node = tree()->currentItem();
  return node && node->isSelected() && node->parent() ? node : nullptr;
}

// ------------------------------------------------------------------ tree

void TFileCommands::GetTemplates(const QString &select) {
  QTreeWidget *t = tree();
  const bool firstFill = t->topLevelItemCount() == 0;
  bool expanded[2] = {true, true};
  for (int i = 0; i < 2 && !firstFill; ++i)
    expanded[i] = i < t->topLevelItemCount() && t->topLevelItem(i)->isExpanded();

  const QSignalBlocker quiet(t);
  t->clear();
  TChooseStep &choose = *m_window.pnlChoose;
  QTreeWidgetItem *selected = nullptr;
  const QString wanted = select.isEmpty() ? QString() : QFileInfo(select).absoluteFilePath();
  int i = 0;
  for (const KindInfo *kind : {&kTemplateInfo, &kDocumentInfo}) {
    auto *root = new QTreeWidgetItem(t, {QCoreApplication::translate("TFileCommands", kind->root)});
    root->setIcon(0, choose.treeImage(kind->image));
    for (const QFileInfo &file : pageFiles(*kind)) {
      auto *node = new QTreeWidgetItem(root, {pageName(file.fileName())});
      node->setIcon(0, choose.treeImage(kind->image));
      node->setData(0, kFileRole, file.absoluteFilePath());
      if (!wanted.isEmpty() && file.absoluteFilePath() == wanted) selected = node;
    }
    root->setExpanded(expanded[i++]);
  }
  if (selected) {
    t->setCurrentItem(selected);
    t->scrollToItem(selected);
  } else {
    t->setCurrentItem(nullptr);
    t->scrollToTop();
  }
  updatePopupCommands();
}

void TFileCommands::ShowPreview(const QString &fileName) { m_window.page.ReadThumbnailFor(fileName); }

void TFileCommands::nodeClicked(QTreeWidgetItem *node) {
  if (!node || !node->parent()) return;
  // A node whose files have gone does nothing.
  const QString file = PageFileOfName(node->text(0));
  if (!file.isEmpty()) ShowPreview(file);
}

void TFileCommands::TreeView1DblClick(QTreeWidgetItem *node) {
  // A root only opens or closes, which the tree does itself.
  if (!node || !node->parent() || m_window.Loading) return;
  // A template found for a saved page's node opens as what it is, so a
  // later Save never writes into it.
  bool isDocument = false;
  const QString file = PageFileOfName(node->text(0), &isDocument);
  if (file.isEmpty()) return;
  DoTemplate(file, isDocument);
}

void TFileCommands::updatePopupCommands() {
  // The roots are no files: there is nothing to delete or rename.
  const bool onFile = selectedFileNode() != nullptr;
  m_window.pnlChoose->Delete1->setEnabled(onFile);
  m_window.pnlChoose->Rename1->setEnabled(onFile);
}

void TFileCommands::TreeView1MouseUp(const QPoint &pos) {
  QTreeWidget *t = tree();
  const QPoint inTree = t->viewport()->mapTo(t, pos);
  if (!t->currentItem() || !t->currentItem()->isSelected()) {
    m_window.ShowWhatsThis(t, inTree.x(), inTree.y());
    return;
  }
  updatePopupCommands();
  m_whatsThisPoint = t->mapToGlobal(inTree);
  m_window.pnlChoose->popFiles.popup(m_whatsThisPoint);
}

bool TFileCommands::eventFilter(QObject *watched, QEvent *event) {
  QTreeWidget *t = tree();
  if (watched == t->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::RightButton) {
      TreeView1MouseUp(mouse->position().toPoint());
      return true;
    }
  }
  if (watched == t && event->type() == QEvent::KeyPress && !m_window.renameWaiting) {
    // The keys a file list answers on the desktop: Enter opens, F2 renames,
    // Delete deletes.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selectedFileNode()) {
      TreeView1DblClick(selectedFileNode());
      return true;
    }
    if (key == Qt::Key_F2 && selectedFileNode()) {
      RenameSelected();
      return true;
    }
    if (key == Qt::Key_Delete && selectedFileNode()) {
      DeleteSelected();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// ------------------------------------------------------- delete and rename

void TFileCommands::DeleteSelected() {
  QTreeWidgetItem *node = selectedFileNode();
  if (!node) return;
  // The node's own file: a saved page is never taken for the template that
  // shares its name.
  const QString file = node->data(0, kFileRole).toString();
  const QString question = LoadStr(5080) + QStringLiteral(" \"") + node->text(0) + QStringLiteral("\"?");
  if (MessageDlg(question, MsgType::Warning, mbYesNo) != mrYes) return;
  const bool isTemplate = node->parent() == tree()->topLevelItem(0);
  if (directlyIn(file, pageFolder(isTemplate ? kTemplateInfo : kDocumentInfo))) {
    // A failure shows in the tree, which lists what is on disk.
    QFile::remove(file);
    QFile::remove(thumbnailOf(file));
  }
  TWebPage &page = m_window.page;
  if (!page.DocumentName.isEmpty() && !QFileInfo::exists(page.DocumentName) &&
      QFileInfo(page.DocumentName).absoluteFilePath() == QFileInfo(file).absoluteFilePath()) {
    // The open page was that file: it is now the only copy, untitled, and
    // closing asks to save it.
    page.DocumentName.clear();
    // No undo brings the file back: the page stays modified until saved.
    m_window.undo->changedOutside();
    if (page.Observer) page.Observer->DocumentNameChanged(LoadStr(33));
  }
  m_window.pnlChoose->ShowPlaceholder();
  GetTemplates();
}

void TFileCommands::RenameSelected() {
  QTreeWidgetItem *node = selectedFileNode();
  if (!node || m_window.renameWaiting) return;
  m_renaming = Renaming{node->data(0, kFileRole).toString(), node->text(0)};
  m_window.renameWaiting = true;
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  tree()->editItem(node, 0);
}

void TFileCommands::renameEditorClosed() {
  if (!m_window.renameWaiting || !m_renaming) return;
  m_window.renameWaiting = false;
  const Renaming renaming = *m_renaming;
  m_renaming.reset();
  // The text as the edit left it (committed, or given back by Esc).
  QString newText = renaming.oldName;
  QTreeWidget *t = tree();
  for (QTreeWidgetItemIterator it(t); *it; ++it) {
    if ((*it)->data(0, kFileRole).toString() == renaming.file) {
      (*it)->setFlags((*it)->flags() & ~Qt::ItemIsEditable);
      newText = (*it)->text(0);
      break;
    }
  }
  // Refilling the tree deletes the node: not while the view is still
  // closing its editor.
  QMetaObject::invokeMethod(
      this, [this, renaming, newText] { TreeView1Edited(renaming, newText); }, Qt::QueuedConnection);
}

void TFileCommands::TreeView1Edited(const Renaming &renaming, const QString &newText) {
  const QString name = newText.trimmed();
  const auto giveBack = [&] {
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
      if ((*it)->data(0, kFileRole).toString() == renaming.file) (*it)->setText(0, renaming.oldName);
  };
  if (name.isEmpty() || name == renaming.oldName) return giveBack();
  if (!IsValidPageName(name)) {
    MessageDlg(LoadStr(5082), MsgType::Warning, mbOK);
    return giveBack();
  }
  // Renaming onto a name in use would replace that page, or hide it behind
  // this one in the tree.
  if (PageNameTaken(name, renaming.file)) {
    MessageDlg(LoadStr(110).arg(name), MsgType::Warning, mbOK);
    return giveBack();
  }

  const QFileInfo old(renaming.file);
  const QString renamed = old.absolutePath() + QLatin1Char('/') + name + QLatin1Char('.') + old.suffix();
  // QFile::rename never replaces an existing file. A failure shows in the
  // tree, which lists what is on disk.
  if (QFile::rename(renaming.file, renamed)) {
    // A thumbnail left behind under the new name belongs to no page: the
    // page's own replaces it.
    if (QFileInfo::exists(thumbnailOf(renaming.file)))
      std::rename(QFile::encodeName(thumbnailOf(renaming.file)).constData(),
                  QFile::encodeName(thumbnailOf(renamed)).constData());
    TWebPage &page = m_window.page;
    if (QFileInfo(page.DocumentName).absoluteFilePath() == old.absoluteFilePath() && !page.DocumentName.isEmpty()) {
      // The open page follows its file, so Save keeps writing to it.
      page.DocumentName = renamed;
      if (page.Observer) page.Observer->DocumentNameChanged(QFileInfo(renamed).fileName());
    }
  }
  GetTemplates(renamed);
}

// ------------------------------------------------------------- loading

void TFileCommands::selectNoStyle() {
  TWebPage &page = m_window.page;
  page.StyleIndex = 0;
  if (page.Observer) page.Observer->StyleSelected(0);
}

bool TFileCommands::DoTemplate(const QString &fileName, bool isDocument) {
  const QScopedValueRollback loading(m_window.Loading, true);
  const int answer = m_window.AskForSave();
  if (answer == mrCancel) return false;
  // Yes and then no save (the chooser cancelled, the write failed) keeps
  // the page the user wanted to keep.
  if (answer == mrYes && !FileSaveAs()) return false;
  // The file's own style, when the list has it, replaces this.
  selectNoStyle();
  m_window.LoadPage(fileName, isDocument);
  // Loading stays set, so the step change does not load the tree's node
  // over the page.
  if (!m_window.TreeLoading) m_window.ShowRedPill(stepBuild);
  return true;
}

void TFileCommands::FileNew() {
  const QScopedValueRollback loading(m_window.Loading, true);
  TWebPage &page = m_window.page;
  // The old name goes before anything else changes, so nothing that reacts
  // below can write to the old page's files.
  page.DocumentName.clear();
  page.ClearPage();
  page.Logo = true;
  page.Modified = false;
  if (page.Observer) {
    page.Observer->LogoChanged(true);
    page.Observer->DocumentNameChanged(LoadStr(33));
  }
  selectNoStyle();
  m_window.ShowRedPill(stepBuild);
}

void TFileCommands::FileOpen() {
  TfrmOpenDlg dlg;
  if (dlg.ShowModal(&m_window) != mrOk) return;
  DoTemplate(dlg.FileName, dlg.FilterIndex == TfrmOpenDlg::kDocumentFilter);
}

// -------------------------------------------------------------- saving

void TFileCommands::showSaveInfo() {
  if (saveInfoSwitchedOff()) return;
  TfrmSaveInfo info(&m_window);
  info.ShowModal();
}

std::optional<QString> TFileCommands::askSaveFile(Kind which, const QString &initialName) {
  const KindInfo &kind = which == Kind::Template ? kTemplateInfo : kDocumentInfo;
  const QString suffix = QString::fromLatin1(kind.suffix);
  FileChoice choice;
  choice.folder = pageFolder(kind);
  QDir().mkpath(choice.folder);
  choice.filter = QtFileFilter(QCoreApplication::translate("TFileCommands", kind.filter));
  choice.defaultSuffix = suffix;
  choice.fileName = initialName;
  for (;;) {
    const std::optional<QString> chosen = ChooseSaveFile(choice, &m_window);
    if (!chosen) return std::nullopt;
    QString file = *chosen;
    // The tree lists only files of the kind's own extension.
    if (QFileInfo(file).suffix().compare(suffix, Qt::CaseInsensitive) != 0) file += QLatin1Char('.') + suffix;
    const QString name = pageName(file);
    if (!IsValidPageName(name)) {
      MessageDlg(LoadStr(5082), MsgType::Warning, mbOK);
    } else if (PageNameTaken(name, file)) {
      MessageDlg(LoadStr(110).arg(name), MsgType::Warning, mbOK);
    } else {
      return file;
    }
    choice.folder = QFileInfo(file).absolutePath();
    choice.fileName.clear();
  }
}

bool TFileCommands::saveTo(const QString &fileName) {
  errno = 0;
  if (m_window.page.SaveBuilder(fileName)) return true;
  const int error = errno;
  MessageDlg(LoadStr(111).arg(QFileInfo(fileName).fileName(), errnoText(error)), MsgType::Error, mbOK);
  return false;
}

bool TFileCommands::writePageHTML() {
  const QString file = PageHTMLFileName(m_window.page);
  if (file.isEmpty()) return true;
  errno = 0;
  if (m_window.SaveFromHTML(file)) return true;
  const int error = errno;
  // Hand edits of the HTML live in this file alone.
  MessageDlg(LoadStr(112).arg(QDir::toNativeSeparators(file), errnoText(error)), MsgType::Error, mbOK);
  return false;
}

void TFileCommands::FileSave() {
  TWebPage &page = m_window.page;
  if (!page.DocumentName.isEmpty() && QFileInfo(page.DocumentName).isFile()) {
    saveTo(page.DocumentName);
  } else {
    showSaveInfo();
    if (const std::optional<QString> file = askSaveFile(Kind::Document, QString())) saveTo(*file);
  }
  GetTemplates();
}

bool TFileCommands::FileSaveAs() {
  bool htmlWritten = false;
  return saveAsDocument(htmlWritten);
}

bool TFileCommands::saveAsDocument(bool &htmlWritten) {
  showSaveInfo();
  const QString current = m_window.page.DocumentName;
  const QString initial = current.isEmpty() ? QString() : pageName(current) + QStringLiteral(".vxe");
  const std::optional<QString> file = askSaveFile(Kind::Document, initial);
  if (!file || !saveTo(*file)) return false;
  // The page is saved even when its HTML file is not (which is reported).
  htmlWritten = writePageHTML();
  m_handlers.GatherResources();
  m_handlers.UpdateFileList();
  return true;
}

void TFileCommands::MakeTemplate() {
  if (const std::optional<QString> file = askSaveFile(Kind::Template, QString())) saveTo(*file);
  GetTemplates();
}

bool TFileCommands::SaveChanges() {
  const QString current = m_window.page.DocumentName;
  const QString initial = current.isEmpty() ? QString() : pageName(current) + QStringLiteral(".vxe");
  const std::optional<QString> file = askSaveFile(Kind::Document, initial);
  return file && saveTo(*file);
}

bool TFileCommands::SaveDocument() {
  TWebPage &page = m_window.page;
  if (page.DocumentName.isEmpty()) {
    MessageDlg(LoadStr(100), MsgType::Warning, mbOK);
    bool htmlWritten = false;
    return saveAsDocument(htmlWritten) && htmlWritten;
  }
  if (page.Modified) {
    if (MessageDlg(LoadStr(101), MsgType::Warning, mbOKCancel) != mrOk) return false;
    if (!SaveChanges()) return false;
  }
  return writePageHTML();
}

}  // namespace vx
