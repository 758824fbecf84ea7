#pragma once

// One fuzz input of the page check, shared by the fuzz target and the test
// that runs every input a fuzz run found: the pieces split at byte 1 fill
// one block of each kind in turn, and the last piece is a hand edit put
// before the end of the body. CheckPageInput runs the check on the edited
// HTML, on no HTML and on the edit alone, and says whether every finding
// names a block of the page or none, a place inside the text or none
// (active content always one), and words to read.

#include "document/PageCheck.h"
#include "document/PageHTML.h"
#include "document/WebPage.h"

namespace vxfuzz {

inline bool CheckPageInput(const QByteArray &input) {
  using namespace vx;
  QList<QByteArray> pieces = input.split('\x01');
  const QByteArray edit = pieces.takeLast();
  TWebPage page;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    auto c = CreateBlock(static_cast<TBlockKind>(i % kBlockKindCount));
    const QByteArray &p = pieces[i];
    switch (c->Kind) {
      case bkPara: c->para().Text = p; break;
      case bkLink: c->link().LinkText = p; break;
      case bkImage: c->image() = {"graphics/a.gif", "", "", p, p, baNone, false}; break;
      case bkHeading: c->heading() = {p.left(1), p, baNone, false}; break;
      case bkEmail: c->email().LinkText = p; break;
      case bkLine: c->line().Width = p; break;
      case bkSound: c->sound().FileName = p; break;
    }
    page.InsertBlock(page.Count(), std::move(c));
  }
  QByteArray html = BuildPageHTML(page, QString());
  html.replace("</BODY>", edit + "</BODY>");
  for (const QByteArray &text : {html, QByteArray(), edit}) {
    for (const PageFinding &f : CheckPage(page, text)) {
      const bool active = f.kind == FindingKind::ScriptElement || f.kind == FindingKind::EventAttribute ||
                          f.kind == FindingKind::ScriptAddress;
      // Typed markup (a picture without ALT, a FONT colour) is found in
      // the HTML too.
      const bool inHTML = active || f.kind == FindingKind::PictureWithoutDescription || f.kind == FindingKind::LowContrast;
      if (f.block < -1 || f.block >= page.Count() || f.message.isEmpty()) return false;
      if (f.htmlOffset < -1 || (active && f.htmlOffset < 0) || (!inHTML && f.htmlOffset >= 0)) return false;
      if (!text.isEmpty() && f.htmlOffset >= text.size()) return false;
    }
  }
  return true;
}

}  // namespace vxfuzz
