#pragma once

// A check of the page before it goes out: what would make it hard to read
// or use for its visitors (pictures nobody described, headings that jump
// sizes, links whose text says nothing, empty blocks, colours too faint on
// their background), and active content that a template or a pasted text
// may have brought in unseen (scripts, event attributes, "javascript:"
// addresses). Each finding names the block it belongs to, so the send step
// can take the user there; the check only informs and never stops an upload.

#include <QByteArray>
#include <QString>

#include <vector>

namespace vx {

class TWebPage;

enum class FindingKind {
  PictureWithoutDescription,  // an image block with a picture and no description
  HeadingSkipsLevel,          // a heading more than one size smaller than the one above it
  VagueLinkText,              // a link whose text to click on says nothing, or is missing
  EmptyBlock,                 // a block that shows nothing
  LowContrast,                // a colour of the style too faint on the style's background colour
  ScriptElement,              // a script in the HTML
  EventAttribute,             // an attribute such as onclick or onerror
  ScriptAddress,              // an attribute holding a "javascript:" address
  FileNotSent,                // a file the page uses that the upload will not send
};

struct PageFinding {
  FindingKind kind;
  // Position of the block on the page; -1 for the style's colours and for
  // active content in HTML that no block wrote (hand edits, the frame).
  int block = -1;
  // Byte offset in the HTML text of the active content found; -1 for the
  // findings that come from the blocks' fields and the style.
  qsizetype htmlOffset = -1;
  // What is wrong and what to do, in words for someone who knows no HTML.
  QString message;
};

// A short fixed name of the kind, for tools: "picture-description",
// "heading-order", "link-text", "empty-block", "contrast", "script",
// "event-attribute", "script-address", "file-not-sent".
const char *FindingKindName(FindingKind kind);

// Checks the page's blocks and selected style, and looks for active content
// (files that will not be sent are the upload's to tell: CheckFilesToSend)
// in `html`, the HTML text that will go out (hand edits included). An empty
// `html` stands for the blocks' own HTML. Findings come in the order of the
// blocks, then the style's, then those of the HTML that no block wrote.
std::vector<PageFinding> CheckPage(const TWebPage &page, const QByteArray &html);

}  // namespace vx
