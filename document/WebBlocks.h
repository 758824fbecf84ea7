#pragma once

// The blocks of a page: their kinds, their records and the chunk that holds
// one of them. Strings are byte strings (UTF-8 for text typed in the
// program); generated HTML copies them unchanged.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

namespace vx {

// Kind codes are stored in page files and must never change.
enum TBlockKind : qint32 {
  bkPara = 0,
  bkLink = 1,
  bkImage = 2,
  bkHeading = 3,
  bkEmail = 4,
  bkLine = 5,
  bkSound = 6,
};
constexpr int kBlockKindCount = 7;
constexpr bool IsBlockKind(qint32 kind) { return kind >= bkPara && kind <= bkSound; }

// Alignment byte, shared by every kind that has one.
enum TBlockAlign : quint8 {
  baNone = 0,  // no alignment markup is written
  baLeft = 1,
  baCenter = 2,
  baRight = 3,
};

// Default item texts of the heading size and line thickness lists; only
// their first character matters to the page.
QByteArray DefaultHeadingSize();     // "1 (Largest)"
QByteArray DefaultLineThickness();   // "6 (Thickest)"
// A stored alignment outside 0 to 3 means none, so generation never writes
// an empty alignment word.
constexpr quint8 AlignFromStored(qint32 v) { return (v >= 0 && v <= 3) ? static_cast<quint8>(v) : quint8(0); }

// The "no link" value of links and image links.
inline QByteArray DefaultURL() { return QByteArrayLiteral("http://"); }

struct TBlockPara {
  QByteArray Text;  // lines separated by CR LF
  quint8 Align = baNone;
  // Bold, Underline and Italic live in memory only: page files do not store
  // them and generation ignores them.
  bool Bold = false;
  bool Underline = false;
  bool Italic = false;
  bool Return = false;  // start a new line after this block
};

struct TBlockLink {
  QByteArray PreText;
  QByteArray URL = DefaultURL();
  QByteArray LinkText;
  QByteArray PostText;
  quint8 Align = baNone;
  bool Return = false;
};

struct TBlockImage {
  QByteArray FileName;  // relative to the HTML folder, e.g. graphics/name.jpg
  QByteArray Height;    // pixels as text; empty: not given
  QByteArray Width;
  QByteArray Description;
  QByteArray LinkURL = DefaultURL();  // "http://" means no link
  quint8 Align = baNone;
  bool Return = false;
};

struct TBlockHeading {
  QByteArray Size = DefaultHeadingSize();  // first character: level 1 to 6
  QByteArray Text;
  quint8 Align = baNone;
  bool Return = false;  // memory only: neither stored nor generated
};

struct TBlockEmail {
  QByteArray PreText;
  QByteArray Address;
  QByteArray LinkText;
  QByteArray PostText;
  quint8 Align = baNone;
  bool Return = false;
};

struct TBlockLine {
  QByteArray Width;  // percent of the page; empty: full width
  QByteArray Thickness = DefaultLineThickness();  // first character: 1 to 6
};

struct TBlockSound {
  QByteArray FileName;  // relative to the HTML folder, e.g. sounds/name.wav
  quint8 Align = baNone;
  bool Return = false;
};

// The alternatives are in kind-code order: Record.index() == Kind.
using TBlockRecord =
    std::variant<TBlockPara, TBlockLink, TBlockImage, TBlockHeading, TBlockEmail, TBlockLine, TBlockSound>;

// The fields a page file stores of a record, in file order: `f.str(text)`,
// `f.align(byte)` and `f.flag(flag)` for each. What lives in memory only
// (the paragraph's font flags, the heading's Return) is left out.
template <typename Record, typename Fields>
void StoredFields(Record &r, Fields &&f) {
  using R = std::remove_const_t<Record>;
  const auto texts = [&f](auto &...t) { (f.str(t), ...); };
  if constexpr (std::is_same_v<R, TBlockPara>) {
    texts(r.Text);
  } else if constexpr (std::is_same_v<R, TBlockLink>) {
    texts(r.PreText, r.URL, r.LinkText, r.PostText);
  } else if constexpr (std::is_same_v<R, TBlockImage>) {
    texts(r.FileName, r.Height, r.Width, r.Description, r.LinkURL);
  } else if constexpr (std::is_same_v<R, TBlockHeading>) {
    texts(r.Size, r.Text);
  } else if constexpr (std::is_same_v<R, TBlockEmail>) {
    // The address comes first in the file.
    texts(r.Address, r.PreText, r.LinkText, r.PostText);
  } else if constexpr (std::is_same_v<R, TBlockLine>) {
    texts(r.Width, r.Thickness);
  } else {
    static_assert(std::is_same_v<R, TBlockSound>);
    texts(r.FileName);
  }
  // Every kind but the line has an alignment; every kind but the line and
  // the heading a new-line flag.
  if constexpr (!std::is_same_v<R, TBlockLine>) f.align(r.Align);
  if constexpr (!std::is_same_v<R, TBlockLine> && !std::is_same_v<R, TBlockHeading>) f.flag(r.Return);
}

// Receives the stored fields of a block (TWebChunk::visitStoredFields).
class StoredFieldVisitor {
 public:
  virtual ~StoredFieldVisitor() = default;
  virtual void str(QByteArrayView text) = 0;
  virtual void align(quint8 align) = 0;
  virtual void flag(bool flag) = 0;
};

class PackedRecords;

// One block of the page. The page owns it, and it owns its record. How a
// block looks in the window is the window's business: it goes by the kind.
//
// A block read from a page file keeps a small record packed: its stored
// fields, a few bytes beside those of the other blocks read with it, so a
// page costs little more memory than its file. The record is unpacked for
// good the first time it is reached through a non-const block (to be
// changed); through a const block it is read as a copy and stays packed.
class TWebChunk {
 public:
  explicit TWebChunk(TBlockKind kind);
  // A block whose record lies packed at `offset` of `packed`.
  TWebChunk(TBlockKind kind, PackedRecords *packed, quint32 offset);
  ~TWebChunk();
  TWebChunk(const TWebChunk &) = delete;
  TWebChunk &operator=(const TWebChunk &) = delete;

