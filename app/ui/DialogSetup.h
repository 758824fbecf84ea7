#pragma once

namespace vx {

// Hands the platform's dialogs what only the program knows: the button
// captions of its string table, the folder of its help topics
// (AppFolder/Help) and where the help window keeps its size (the setting
// Help\Width and Help\Height). Called once at start-up, after the settings
// store is there.
void SetUpDialogsAndHelp();

}  // namespace vx
