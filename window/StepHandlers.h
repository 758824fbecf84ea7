#pragma once

// What the main window's start-up, step changes and menu hand over to the
// code that gives the step panels their behaviour: the choose step and the
// file commands, the build area, the view step, the send step and the
// server list. The main window calls only these; each is implemented where
// its panel's behaviour lives. The defaults do nothing (but the build
// area's, which the window itself holds), SaveDocument answers "not saved",
// so without that code the send step is never entered, and offers() answers
// no for every File menu command, so the window disables them all.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace vx {

class TfrmMain;

class TStepHandlers {
 public:
  virtual ~TStepHandlers() = default;

  // The window that calls; given before its start-up runs.
  virtual void attach(TfrmMain &window) { m_window = &window; }

  // The File menu's commands that need this code. The window enables only
  // those offered, and asks to save a changed page only when Save As is.
  enum class Command { New, Open, Save, SaveAs, MakeTemplate, ExternalPreview };
  virtual bool offers(Command command) const {
    (void)command;
    return false;
  }

  // ---- choose step and file commands ----

  // Fills the choose step's tree from the template and save folders.
  virtual void GetTemplates() {}
  // Loads a template (or, with `isDocument`, a saved page) into the page
  // through the window's LoadPage; unless the window's TreeLoading is set it
  // then goes to the build step, with the window's Loading still set so the
  // step change does not load the tree's node over it. False when the user
  // cancelled the load (asked to save first), which leaves the page as it
  // was.
  virtual bool DoTemplate(const QString &fileName, bool isDocument) {
    (void)fileName;
    (void)isDocument;
    return false;
  }
  // Before the send step: true only when the page has a document file and no
  // unsaved changes afterwards (it may ask and show the save dialog).
  virtual bool SaveDocument() { return false; }
  // The save dialog; true when a file was saved.
  virtual bool FileSaveAs() { return false; }
  // The menu commands of the File menu that belong to the file commands.
  virtual void FileNew() {}
  virtual void FileOpen() {}
  virtual void FileSave() {}
  virtual void MakeTemplate() {}
  // Plug-in mode's fourth step: hands the page to the larger editor and
  // returns to the choose step through the window's ShowRedPill(0). Raises
  // an exception when the editor cannot be reached.
  virtual void ExportToEditor() {}

  // ---- build area ----

  // Highlights the cell in `slot` and makes its block current (the
  // window's build area does it).
  virtual void HighLightBlock(int slot);

  // ---- view step ----

  // Renders the HTML text in the preview.
  virtual void ShowRover() {}
  // Makes the "Web" tab active with the viewer on it.
  virtual void SetHTMLView() {}
  // Loads the preview from the HTML text box as it stands.
  virtual void LoadPreviewFromHTML() {}
  // The user accepted hand edits of the HTML text since the last refresh.
  virtual bool HTMLEdited() const { return false; }
  // The File menu's "External Preview".
  virtual void ExternalPreview() {}
  // The page model replaced the HTML text (a style was applied); the
  // default just shows the new text.
  virtual void ViewHTMLChanged(const QByteArray &html);
  // "Edit Styles" runs the style wizard modally.
  virtual void EditStyles() {}
  // The logo box's effect: the page carries the logo or not, and the HTML
  // text, where there is one, gets it put in or taken out (or becomes
  // `exact`, when given). The default changes the page and the text only.
  virtual void applyLogo(bool on, const std::optional<QByteArray> &exact);

  // ---- send step and server list ----

  virtual void LoadServerList() {}
  // Fills the server choice and selects the remembered server.
  virtual void ShowServers() {}
  // Rebuilds the list of files the page uses.
  virtual void GatherResources() {}
  // Shows that list on the send step.
  virtual void UpdateFileList() {}

 protected:
  TfrmMain *window() const { return m_window; }

 private:
  TfrmMain *m_window = nullptr;
};

// The handlers the program runs with.
std::unique_ptr<TStepHandlers> MakeStepHandlers();

}  // namespace vx
