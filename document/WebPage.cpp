#include "document/WebPage.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "document/FieldCodec.h"
#include "document/PageHTML.h"
#include "document/PageObserver.h"
#include "document/StyleList.h"
#include "platform/FileLookup.h"
#include "platform/HtmlRenderer.h"
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace vx {

namespace {

constexpr char kHeader[] = "Vornix Express File";  // 19 bytes
constexpr char kVersion[] = "1.52";
constexpr char kTrailer[] = "End of Vornix Express File >=)";  // 30 bytes
constexpr qsizetype kHeaderSize = sizeof(kHeader) - 1;
constexpr qsizetype kVersionSize = sizeof(kVersion) - 1;
constexpr qsizetype kTrailerSize = sizeof(kTrailer) - 1;
// The filler 4 and the end marker -1 that follow the blocks.
constexpr char kEndBytes[] = "\x04\0\0\0\xFF\xFF\xFF\xFF";
constexpr QByteArrayView kEnd(kEndBytes, 8);
// The smallest stored block: a kind code and a line's two empty strings.
constexpr qsizetype kSmallestBlock = 12;

// ---- writing ----

template <typename Sink>
void putRecord(Sink &out, const TWebChunk &c) {
  switch (c.Kind) {
    case bkPara: {
      const auto &r = c.Para();
      out.str(r.Text);
      out.int32(r.Align);
      out.flag(r.Return);
      break;
    }
    case bkLink: {
      const auto &r = c.Link();
      out.str(r.PreText);
      out.str(r.URL);
      out.str(r.LinkText);
      out.str(r.PostText);
      out.int32(r.Align);
      out.flag(r.Return);
      break;
    }
    case bkImage: {
      const auto &r = c.Image();
      out.str(r.FileName);
      out.str(r.Height);
      out.str(r.Width);
      out.str(r.Description);
      out.str(r.LinkURL);
      out.int32(r.Align);
      out.flag(r.Return);
      break;
    }
    case bkHeading: {
      const auto &r = c.Heading();
      out.str(r.Size);
      out.str(r.Text);
      out.int32(r.Align);
      break;
    }
    case bkEmail: {
      // The address comes first in the file.
      const auto &r = c.Email();
      out.str(r.Address);
      out.str(r.PreText);
      out.str(r.LinkText);
      out.str(r.PostText);
      out.int32(r.Align);
      out.flag(r.Return);
      break;
    }
    case bkLine: {
      const auto &r = c.Line();
      out.str(r.Width);
      out.str(r.Thickness);
      break;
    }
    case bkSound: {
      const auto &r = c.Sound();
      out.str(r.FileName);
      out.int32(r.Align);
      out.flag(r.Return);
      break;
    }
  }
}

// ---- reading ----

// The page file's reader: the shared fields plus the alignment integer.
class Reader : public FieldReader {
 public:
  using FieldReader::FieldReader;

  // A value outside 0 to 3 means no alignment, so generation never writes an
  // empty alignment word.
  bool align(quint8 &a) {
    qint32 v = 0;
    if (!int32(v)) return false;
    a = (v >= baNone && v <= baRight) ? static_cast<quint8>(v) : static_cast<quint8>(baNone);
    return true;
  }
};

bool readRecord(Reader &in, TWebChunk &c) {
  switch (c.Kind) {
    case bkPara: {
      auto &r = c.Para();
      return in.string(r.Text) && in.align(r.Align) && in.flag(r.Return);
    }
    case bkLink: {
      auto &r = c.Link();
      return in.string(r.PreText) && in.string(r.URL) && in.string(r.LinkText) && in.string(r.PostText) &&
             in.align(r.Align) && in.flag(r.Return);
    }
    case bkImage: {
      auto &r = c.Image();
      return in.string(r.FileName) && in.string(r.Height) && in.string(r.Width) && in.string(r.Description) &&
             in.string(r.LinkURL) && in.align(r.Align) && in.flag(r.Return);
    }
    case bkHeading: {
      auto &r = c.Heading();
      return in.string(r.Size) && in.string(r.Text) && in.align(r.Align);
    }
    case bkEmail: {
      auto &r = c.Email();
      return in.string(r.Address) && in.string(r.PreText) && in.string(r.LinkText) && in.string(r.PostText) &&
             in.align(r.Align) && in.flag(r.Return);
    }
    case bkLine: {
      auto &r = c.Line();
      return in.string(r.Width) && in.string(r.Thickness);
    }
    case bkSound: {
      auto &r = c.Sound();
      return in.string(r.FileName) && in.align(r.Align) && in.flag(r.Return);
    }
  }
  return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The version text "M.nn": its first character is the major version and its
// last two the minor. Nothing when either is not a number.
std::optional<std::pair<int, int>> parseVersion(const QByteArray &v) {
  if (v.size() != kVersionSize || !isDigit(v[0]) || !isDigit(v[2]) || !isDigit(v[3])) return std::nullopt;
  return std::make_pair(v[0] - '0', (v[2] - '0') * 10 + (v[3] - '0'));
}

QString fileNamePart(const QString &path) { return QFileInfo(path).fileName(); }

}  // namespace

QString EarlyEndReason(TPageReadResult r) {
  switch (r) {
    case TPageReadResult::EndOfBlocks: return QStringLiteral("an end marker before the last counted block");
    case TPageReadResult::BadKind: return QStringLiteral("an unknown block kind");
    case TPageReadResult::BadCount: return QStringLiteral("a wrong block count");
    case TPageReadResult::Truncated: return QStringLiteral("the file is cut short");
    case TPageReadResult::Ok:
    case TPageReadResult::NotFound:
    case TPageReadResult::ReadError:
    case TPageReadResult::BadHeader:
    case TPageReadResult::BadVersion: break;
  }
  return {};
}

QByteArray DefaultPageTitle() {
  static const QByteArray t = [] {
    const QString s = LoadStr(104);
    return s.isEmpty() ? QByteArrayLiteral("Vornix Express Version 1.5 Document") : s.toUtf8();
  }();
  return t;
}

TWebPage::TWebPage() : Title(DefaultPageTitle()) {}
TWebPage::~TWebPage() = default;

TWebChunk *TWebPage::CurrentBlock() {
  return Current >= 0 && Current < Count() ? Blocks[static_cast<size_t>(Current)].get() : nullptr;
}

const TStyleChunk *TWebPage::SelectedStyle() const { return Styles ? Styles->StyleAt(StyleIndex) : nullptr; }

QByteArray TWebPage::StyleEntryText() const {
  // No selection writes the first entry.
  const int index = StyleIndex < 0 ? 0 : StyleIndex;
  if (Styles) {
    const QByteArray t = Styles->EntryText(index);
    if (!t.isEmpty() || index > 0) return t;
  }
  return LoadStr(31).toUtf8();
}

void TWebPage::InsertBlock(int position, std::unique_ptr<TWebChunk> chunk) {
  if (!chunk) return;
  position = std::clamp(position, 0, Count());
  Blocks.insert(Blocks.begin() + position, std::move(chunk));
  if (Current >= position) ++Current;
}

void TWebPage::MoveBlock(int oldPosition, int newPosition) {
  const int n = Count();
  if (oldPosition == newPosition || oldPosition < 0 || oldPosition >= n || newPosition < 0 || newPosition >= n)
    return;
  auto first = Blocks.begin();
  if (oldPosition < newPosition)
    std::rotate(first + oldPosition, first + oldPosition + 1, first + newPosition + 1);
  else
    std::rotate(first + newPosition, first + oldPosition, first + oldPosition + 1);
  if (Current == oldPosition)
    Current = newPosition;
  else if (Current > oldPosition && Current <= newPosition)
    --Current;
  else if (Current < oldPosition && Current >= newPosition)
    ++Current;
}

void TWebPage::DeleteBlock(int position) {
  if (position < 0 || position >= Count()) return;
  Blocks.erase(Blocks.begin() + position);
  Current = -1;
}

void TWebPage::ClearPage() {
  Blocks.clear();
  Title = DefaultPageTitle();
  Current = -1;
  if (Observer) Observer->PageCleared();
}

void TWebPage::SelectBlock(int position) {
  if (position < 0 || position >= Count()) return;
  Current = position;
  if (Observer) Observer->SelectedBlockChanged(position);
}

QByteArray TWebPage::Serialize() const {
  const QByteArray style = StyleEntryText();
  auto write = [&](auto &out) {
    out.raw(kHeader, kHeaderSize);
    out.raw(kVersion, kVersionSize);
    out.str(style);
    out.str(Title);
    out.int32(Count());
    for (const auto &c : Blocks) {
      out.int32(c->Kind);
      putRecord(out, *c);
    }
    out.int32(4);
    out.int32(-1);
    out.raw(kTrailer, kTrailerSize);
  };
  return WriteFields(write);
}

TPageReadResult TWebPage::ReadFrom(const QByteArray &bytes) {
  Reader in(bytes);
  QByteArray header, version;
  if (!in.raw(kHeaderSize, header) || header != QByteArrayView(kHeader, kHeaderSize))
    return TPageReadResult::BadHeader;
  if (!in.raw(kVersionSize, version)) return TPageReadResult::BadVersion;
  const auto v = parseVersion(version);
  if (!v || v->first != 1) return TPageReadResult::BadVersion;
  const int minor = v->second;
  FileStyleName.clear();

  if (minor > 0) {
    QByteArray styleName;
    if (!in.string(styleName)) return TPageReadResult::Truncated;
    FileStyleName = styleName;
    const std::optional<int> index = Styles ? Styles->IndexOfEntry(styleName)
                                            : (styleName == LoadStr(31).toUtf8() ? std::optional<int>(0)
                                                                                 : std::nullopt);
    if (index) {
      StyleIndex = *index;
      if (Observer) Observer->StyleSelected(*index);
    }
  }
  if (minor > 2) {
    QByteArray title;
    if (!in.string(title)) return TPageReadResult::Truncated;
    Title = title;
    if (Observer) Observer->TitleLoaded(Title);
  }

  qint32 count = 0;
  if (!in.int32(count)) return TPageReadResult::Truncated;
  if (count < 0) return TPageReadResult::BadCount;
  if (count > 0) Blocks.reserve(Blocks.size() + std::min<qsizetype>(count, in.remaining() / kSmallestBlock));
  for (qint32 i = 0; i < count; ++i) {
    qint32 kind = 0;
    if (!in.int32(kind)) return TPageReadResult::Truncated;
    if (kind == -1) return TPageReadResult::EndOfBlocks;
    if (!IsBlockKind(kind)) return TPageReadResult::BadKind;
    const auto k = static_cast<TBlockKind>(kind);
    auto chunk = std::make_unique<TWebChunk>(k);
    // A block cut short by the end of the file is dropped; the ones before
    // it stay.
    if (!readRecord(in, *chunk)) return TPageReadResult::Truncated;
    Blocks.push_back(std::move(chunk));
    if (Observer) Observer->BlockLoaded(Count() - 1);
  }
  // The counted blocks are followed by the end: the filler and the end
  // marker, then the trailer. Room for another block and no end there means
  // the count fell short of the blocks the file holds.
  if (in.remaining() >= kSmallestBlock && !in.at(kEnd) && !in.at(QByteArrayView(kTrailer, kTrailerSize)))
    return TPageReadResult::BadCount;
  return TPageReadResult::Ok;
}

TPageReadResult TWebPage::load(const QString &fileName, bool asDocument) {
  ClearPage();
  Logo = true;
  if (Observer) Observer->LogoChanged(true);
  DocumentName.clear();
  if (Observer) Observer->DocumentNameChanged(LoadStr(33));
  Modified = false;

  const FileContents file = ReadRegularFile(fileName);
  if (file.status == FileContents::Status::Missing) return TPageReadResult::NotFound;
  if (!file.ok()) return TPageReadResult::ReadError;
  const TPageReadResult result = ReadFrom(file.bytes);
  if (asDocument) {
    DocumentName = fileName;
    if (Observer) Observer->DocumentNameChanged(fileNamePart(fileName));
  }
  return result;
}

TPageReadResult TWebPage::LoadTemplate(const QString &fileName) { return load(fileName, false); }

TPageReadResult TWebPage::OpenDocument(const QString &fileName) { return load(fileName, true); }

bool TWebPage::SaveBuilder(const QString &fileName) {
  if (!WriteFileAtomically(fileName, Serialize())) return false;

  // The thumbnail shows what the view step shows; a page never viewed is
  // generated (with its style) first.
  QByteArray html = Observer ? Observer->ViewHTML() : QByteArray();
  if (html.isEmpty()) {
    html = AddBodyDef(BuildPageHTML(*this, QString()), Styles, StyleIndex);
    if (Observer) Observer->ViewHTMLChanged(html);
  }
  const QImage thumb = MakeThumbnail(html);
  QByteArray bmp;
  {
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    thumb.save(&buf, "BMP");
  }
  // A thumbnail that cannot be written leaves the old one; the document
  // itself is saved.
  if (!bmp.isEmpty()) WriteFileAtomically(fileName + QStringLiteral(".bmp"), bmp);
  if (Observer) Observer->ThumbnailReady(thumb);

  DocumentName = fileName;
  Modified = false;
  if (Observer) {
    Observer->DocumentNameChanged(fileNamePart(fileName));
    Observer->DocumentSaved(fileName);
  }
  return true;
}

bool TWebPage::ReadThumbnailFor(const QString &fileName) const {
  // Only regular files: the chooser must never wait on a FIFO.
  if (!QFileInfo(fileName).isFile()) return false;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(kHeaderSize + kVersionSize);
  if (head.size() != kHeaderSize + kVersionSize || head.left(kHeaderSize) != QByteArrayView(kHeader, kHeaderSize))
    return false;
  const auto v = parseVersion(head.mid(kHeaderSize));
  if (!v || v->first != 1) return false;
  const QString thumbFile = FindFileNoCase(fileName + QStringLiteral(".bmp"));
  if (thumbFile.isEmpty() || !QFileInfo(thumbFile).isFile()) return false;
  const QImage thumb(thumbFile);
  if (thumb.isNull()) return false;
  if (Observer) Observer->ThumbnailReady(thumb);
  return true;
}

QImage MakeThumbnail(const QByteArray &html) {
  HtmlRenderer renderer;
  renderer.setBaseFolder(HTMLFolder());
  const QImage full = renderer.render(html, QSize(kThumbnailRenderWidth, kThumbnailRenderHeight));
  return full.scaled(kThumbnailWidth, kThumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace vx
