#pragma once

// The questions a connection may put to the user, asked in the program's
// own dialogs: a server certificate or a server key nobody vouches for, the
// passphrase of a protected key file, and the password an entry does not
// keep. Each dialog opens without waiting (modal to its window) and its
// answer goes to the run's slot when it closes.

#include "publish/UploadRun.h"

#include <functional>
#include <optional>

class QWidget;

namespace vx {

class TfrmPassword;

// The answer to a password question: nullopt when the user declined.
using PasswordAnswer = std::function<void(const std::optional<QString> &password)>;

// `askPassword` asks for the login's password and gives the answer.
void AskConnectQuestions(TUploadRun &run, QWidget *parent, std::function<void(PasswordAnswer)> askPassword);

// Opens `prompt` (made by the caller, shown modal to its window) without
// waiting; `answered` gets it once it closes, nullptr when it was
// cancelled. It goes afterwards.
void OpenPrompt(TfrmPassword *prompt, std::function<void(TfrmPassword *)> answered);

}  // namespace vx