  TBlockKind Kind;

  TBlockRecord &Record();
  TBlockRecord Record() const;

  // The record of the chunk's kind; asking for another kind is a
  // programming error (std::bad_variant_access).
  TBlockPara &para() { return std::get<TBlockPara>(Record()); }
  TBlockLink &link() { return std::get<TBlockLink>(Record()); }
  TBlockImage &image() { return std::get<TBlockImage>(Record()); }
  TBlockHeading &heading() { return std::get<TBlockHeading>(Record()); }
  TBlockEmail &email() { return std::get<TBlockEmail>(Record()); }
  TBlockLine &line() { return std::get<TBlockLine>(Record()); }
  TBlockSound &sound() { return std::get<TBlockSound>(Record()); }
  TBlockPara para() const { return get<TBlockPara>(); }
  TBlockLink link() const { return get<TBlockLink>(); }
  TBlockImage image() const { return get<TBlockImage>(); }
  TBlockHeading heading() const { return get<TBlockHeading>(); }
  TBlockEmail email() const { return get<TBlockEmail>(); }
  TBlockLine line() const { return get<TBlockLine>(); }
  TBlockSound sound() const { return get<TBlockSound>(); }

  // Calls `f` with the record without unpacking it for good. For a packed
  // block the texts it sees point into the pack: `f` may read them but must
  // keep no copy beyond the call. What generation uses, so a page read from
  // a file makes its HTML without a text copied.
  template <typename F>
  void peekRecord(F &&f) const {
    if (m_record) {
      f(std::as_const(*m_record));
    } else {
      const TBlockRecord view = viewOfPacked();
      f(view);
    }
  }

  // The stored fields in file order, from whichever form the block holds.
  void visitStoredFields(StoredFieldVisitor &v) const;
  // Whether the record is still packed (for tests and benchmarks).
  bool isPacked() const { return m_packed != nullptr; }

 private:
  // The packed record, its texts borrowed from the pack (raw data) when
  // `borrow`, else copied.
  TBlockRecord unpacked(bool borrow) const;
  TBlockRecord viewOfPacked() const { return unpacked(true); }
  template <typename R>
  R get() const {
    return m_record ? std::get<R>(*m_record) : std::get<R>(Record());
  }

  // Beside Kind, so a block takes 24 bytes.
  quint32 m_offset = 0;
  std::unique_ptr<TBlockRecord> m_record;  // the record, once unpacked
  PackedRecords *m_packed = nullptr;       // else where it lies packed
};

// Packs records as a page file stores them, for the page reader. Each pack
// holds a reference to the memory it fills, which lives while any block
// packed into it does.
class TBlockPacker {
 public:
  TBlockPacker();
  ~TBlockPacker();
  TBlockPacker(const TBlockPacker &) = delete;
  TBlockPacker &operator=(const TBlockPacker &) = delete;

  // The record of `kind` at the start of `file` (page-file bytes), when it
  // lies there whole and is small: a block holding it packed, with `used`
  // set to the bytes it took. Null for a record cut short, with a bad
  // length, or large enough to be kept as a record of its own; read that
  // one the usual way.
  std::unique_ptr<TWebChunk> Pack(TBlockKind kind, QByteArrayView file, qsizetype &used);

  // Records packed take at most this many bytes each.
  static constexpr qsizetype kMaxPacked = 4096;

 private:
  PackedRecords *m_current = nullptr;
};

// A new chunk of `kind` with the record's defaults, not yet part of any
// page; null for a code that is no kind.
std::unique_ptr<TWebChunk> CreateBlock(TBlockKind kind);

}  // namespace vx
