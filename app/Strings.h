#pragma once

#include <QString>

namespace vx {

// The program's numbered string table; a missing entry gives empty text.
QString LoadStr(int id);
bool HasStr(int id);

}  // namespace vx
