/*
 * Answers two questions about the larger editor through the DesktopLink it is given, keeping no
 * state: whether its main window is open, and which folder it runs from.
 */
#include "window/PluginLink.h"

#include <QDir>
#include <QFileInfo>

namespace vx {

namespace {
// What the desktop hands over is cut to the length the editor's own
// programs ever wrote, then trimmed.
QString clipped(const QString &text) { return text.left(254).trimmed(); }
}  // namespace

bool LargerEditorRunning(DesktopLink &link) {
  const QList<TopLevelWindow> windows = link.topLevelWindows();
  for (const TopLevelWindow &w : windows) {
    const QString cls = clipped(w.className);
    const QString title = clipped(w.title);
    const bool titled = title.left(19) == QLatin1String("Vornix Professional") ||
                        title.left(7) == QLatin1String("Vornix4");
    if (titled && cls.contains(QLatin1String("TfrmMain"))) return true;
  }
  return false;
}

std::optional<QString> EditorFolder(DesktopLink &link) {
  const std::optional<QString> answer = link.editorAppPath();
  // A relative answer has to be refused here, since QFileInfo would resolve it against the current
  // working directory.
  if (!answer || answer->isEmpty() || !QDir::isAbsolutePath(*answer)) return std::nullopt;
  const QFileInfo folder(*answer);
  if (!folder.isDir()) return std::nullopt;
  const QString canonical = folder.canonicalFilePath();
  // canonicalFilePath gives an empty string if the folder has gone since the isDir test.
  if (canonical.isEmpty()) return std::nullopt;
  return canonical;
}

}  // namespace vx
