#pragma once

// The questions a connection may put to the user, asked in the program's
// own dialogs: a server certificate or a server key nobody vouches for, the
// passphrase of a protected key file, and the password an entry does not
// keep; and what it must tell the user before going on.

#include "publish/UploadRun.h"

#include <functional>
#include <optional>

class QWidget;

namespace vx {

// `password` asks for the login's password (nullopt: the user declined).
void AskConnectQuestions(TUploadRun &run, QWidget *parent, const tWWWServerType &entry,
                         std::function<std::optional<QString>()> password);
void ForgetConnectQuestions(TUploadRun &run);

}  // namespace vx
