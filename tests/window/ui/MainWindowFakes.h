/*
 * Overrides the window's three outside interfaces so that a test can steer each answer and read
 * back what was asked. A test sets public fields first, lets the window run, then compares the
 * string lists. Handler calls and help requests are logged as text, while the desktop fake only
 * returns preset values. Order matters in the handler log, which a test clears between phases.
 */
#pragma once

// Stand-ins for what the main window hands over to other code: the step
// panels' behaviour, the help engine and the desktop link. Each records what
// it was asked.

#include "desktop/DesktopLink.h"
#include "desktop/HelpEngine.h"
#include "window/MainWindow.h"
#include "window/StepHandlers.h"

#include <QPoint>
#include <QStringList>

#include <functional>

namespace mwtest {

class FakeHandlers : public vx::TStepHandlers {
 public:
  QStringList calls;  // every hand-over, in order, with its arguments
  bool offersCommands = true;  // what offers() answers for every command
  // SaveDocument's answer; false makes the window refuse the change to the send step.
  bool saveDocument = true;
  bool saveAsSaves = true;  // what FileSaveAs answers
  // When true, going from the view step back to the build step first asks the user.
  bool htmlEdited = false;
  // May throw, to play an editor that cannot be reached.
  std::function<void()> onExport;  // what ExportToEditor does
  std::function<void(const QString &, bool)> onDoTemplate;
  std::function<void(int)> onHighLight;

  vx::TfrmMain *frm() const { return window(); }

  bool offers(Command) const override { return offersCommands; }

  void GetTemplates() override { calls << QStringLiteral("GetTemplates"); }
  bool DoTemplate(const QString &fileName, bool isDocument) override {
    // The flag is written as a digit: home.vxt with false gives "DoTemplate home.vxt 0".
    calls << QStringLiteral("DoTemplate %1 %2").arg(fileName).arg(isDocument);
    // Logged before the hook runs, so the entry remains even if the hook throws. An empty
    // std::function would throw when called, hence the test.
    if (onDoTemplate) onDoTemplate(fileName, isDocument);
    return true;
  }
  bool SaveDocument() override {
    calls << QStringLiteral("SaveDocument");
    return saveDocument;
  }
  bool FileSaveAs() override {
    calls << QStringLiteral("FileSaveAs");
    return saveAsSaves;
  }
  void FileNew() override { calls << QStringLiteral("FileNew"); }
  void ExportToEditor() override {
    calls << QStringLiteral("ExportToEditor");
    if (onExport) onExport();
  }
  void HighLightBlock(int slot) override {
    calls << QStringLiteral("HighLightBlock %1").arg(slot);
    if (onHighLight) onHighLight(slot);
    // The base behaviour still runs, after the hook, so the hook sees the state before it.
    vx::TStepHandlers::HighLightBlock(slot);
  }
  void ShowRover() override { calls << QStringLiteral("ShowRover"); }
  void SetHTMLView() override { calls << QStringLiteral("SetHTMLView"); }
  void LoadPreviewFromHTML() override { calls << QStringLiteral("LoadPreviewFromHTML"); }
  bool HTMLEdited() const override { return htmlEdited; }
  void LoadServerList() override { calls << QStringLiteral("LoadServerList"); }
  void ShowServers() override { calls << QStringLiteral("ShowServers"); }
  void GatherResources() override { calls << QStringLiteral("GatherResources"); }
  void UpdateFileList() override { calls << QStringLiteral("UpdateFileList"); }
};

class FakeHelp : public vx::HelpEngine {
 public:
  QStringList shown;
  void showTopic(int helpContext) override { shown << QStringLiteral("topic %1").arg(helpContext); }
  void showContents() override { shown << QStringLiteral("contents"); }
  // The position is dropped; the "popup" prefix tells this from a topic window with the same
  // number.
  void showPopup(int helpContext, const QPoint &) override { shown << QStringLiteral("popup %1").arg(helpContext); }
};

class FakeDesktop : public vx::DesktopLink {
 public:
  QList<vx::TopLevelWindow> windows;
  // Empty until a test sets a folder.
  std::optional<QString> appPath;
  QList<vx::TopLevelWindow> topLevelWindows() override { return windows; }
  std::optional<QString> editorAppPath() override { return appPath; }
};

}  // namespace mwtest
