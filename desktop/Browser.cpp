#include "desktop/Browser.h"

#include <QDesktopServices>
#include <QUrl>

namespace vx {

namespace {

std::function<bool(const QString &)> &browserHook() {
  static std::function<bool(const QString &)> hook;
  return hook;
}

}  // namespace

bool OpenWithBrowser(const QString &fileOrUrl) {
  if (browserHook()) return browserHook()(fileOrUrl);
  const QString trimmed = fileOrUrl.trimmed();
  if (trimmed.isEmpty()) return false;
  // A path of ours is a local file; anything else is an address as a person
  // would type it ("www.example.com" is a web address).
  const QUrl url = trimmed.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(trimmed) : QUrl::fromUserInput(trimmed);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

void SetBrowserHook(std::function<bool(const QString &)> hook) { browserHook() = std::move(hook); }

}  // namespace vx
