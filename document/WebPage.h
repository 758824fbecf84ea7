#pragma once

// The one open page: its title, style, ordered blocks and the file it came
// from, with the operations the build area, the file commands and the view
// step call. The model never shows anything; what the window must show is
// reported to a PageObserver.

#include "document/WebBlocks.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace vx {

class FieldReader;
class PageObserver;
class TStyleList;
struct TStyleChunk;

// How a page file read ended. Everything read before the end stays on the
// page whatever the outcome.
enum class TPageReadResult {
  Ok,           // every block the count announced was read
  NotFound,     // the file does not exist
  ReadError,    // it exists but could not be read (no permission, not a regular file, an I/O error)
  BadHeader,    // not a page document: nothing read
  BadVersion,   // unknown or non-numeric version: nothing read
  EndOfBlocks,  // the kind code -1 ended the block list before the count was reached
  BadKind,      // a kind code outside 0 to 6 ended the block list
  BadCount,     // the block count was negative, or more blocks followed the ones it counted
  Truncated,    // the file ended early, or a length overran it or was negative; the partial block was dropped
};

// True when the read stopped before the end of what the file holds, so the
// page may lack blocks the file has: the user should be told, and a save
// would replace the file with less than it held.
constexpr bool EndedEarly(TPageReadResult r) {
  return r == TPageReadResult::EndOfBlocks || r == TPageReadResult::BadKind || r == TPageReadResult::BadCount ||
         r == TPageReadResult::Truncated;
}

// Why a read ended early, in a few words ("an unknown block kind"); empty
// for a read that did not.
QString EarlyEndReason(TPageReadResult r);

// The title of a new page: "Vornix Express Version 1.5 Document".
QByteArray DefaultPageTitle();

class TWebPage {
 public:
  TWebPage();
  ~TWebPage();
  TWebPage(const TWebPage &) = delete;
  TWebPage &operator=(const TWebPage &) = delete;

  QByteArray Title;
  // List-box position of the selected style: 0 is "[None]", n is style n-1.
  int StyleIndex = 0;
  // From the top of the page (0) down; the page owns every chunk.
  std::vector<std::unique_ptr<TWebChunk>> Blocks;
  // Position of the current block; -1 when there is none.
  int Current = -1;
  // Full path of the document file; empty for a new page and a template.
  QString DocumentName;
  bool Modified = false;
  // Whether the page carries the maker's logo; every load turns it on.
  bool Logo = true;
  // The style name the last file read named, as written there (empty when
  // the file named none), whether or not the style list holds it.
  QByteArray FileStyleName;

  // The style list the page's StyleIndex points into (the window's; may be
  // null, which means no styles).
  const TStyleList *Styles = nullptr;
  // Who shows the page; may be null.
  PageObserver *Observer = nullptr;

  int Count() const { return static_cast<int>(Blocks.size()); }
  TWebChunk &Block(int position) { return *Blocks.at(static_cast<size_t>(position)); }
  const TWebChunk &Block(int position) const { return *Blocks.at(static_cast<size_t>(position)); }
  // The current block, or null.
  TWebChunk *CurrentBlock();

  // The selected style, or null for "[None]" (and for an index out of range).
  const TStyleChunk *SelectedStyle() const;
  // The selected list-box entry's text, as page files store it.
  QByteArray StyleEntryText() const;

  // Puts `chunk` at `position` (0 to Count(); Count() appends) and takes it.
  // A position out of range is clamped to that span.
  void InsertBlock(int position, std::unique_ptr<TWebChunk> chunk);
  // Takes the block out of `oldPosition` and inserts it at `newPosition`,
  // counted after the removal. Equal positions (or any out of range) change
  // nothing. The current block follows its block.
  void MoveBlock(int oldPosition, int newPosition);
  // Frees the block; no block is current afterwards.
  void DeleteBlock(int position);
  // Takes the block out of the page and hands it over, as DeleteBlock does
  // but without freeing it (so it can be put back); null for a position
  // out of range.
  std::unique_ptr<TWebChunk> takeBlock(int position);
  // Frees every block, restores the default title, and no block is current.
  void ClearPage();
  // Makes the block current and tells the observer.
  void SelectBlock(int position);

  // ---- files ----

  // Loads a file as a new untitled page: cleared, logo on, no document
  // name, shown name "Untitled", not modified; then the file is read when it
  // exists.
  TPageReadResult LoadTemplate(const QString &fileName);
  // The same, and the page then takes the file's name (unless it does not
  // exist, could not be read or is no page document, when it stays
  // untitled, so a save cannot replace a file it never read).
  TPageReadResult OpenDocument(const QString &fileName);
  // Writes the page and its thumbnail ("<file>.bmp"), each through a
  // temporary file renamed over the old one, so a failed save keeps the
  // previous document. Then the page takes the file's name, is no longer
  // modified, and the observer hears of the new name and the save. False
  // (with nothing changed) when the document could not be written.
  bool SaveBuilder(const QString &fileName);
  // When `fileName` is a page document of major version 1 and its thumbnail
  // exists, hands the thumbnail to the observer and returns true.
  bool ReadThumbnailFor(const QString &fileName) const;

  // Reads page-file bytes held in memory into this page (appending blocks;
  // the caller clears first). LoadTemplate and OpenDocument read the same
  // way straight from the file, a window at a time, so a page never costs
  // its file twice; small records stay packed (see TWebChunk).
  TPageReadResult ReadFrom(const QByteArray &bytes);
  // The page in the file format.
  QByteArray Serialize() const;

 private:
  TPageReadResult load(const QString &fileName, bool asDocument);
  TPageReadResult read(FieldReader &in);
  TPageReadResult readFields(FieldReader &in);
};

// The thumbnail: the page rendered at the size of the main window's client
// panel, stretched to this size.
constexpr int kThumbnailRenderWidth = 629;
constexpr int kThumbnailRenderHeight = 428;
constexpr int kThumbnailWidth = 196;
constexpr int kThumbnailHeight = 229;

// The page rendered and stretched to the thumbnail size; `html` is what the
// view step shows (the styled page).
QImage MakeThumbnail(const QByteArray &html);

}  // namespace vx
