#include "window/EditorExport.h"

#include "app/Helpers.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "platform/FileLookup.h"
#include "platform/SafeFile.h"
#include "window/Cursors.h"
#include "window/MainWindow.h"
#include "window/PluginLink.h"
#include "window/StepHandlers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {

// The editor's own folder of that name, in whatever case it spelled it.
QString editorFolder(const QString &root, const QString &name) {
  const QString found = FindFileNoCase(root + QLatin1Char('/') + name);
  return found.isEmpty() ? root + QLatin1Char('/') + name : found;
}

}  // namespace

void ExportPageToEditor(TfrmMain &window, TStepHandlers &handlers, DesktopLink &link) {
  if (!handlers.SaveDocument()) return;
  // Asked again now: the editor may have ended since the start-up.
  const std::optional<QString> editor = EditorFolder(link);
  if (!editor) throw EEditorExportFailed("the larger editor gives no folder");
  // The page's name alone, so the file lands in the HTML folder itself.
  const QString name = StripExtension(QFileInfo(window.page.DocumentName).fileName());
  if (name.isEmpty()) throw EEditorExportFailed("the page has no name");
  const QString html = editorFolder(*editor, QStringLiteral("HTMLFiles"));
  const QString target = html + QLatin1Char('/') + name + QStringLiteral(".html");

  const bool replace = !QFileInfo::exists(target) ||
                       MessageDlg(QCoreApplication::translate("EditorExport",
                                                              "The HTML file %1 already exists. Do you wish to overwrite it?")
                                      .arg(target),
                                  MsgType::Confirmation, mbYesNo) == mrYes;
  if (replace) {
    if (!QDir().mkpath(html)) throw EEditorExportFailed("the editor's HTML folder cannot be made");
    const QByteArray text = BuildPageHTML(window.page, *editor);
    // Written beside the old file and renamed over it, so a failed write
    // leaves the editor's file as it was.
    if (!WriteFileAtomically(target, text)) throw EEditorExportFailed("the page cannot be written");
    QString info = QCoreApplication::translate("EditorExport",
                                               "The HTML file %1 has been created and can now be opened within Vornix "
                                               "Professional.\r\nAny related images have been copied to the %2 "
                                               "directory.")
                       .arg(target, editorFolder(html, QStringLiteral("Graphics")));
    // Only a style with a background picture has one to report.
    if (const TStyleChunk *style = window.page.SelectedStyle(); style && !style->Background.isEmpty())
      info += QStringLiteral("\r\n") + QCoreApplication::translate("EditorExport",
                                                                   "The backround image %1 has been copied to the %2 "
                                                                   "directory.")
                                             .arg(QString::fromUtf8(style->Background),
                                                  editorFolder(html, QStringLiteral("backgrnd")));
    MessageDlg(info, MsgType::Information, mbOK);
  }
  const WaitCursor hourglass;
  window.ShowRedPill(stepChoose);
}

}  // namespace vx
