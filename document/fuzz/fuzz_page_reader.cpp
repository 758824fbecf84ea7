// The page reader takes any bytes: it must never crash, read outside the
// input or allocate beyond it, and what it keeps must write and read back
// unchanged.
#include "document/WebPage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  vx::TWebPage page;
  page.ReadFrom(bytes);
  const QByteArray again = page.Serialize();
  vx::TWebPage back;
  if (back.ReadFrom(again) != vx::TPageReadResult::Ok || back.Serialize() != again) std::abort();
  return 0;
}
