/*
 * Passes the window's requests on to the code of each step. The base versions defined here work on
 * the window directly and do nothing until one is attached. The program's handlers build the file,
 * send and view workers in attach and then forward calls to them; these forwarders use their
 * pointers unchecked, so attach has to come first.
 */
#include "window/StepHandlers.h"

#include "desktop/DesktopLink.h"
#include "document/PageHTML.h"
#include "window/BuildArea.h"
#include "window/EditorExport.h"
#include "window/FileCommands.h"
#include "window/MainWindow.h"
#include "window/SendStepActions.h"
#include "window/ViewStepCommands.h"

namespace vx {

void TStepHandlers::HighLightBlock(int slot) {
  if (m_window && m_window->buildArea) m_window->buildArea->HighLightBlock(slot);
}

void TStepHandlers::ViewHTMLChanged(const QByteArray &html) {
  if (m_window) m_window->setHtmlText(html);
}

void TStepHandlers::applyLogo(bool on, const std::optional<QByteArray> &exact) {
  if (!m_window) return;
  m_window->page.Logo = on;
  m_window->LogoChanged(on);
  const QByteArray html = m_window->htmlText();
  // `exact` wins over `on`: with `on` false and `exact` given, the text becomes `exact` and
  // RemoveLogo is not run. Empty text stays empty, though the page's Logo flag has already
  // changed.
  if (!html.isEmpty()) m_window->setHtmlText(exact ? *exact : on ? InsertLogo(html) : RemoveLogo(html));
}

namespace {

// The program's own hand-overs: each goes to the code of its step.
class TProgramHandlers final : public TStepHandlers {
 public:
  void attach(TfrmMain &window) override {
    // The base keeps the window pointer, which ExportToEditor later dereferences through window().
    TStepHandlers::attach(window);
    m_files = std::make_unique<TFileCommands>(window, *this);
    m_send = new TSendStepActions(window);  // owned by the window
    // The callback looks up m_files when it is called, not now, and lets the view commands write
    // the page's HTML through the file commands.
    m_view = std::make_unique<TViewStepCommands>(window, *this, [this] { return m_files->writePageHTML(); });
  }

  bool offers(Command command) const override {
    switch (command) {
      case Command::New:
      case Command::Open:
      case Command::Save:
      case Command::SaveAs:
      case Command::MakeTemplate:
      case Command::ExternalPreview: return true;
    }
    // Reached only by a command not listed above, so one added to the enum stays disabled until it
    // gets a case.
    return false;
  }

  void GetTemplates() override { m_files->GetTemplates(); }
  bool DoTemplate(const QString &fileName, bool isDocument) override {
    return m_files->DoTemplate(fileName, isDocument);
  }
  bool SaveDocument() override { return m_files->SaveDocument(); }
  bool FileSaveAs() override { return m_files->FileSaveAs(); }
  void FileNew() override { m_files->FileNew(); }
  void FileOpen() override { m_files->FileOpen(); }
  void FileSave() override { m_files->FileSave(); }
  void MakeTemplate() override { m_files->MakeTemplate(); }
  void ExportToEditor() override { ExportPageToEditor(*window(), *this, DesktopLink::instance()); }

  void LoadServerList() override { m_send->LoadServerList(); }
  void ShowServers() override { m_send->ShowServers(); }
  void GatherResources() override { m_send->GatherResources(); }
  void UpdateFileList() override { m_send->UpdateFileList(); }

  void ShowRover() override { m_view->ShowRover(); }
  void SetHTMLView() override { m_view->SetHTMLView(); }
  void LoadPreviewFromHTML() override { m_view->LoadPreviewFromHTML(); }
  bool HTMLEdited() const override { return m_view->HTMLEdited(); }
  void ExternalPreview() override { m_view->ExternalPreview(); }
  void ViewHTMLChanged(const QByteArray &html) override { m_view->ViewHTMLChanged(html); }
  void EditStyles() override { m_view->EditStyles(); }
  // Replaces the base version without calling it, so the view commands must set the page's flag
  // and text themselves.
  void applyLogo(bool on, const std::optional<QByteArray> &exact) override { m_view->applyLogo(on, exact); }

 private:
  std::unique_ptr<TFileCommands> m_files;
  TSendStepActions *m_send = nullptr;
  // Declared after m_files so that it is destroyed first, since its callback uses m_files.
  std::unique_ptr<TViewStepCommands> m_view;
};

}  // namespace

std::unique_ptr<TStepHandlers> MakeStepHandlers() { return std::make_unique<TProgramHandlers>(); }

}  // namespace vx
