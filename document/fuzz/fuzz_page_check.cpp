// The check of the page on any fields and any hand edit: no crash, and
// findings that name only blocks and places that exist.
#include "document/fuzz/PageCheckInput.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!vxfuzz::CheckPageInput(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))))
    std::abort();
  return 0;
}
