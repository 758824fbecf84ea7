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

#include <QCoreApplication>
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
// sizeof counts the literal's closing NUL, which page files do not hold, hence the minus one here
// and below.
constexpr qsizetype kHeaderSize = sizeof(kHeader) - 1;
constexpr qsizetype kVersionSize = sizeof(kVersion) - 1;
constexpr qsizetype kTrailerSize = sizeof(kTrailer) - 1;
// The filler 4 and the end marker -1 that follow the blocks.
constexpr char kEndBytes[] = "\x04\0\0\0\xFF\xFF\xFF\xFF";
// The length is given outright because the bytes contain zeros, where a length found by scanning
// for a NUL would stop after the first byte.
constexpr QByteArrayView kEnd(kEndBytes, 8);
// The smallest stored block: a kind code and a line's two empty strings.
constexpr qsizetype kSmallestBlock = 12;

// ---- writing ----

template <typename Sink>
void putRecord(Sink &out, const TWebChunk &c) {
  // Adapts the visitor interface to any sink, so packed and unpacked blocks are written through
  // one path. The alignment byte widens to a 32-bit integer here, and readRecord narrows it again.
  struct Put final : StoredFieldVisitor {
    explicit Put(Sink &sink) : out(sink) {}
    void str(QByteArrayView s) override { out.str(s); }
    void align(quint8 a) override { out.int32(a); }
    void flag(bool f) override { out.flag(f); }
    Sink &out;
  } put(out);
  c.visitStoredFields(put);
}

// ---- reading ----

bool readRecord(FieldReader &in, TWebChunk &c) {
  // StoredFields drives this reader and hands it each field by reference, so the order of reading
  // comes from the same list that defines the file order. Success is asked for once, after the
  // last field.
  struct Read {
    FieldReader &in;
    void str(QByteArray &s) { in.string(s); }
    void align(quint8 &a) {
      qint32 v = 0;
      // A failed read leaves the default alignment; a stored 7, being outside 0 to 3, becomes 0.
      if (in.int32(v)) a = AlignFromStored(v);
    }
    void flag(bool &f) { in.flag(f); }
  };
  std::visit([&](auto &r) { StoredFields(r, Read{in}); }, c.Record());
  return in.ok();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The version text "M.nn": its first character is the major version and its
// last two the minor. Nothing when either is not a number.
std::optional<std::pair<int, int>> parseVersion(const QByteArray &v) {
  // The size test comes first, so the indexing after it stays inside the text.
  if (v.size() != kVersionSize || !isDigit(v[0]) || !isDigit(v[2]) || !isDigit(v[3])) return std::nullopt;
  // "1.52" gives major 1 and minor 5 * 10 + 2 = 52.
  return std::make_pair(v[0] - '0', (v[2] - '0') * 10 + (v[3] - '0'));
}

QString fileNamePart(const QString &path) { return QFileInfo(path).fileName(); }

}  // namespace

QString EarlyEndReason(TPageReadResult r) {
  switch (r) {
    case TPageReadResult::EndOfBlocks: return QCoreApplication::translate("TWebPage", "an end marker before the last counted block");
    case TPageReadResult::BadKind: return QCoreApplication::translate("TWebPage", "an unknown block kind");
    case TPageReadResult::BadCount: return QCoreApplication::translate("TWebPage", "a wrong block count");
    case TPageReadResult::Truncated: return QCoreApplication::translate("TWebPage", "the file is cut short");
    case TPageReadResult::Ok:
    case TPageReadResult::NotFound:
    case TPageReadResult::ReadError:
    case TPageReadResult::BadHeader:
    case TPageReadResult::BadVersion: break;
  }
  return {};
}

QByteArray DefaultPageTitle() {
  // Built on the first call and kept, so later calls return the same text without loading the
  // string again.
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
  return SourceStr(31).toUtf8();
}

void TWebPage::InsertBlock(int position, std::unique_ptr<TWebChunk> chunk) {
  if (!chunk) return;
  position = std::clamp(position, 0, Count());
  Blocks.insert(Blocks.begin() + position, std::move(chunk));
  // The current block keeps its identity: with Current 2, inserting at 2 makes it 3, while
  // inserting at 3 leaves it. A Current of -1 is below every clamped position and so stays -1.
  if (Current >= position) ++Current;
}

void TWebPage::MoveBlock(int oldPosition, int newPosition) {
  const int n = Count();
  if (oldPosition == newPosition || oldPosition < 0 || oldPosition >= n || newPosition < 0 || newPosition >= n)
    return;
  // Rotating the span between the two positions shifts the blocks in between by one and moves only
  // pointers. With A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
  auto first = Blocks.begin();
  if (oldPosition < newPosition)
    std::rotate(first + oldPosition, first + oldPosition + 1, first + newPosition + 1);
  else
    std::rotate(first + newPosition, first + oldPosition, first + oldPosition + 1);
  // Mirrors the rotation. After moving 0 to 2, a Current of 2 becomes 1, since its block slid up
  // to fill the gap; positions outside the span do not change.
  if (Current == oldPosition)
    Current = newPosition;
  else if (Current > oldPosition && Current <= newPosition)
    --Current;
  else if (Current < oldPosition && Current >= newPosition)
    ++Current;
}

