#pragma once

// Plug-in mode's fourth step: instead of going to a web server, the page
// goes into the larger editor's HTML folder, with its pictures, sounds,
// logo button and background copied into that editor's folders.

#include <stdexcept>

namespace vx {

class DesktopLink;
class TfrmMain;
class TStepHandlers;

// The editor could not be reached, or the page could not be written into
// its folder. The window answers with its "unable to communicate" message
// and closes.
class EEditorExportFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Saves the page first (the handlers' SaveDocument; a page that is not
// saved is not exported), asks before replacing the editor's HTML file of
// the same name, writes it and the copies, says where they went, and
// returns to the choose step. Throws EEditorExportFailed.
void ExportPageToEditor(TfrmMain &window, TStepHandlers &handlers, DesktopLink &link);

}  // namespace vx
