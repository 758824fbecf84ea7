/*
 * Passes the button captions, the help folder and a pair of load and save callbacks to the desktop
 * layer, so the help window's size can be kept in the program's settings.
 */
#include "app/ui/DialogSetup.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "desktop/HelpWindow.h"
#include "desktop/MessageBox.h"

namespace vx {

namespace {

int storedNumber(const QString &name) {
  bool ok = false;
  // A missing, empty or non-numeric value fails toInt and gives -1, which the size check below
  // rejects.
  const int n = ReadSettingText(QStringLiteral("Help"), name).value_or(QString()).toInt(&ok);
  return ok ? n : -1;
}

}  // namespace

void SetUpDialogsAndHelp() {
  SetButtonText(mbOK, LoadStr(6));
  SetButtonText(mbCancel, LoadStr(7));
  SetButtonText(mbYes, LoadStr(4));
  SetButtonText(mbNo, LoadStr(5));
  SetButtonText(mbHelp, LoadStr(8));
  SetHelpFolder(JoinPath(AppFolder(), QStringLiteral("Help")));
  SetHelpSizeStore({[] {
                      const int w = storedNumber(QStringLiteral("Width"));
                      const int h = storedNumber(QStringLiteral("Height"));
                      // Both numbers must be positive: a stored 640 by 0 gives an invalid QSize(),
                      // not half a size.
                      return w > 0 && h > 0 ? QSize(w, h) : QSize();
                    },
                    [](const QSize &size) {
                      WriteSetting(QStringLiteral("Help"), QStringLiteral("Width"), QString::number(size.width()));
                      WriteSetting(QStringLiteral("Help"), QStringLiteral("Height"), QString::number(size.height()));
                    }});
}

}  // namespace vx
