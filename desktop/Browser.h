#pragma once

#include <QString>

#include <functional>

namespace vx {

// Opens a local file or a web address with the user's browser (by file
// association), without waiting. False when nothing could be started.
bool OpenWithBrowser(const QString &fileOrUrl);

// For tests: every call goes to `hook` instead; an empty function restores
// the real browser.
void SetBrowserHook(std::function<bool(const QString &)> hook);

}  // namespace vx
