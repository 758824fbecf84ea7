/*
 * Holds the data of page blocks in two forms: a full record, or packed bytes inside a shared 64 KB
 * buffer. TBlockPacker checks a stored block, brings its texts to UTF-8 and writes the packed
 * form, while CreateBlock starts with a full record. Readers accept either form; the first call
 * for a changeable record unpacks the block for good and gives up its hold on the buffer.
 * StoredFields decides which fields a kind stores and in what order, so packing and unpacking
 * agree.
 */
#include "document/WebBlocks.h"

#include "app/Strings.h"
#include "platform/TextCodec.h"

#include <QtEndian>

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace vx {

namespace {

// A record keeps the list item's English text, as page files hold it.
QByteArray tableText(int id, const char *fallback) {
  const QString s = SourceStr(id);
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
  // Reached only for a value that is none of the kinds above.
  return TBlockPara{};
}

}  // namespace

// Made on the first call and then shared by later ones.
QByteArray DefaultHeadingSize() {
  static const QByteArray s = tableText(23, "1 (Largest)");
  return s;
}

QByteArray DefaultLineThickness() {
  static const QByteArray s = tableText(17, "6 (Thickest)");
  return s;
}

// ---- packed records ----
//
// A packed record is its kind code as one byte, then the stored fields in
// file order: a text as its length (seven bits a byte, low bits first) and
// its UTF-8 bytes, an alignment as one byte 0 to 3, a flag as one byte.

class PackedRecords {
 public:
  // Header and records share one allocation, with the records starting right after the object.
  // That is why release() runs the destructor and frees the memory by hand. The new buffer carries
  // one reference, which belongs to the caller.
  static PackedRecords *create(qsizetype capacity) {
    void *memory = std::malloc(sizeof(PackedRecords) + static_cast<size_t>(capacity));
    if (!memory) throw std::bad_alloc();
    return new (memory) PackedRecords(static_cast<quint32>(capacity));
  }
  void ref() { ++m_refs; }
  void release() {
    if (--m_refs == 0) {
      this->~PackedRecords();
      std::free(this);
    }
  }
  char *data() { return reinterpret_cast<char *>(this + 1); }
  qsizetype room() const { return m_capacity - m_used; }
  // Takes `n` bytes of the room; where they start.
  quint32 take(qsizetype n) {
    // Nothing is checked here: the caller must have compared `n` with room() first.
    const quint32 at = m_used;
    m_used += static_cast<quint32>(n);
    return at;
  }

 private:
  explicit PackedRecords(quint32 capacity) : m_capacity(capacity) {}
  // The model lives on one thread.
  int m_refs = 1;
  quint32 m_used = 0;
  quint32 m_capacity;
};

namespace {

// Packs of this size hold the records of many blocks; none is larger.
constexpr qsizetype kPackSize = 64 * 1024;
// Ensures that a fresh pack has room for the largest record Pack lets through.
static_assert(TBlockPacker::kMaxPacked <= kPackSize);

// What each kind stores, in order: 'S' a text, 'A' an alignment, 'F' a flag.
const QByteArray &storedSignature(qint32 kind) {
  struct Collect {
    QByteArray &sig;
    void str(const QByteArray &) { sig += 'S'; }
    void align(quint8) { sig += 'A'; }
    void flag(bool) { sig += 'F'; }
  };
  // Built once, by running StoredFields over a default record of each kind and noting one letter
  // per field.
  static const std::array<QByteArray, kBlockKindCount> signatures = [] {
    std::array<QByteArray, kBlockKindCount> out;
    for (int k = 0; k < kBlockKindCount; ++k) {
      const TBlockRecord r = defaultRecord(static_cast<TBlockKind>(k));
      std::visit([&](const auto &rec) { StoredFields(rec, Collect{out[static_cast<size_t>(k)]}); }, r);
    }
    return out;
  }();
  // The kind is used directly as an index, so it must be a valid one.
  return signatures[static_cast<size_t>(kind)];
}

qsizetype lengthSize(qsizetype n) {
  qsizetype bytes = 1;
  while (n >= 0x80) n >>= 7, ++bytes;
  return bytes;
}

// 300 is written as AC 02: its low seven bits, 2C, with the high bit set, then 300 >> 7 = 2.
// lengthSize must count the same bytes, because Pack reserves space by it.
char *putLength(char *p, qsizetype n) {
  while (n >= 0x80) {
    *p++ = static_cast<char>(0x80 | (n & 0x7F));
    n >>= 7;
  }
  *p++ = static_cast<char>(n);
  return p;
}

// Leaves `p` on the first byte of the text. It has no end test and relies on bytes written by
// putLength.
qsizetype getLength(const char *&p) {
  qsizetype n = 0;
  for (int shift = 0;; shift += 7) {
    const auto b = static_cast<unsigned char>(*p++);
    n |= static_cast<qsizetype>(b & 0x7F) << shift;
    if (!(b & 0x80)) return n;
  }
}

}  // namespace

TWebChunk::TWebChunk(TBlockKind kind) : Kind(kind), m_record(std::make_unique<TBlockRecord>(defaultRecord(kind))) {}

TWebChunk::TWebChunk(TBlockKind kind, PackedRecords *packed, quint32 offset)
    : Kind(kind), m_offset(offset), m_packed(packed) {
  // Each packed block holds its own reference, so the buffer can outlive the packer. A single
  // block left packed keeps the whole buffer in memory.
  m_packed->ref();
}

TWebChunk::~TWebChunk() {
  if (m_packed) m_packed->release();
}

static_assert(sizeof(void *) != 8 || sizeof(TWebChunk) == 24, "a block read from a file takes 24 bytes");

TBlockRecord TWebChunk::Record() const { return m_record ? *m_record : unpacked(false); }

// With `borrow`, the texts point into the buffer instead of owning a copy. Such a record is usable
// only while the buffer lives, and the changeable Record() may free it.
TBlockRecord TWebChunk::unpacked(bool borrow) const {
  struct Unpack {
    const char *p;
    bool borrow;
    void str(QByteArray &s) {
      const qsizetype n = getLength(p);
      s = !n ? QByteArray() : borrow ? QByteArray::fromRawData(p, n) : QByteArray(p, n);
      p += n;
    }
    void align(quint8 &a) { a = static_cast<quint8>(*p++); }
    void flag(bool &f) { f = *p++ != 0; }
  } unpack{m_packed->data() + m_offset, borrow};
  // The kind byte comes first because it selects the record type. Fields that StoredFields does
  // not pass keep their defaults.
  TBlockRecord r = defaultRecord(static_cast<TBlockKind>(*unpack.p++));
  std::visit([&](auto &rec) { StoredFields(rec, unpack); }, r);
  return r;
}

TBlockRecord &TWebChunk::Record() {
  if (!m_record) {
    // The const overload copies the texts, which must happen before the release, as that may free
    // the buffer they came from.
    m_record = std::make_unique<TBlockRecord>(std::as_const(*this).Record());
    m_packed->release();
    m_packed = nullptr;
  }
  return *m_record;
}

void TWebChunk::visitStoredFields(StoredFieldVisitor &v) const {
  if (m_record) {
    struct Each {
      StoredFieldVisitor &v;
      void str(const QByteArray &s) { v.str(s); }
      void align(quint8 a) { v.align(a); }
      void flag(bool f) { v.flag(f); }
    };
    std::visit([&](const auto &rec) { StoredFields(rec, Each{v}); }, *m_record);
    return;
  }
  // Walks the bytes by signature without building a record. Texts are passed as views into the
  // buffer, so a visitor that keeps one must copy it.
  const char *p = m_packed->data() + m_offset;
  for (const char field : storedSignature(*p++)) {
    if (field == 'S') {
      const qsizetype n = getLength(p);
      v.str(QByteArrayView(p, n));
      p += n;
    } else if (field == 'A') {
      v.align(static_cast<quint8>(*p++));
    } else {
      v.flag(*p++ != 0);
    }
  }
}

TBlockPacker::TBlockPacker() = default;

TBlockPacker::~TBlockPacker() {
  if (m_current) m_current->release();
}

// Works in two passes: the first measures and can refuse, the second writes. A null result leaves
// `used` and the current pack untouched.
std::unique_ptr<TWebChunk> TBlockPacker::Pack(TBlockKind kind, QByteArrayView file, qsizetype &used) {
  const QByteArray &signature = storedSignature(kind);
  // First the sizes, checking every length against what is there; texts
  // that are not UTF-8 are old Windows text, which grows when converted.
  struct Text {
    qsizetype at, size, packed;
    bool utf8;
  };
  // No kind may store more than eight texts unless this array grows.
  std::array<Text, 8> texts{};
  size_t count = 0;
  qsizetype pos = 0;
  qsizetype packed = 1;
  for (const char field : signature) {
    if (field == 'F') {
      if (file.size() - pos < 1) return nullptr;
      pos += 1;
      packed += 1;
      continue;
    }
    // Both an alignment and a text's length take four bytes in the file; a flag takes one.
    if (file.size() - pos < 4) return nullptr;
    const qint32 v = qFromLittleEndian<qint32>(file.data() + pos);
    pos += 4;
    if (field == 'A') {
      packed += 1;
      continue;
    }
    // The file holds the length less one: -1 is an empty text, 4 means five bytes. Widening before
    // the addition keeps the largest value from overflowing.
    if (v < -1) return nullptr;
    const qsizetype n = qint64(v) + 1;
    if (n > kMaxPacked || n > file.size() - pos) return nullptr;
    const QByteArrayView text = file.sliced(pos, n);
    // The lone byte E9 is not valid UTF-8, so it is read as Windows-1252 and becomes C3 A9: size
    // 1, packed 2.
    const bool utf8 = IsValidUtf8(text);
    const qsizetype size = utf8 ? n : Windows1252Utf8Size(text);
    texts[count++] = {pos, n, size, utf8};
    pos += n;
    packed += lengthSize(size) + size;
    if (packed > kMaxPacked) return nullptr;
  }

  // A record is not split between packs, so the tail of the old one stays unused. The packer drops
  // only its own reference; blocks in that pack keep it alive.
  if (!m_current || m_current->room() < packed) {
    if (m_current) m_current->release();
    m_current = PackedRecords::create(kPackSize);
  }
  const quint32 offset = m_current->take(packed);
  char *out = m_current->data() + offset;
  *out++ = static_cast<char>(kind);
  size_t t = 0;
  pos = 0;
  // Reads without checks because the first pass covered these bytes, so both loops must step
  // through the file alike.
  for (const char field : signature) {
    if (field == 'F') {
      *out++ = file[pos++] != 0;
    } else if (field == 'A') {
      *out++ = static_cast<char>(AlignFromStored(qFromLittleEndian<qint32>(file.data() + pos)));
      pos += 4;
    } else {
      const Text &text = texts[t++];
      out = putLength(out, text.packed);
      const QByteArrayView bytes = file.sliced(text.at, text.size);
      if (text.utf8)
        std::memcpy(out, bytes.data(), static_cast<size_t>(text.size));
      else
        Windows1252ToUtf8(bytes, out);
      out += text.packed;
      pos = text.at + text.size;
    }
  }
  // Counts bytes of the file, not packed bytes, so the caller can find what follows the block.
  used = pos;
  return std::make_unique<TWebChunk>(kind, m_current, offset);
}

std::unique_ptr<TWebChunk> CreateBlock(TBlockKind kind) {
  if (!IsBlockKind(kind)) return nullptr;
  return std::make_unique<TWebChunk>(kind);
}

}  // namespace vx
