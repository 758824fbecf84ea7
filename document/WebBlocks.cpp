#include "document/WebBlocks.h"

#include "app/Strings.h"
#include "platform/Resources.h"

#include <array>

namespace vx {

namespace {

struct KindNames {
  const char *control;
  const char *picture;
};

// In kind-code order.
constexpr std::array<KindNames, kBlockKindCount> kKinds = {{
    {"imgBrPara", "PARA"},
    {"imgBrLink", "LINK"},
    {"imgBrImage", "IMAGE"},
    {"imgBrHeading", "HEADING"},
    {"imgBrEmail", "EMAIL"},
    {"imgBrLine", "LINE"},
    {"imgBrSound", "SOUND"},
}};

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

TWebChunk::TWebChunk(TBlockKind kind, const QImage &picture)
    : Kind(kind), Picture(picture), Record(defaultRecord(kind)) {}

std::optional<TBlockKind> KindFromControlName(const QString &controlName) {
  for (int k = 0; k < kBlockKindCount; ++k)
    if (controlName == QLatin1String(kKinds[k].control)) return static_cast<TBlockKind>(k);
  return std::nullopt;
}

QString ControlNameOfKind(TBlockKind kind) {
  return IsBlockKind(kind) ? QString::fromLatin1(kKinds[kind].control) : QString();
}

QString BlockPictureName(TBlockKind kind) {
  return IsBlockKind(kind) ? QString::fromLatin1(kKinds[kind].picture) : QString();
}

QString BlockHighlightName(TBlockKind kind) {
  return IsBlockKind(kind) ? BlockPictureName(kind) + QStringLiteral("_H") : QString();
}

QString BlockTitleName(TBlockKind kind) {
  return IsBlockKind(kind) ? BlockPictureName(kind) + QStringLiteral("_T") : QString();
}

QImage BlockPicture(TBlockKind kind) {
  if (!IsBlockKind(kind)) return {};
  // One image per kind for the whole program: every block of a kind shares
  // its pixels, so a page of a million blocks holds seven pictures.
  static std::array<std::optional<QImage>, kBlockKindCount> cache;
  auto &slot = cache[kind];
  if (!slot) slot = Resources::bitmap(BlockPictureName(kind));
  return *slot;
}

std::unique_ptr<TWebChunk> CreateBlock(TBlockKind kind, const QImage &picture) {
  if (!IsBlockKind(kind)) return nullptr;
  return std::make_unique<TWebChunk>(kind, picture);
}

}  // namespace vx
