#include "app/ui/Browse.h"

#include "app/Browse.h"
#include "app/Helpers.h"
#include "app/Strings.h"
#include "desktop/Browser.h"
#include "desktop/MessageBox.h"

namespace vx {

bool ExecFile(const QString &fileName) {
  if (OpenWithBrowser(fileName)) return true;
  ShowMessage(LoadStr(5079));
  return false;
}

bool OpenInBrowser(const QString &address) {
  // Without a fresh redirect page an old one would send the browser to the
  // previous address: report it instead.
  if (!WriteRedirectPage(address)) {
    ShowMessage(LoadStr(5079));
    return false;
  }
  return ExecFile(PreviewRedirectFileName());
}

}  // namespace vx
