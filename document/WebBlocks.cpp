#include "document/WebBlocks.h"

#include "app/Strings.h"

namespace vx {

namespace {

QByteArray tableText(int id, const char *fallback) {
  const QString s = LoadStr(id);
  return s.isEmpty() ? QByteArray(fallback) : s.toUtf8();
}

TBlockRecord defaultRecord(TBlockKind kind) {
  switch (kind) {
    case bkPara: return TBlockPara{};
    case bkLink: return TBlockLink{};
    case bkImage: return TBlockImage{};
    case bkHeading: return TBlockHeading{};
    case bkEmail: return TBlockEmail{};
    case bkLine: return TBlockLine{};
    case bkSound: return TBlockSound{};
  }
  return TBlockPara{};
}

}  // namespace

QByteArray DefaultHeadingSize() {
  static const QByteArray s = tableText(23, "1 (Largest)");
  return s;
}

QByteArray DefaultLineThickness() {
  static const QByteArray s = tableText(17, "6 (Thickest)");
  return s;
}

TWebChunk::TWebChunk(TBlockKind kind) : Kind(kind), Record(defaultRecord(kind)) {}

std::unique_ptr<TWebChunk> CreateBlock(TBlockKind kind) {
  if (!IsBlockKind(kind)) return nullptr;
  return std::make_unique<TWebChunk>(kind);
}

}  // namespace vx