// The returned owner is discarded at once, which frees the block.
void TWebPage::DeleteBlock(int position) { takeBlock(position); }

std::unique_ptr<TWebChunk> TWebPage::takeBlock(int position) {
  if (position < 0 || position >= Count()) return nullptr;
  std::unique_ptr<TWebChunk> chunk = std::move(Blocks[static_cast<size_t>(position)]);
  Blocks.erase(Blocks.begin() + position);
  // Selection is dropped whichever block was removed, so a caller that wants one afterwards must
  // select again.
  Current = -1;
  return chunk;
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
  // Generic over the sink, so WriteFields decides what receives the fields. The order must match
  // readFields, and each kind code precedes its record because the reader needs it to know which
  // fields follow.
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
  FieldReader in(bytes);
  return read(in);
}

// An I/O failure looks like a short file to readFields, so the reader's own error flag overrides
// whatever result came back.
TPageReadResult TWebPage::read(FieldReader &in) {
  const TPageReadResult result = readFields(in);
  return in.readError() ? TPageReadResult::ReadError : result;
}

TPageReadResult TWebPage::readFields(FieldReader &in) {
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
                                            : (styleName == SourceStr(31).toUtf8() || styleName == LoadStr(31).toUtf8()
                                                   ? std::optional<int>(0)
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
  if (count > 0) Blocks.reserve(Blocks.size() + std::min<qint64>(count, in.remaining() / kSmallestBlock));
  TBlockPacker packer;
  for (qint32 i = 0; i < count; ++i) {
    qint32 kind = 0;
    if (!in.int32(kind)) return TPageReadResult::Truncated;
    if (kind == -1) return TPageReadResult::EndOfBlocks;
    if (!IsBlockKind(kind)) return TPageReadResult::BadKind;
    const auto k = static_cast<TBlockKind>(kind);
    // Small records stay packed; a large one, or one that does not lie
    // whole at the cursor, is read as a record of its own.
    qsizetype used = 0;
    std::unique_ptr<TWebChunk> chunk = packer.Pack(k, in.peek(2 * TBlockPacker::kMaxPacked), used);
    if (chunk) {
      in.skip(used);
    } else {
      chunk = std::make_unique<TWebChunk>(k);
      // A block cut short by the end of the file is dropped; the ones
      // before it stay.
      if (!readRecord(in, *chunk)) return TPageReadResult::Truncated;
    }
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
  // The reset happens before the file is looked at, so a missing or unreadable file still leaves
  // an empty, untitled page.
  ClearPage();
  Logo = true;
  if (Observer) Observer->LogoChanged(true);
  DocumentName.clear();
  if (Observer) Observer->DocumentNameChanged(LoadStr(33));
  Modified = false;

  // Read a window at a time: the page never holds its whole file.
  const RegularFile file(fileName);
  if (file.status() == FileContents::Status::Missing) return TPageReadResult::NotFound;
  if (!file.isOpen()) return TPageReadResult::ReadError;
  FieldReader in(file.fd(), file.size());
  const TPageReadResult result = read(in);
  // A file that is no page keeps no name either: a save would replace it.
  if (result == TPageReadResult::ReadError || result == TPageReadResult::BadHeader ||
      result == TPageReadResult::BadVersion)
    return result;
  // A read that ended early gets here too, so a partly read document keeps its file name.
  if (asDocument) {
    DocumentName = fileName;
    if (Observer) Observer->DocumentNameChanged(fileNamePart(fileName));
  }
  return result;
}

TPageReadResult TWebPage::LoadTemplate(const QString &fileName) { return load(fileName, false); }

TPageReadResult TWebPage::OpenDocument(const QString &fileName) { return load(fileName, true); }

bool TWebPage::SaveBuilder(const QString &fileName) {
  // The document goes first; if that fails, the method leaves before touching the name, the
  // modified flag or the thumbnail.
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
    // The inner scope destroys the buffer, and so closes it, before the bytes it wrote into bmp
    // are used.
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
  // Reads 19 + 4 = 23 bytes, enough to recognise a page document without loading its blocks.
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
  // Image names in the HTML are relative to this folder, so it must be set before rendering.
  renderer.setBaseFolder(HTMLFolder());
  const QImage full = renderer.render(html, QSize(kThumbnailRenderWidth, kThumbnailRenderHeight));
  // The aspect ratio is deliberately ignored: 629 by 428 is squeezed to 196 by 229, about 0.31
  // across and 0.54 down.
  return full.scaled(kThumbnailWidth, kThumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace vx
