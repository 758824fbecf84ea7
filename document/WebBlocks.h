#pragma once

// The blocks of a page: their kinds, their records and the chunk that holds
// one of them. Strings are byte strings (UTF-8 for text typed in the
// program); generated HTML copies them unchanged.

#include <QByteArray>
#include <QString>

#include <memory>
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

// One block of the page. The page owns it, and it owns its record. How a
// block looks in the window is the window's business: it goes by the kind.
class TWebChunk {
 public:
  explicit TWebChunk(TBlockKind kind);

  TBlockKind Kind;
  // Scratch text: rewritten every time the page is generated, never stored.
  QByteArray HTML;
  TBlockRecord Record;

  // The record of the chunk's kind; asking for another kind is a
  // programming error (std::bad_variant_access).
  TBlockPara &Para() { return std::get<TBlockPara>(Record); }
  TBlockLink &Link() { return std::get<TBlockLink>(Record); }
  TBlockImage &Image() { return std::get<TBlockImage>(Record); }
  TBlockHeading &Heading() { return std::get<TBlockHeading>(Record); }
  TBlockEmail &Email() { return std::get<TBlockEmail>(Record); }
  TBlockLine &Line() { return std::get<TBlockLine>(Record); }
  TBlockSound &Sound() { return std::get<TBlockSound>(Record); }
  const TBlockPara &Para() const { return std::get<TBlockPara>(Record); }
  const TBlockLink &Link() const { return std::get<TBlockLink>(Record); }
  const TBlockImage &Image() const { return std::get<TBlockImage>(Record); }
  const TBlockHeading &Heading() const { return std::get<TBlockHeading>(Record); }
  const TBlockEmail &Email() const { return std::get<TBlockEmail>(Record); }
  const TBlockLine &Line() const { return std::get<TBlockLine>(Record); }
  const TBlockSound &Sound() const { return std::get<TBlockSound>(Record); }
};

// A new chunk of `kind` with the record's defaults, not yet part of any
// page; null for a code that is no kind.
std::unique_ptr<TWebChunk> CreateBlock(TBlockKind kind);

}  // namespace vx
