#pragma once

#include <QString>

namespace vx {

// Opens a local file with the user's browser without waiting. When nothing
// could be started the user is told (a plain box) and the result is false.
bool ExecFile(const QString &fileName);

// Sends the user's browser to a web address: writes the redirect page and
// opens it. Tells the user and returns false when that fails.
bool OpenInBrowser(const QString &address);

}  // namespace vx
