// The "Styles.data" reader takes any bytes: no crash, and the styles it
// keeps write and read back unchanged.
#include "document/StyleList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  vx::TStyleList list;
  list.Parse(bytes);
  vx::TStyleList back;
  if (!back.Parse(list.Serialize()) || back.Styles != list.Styles) std::abort();
  return 0;
}
