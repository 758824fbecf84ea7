#pragma once

// Renders the HTML 3.2 pages the program makes, off screen, over
// QTextDocument. It adds what QTextDocument's HTML subset leaves out: the
// body's BGCOLOR and tiled BACKGROUND picture (painted before the text), the
// body's TEXT and LINK colours (as a default style sheet), and pictures named
// by the page, looked up below a base folder without regard to letter case.
// The window's viewer reuses the same pieces.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTextDocument>
#include <QUrl>

#include <memory>

class QPainter;

namespace vx {

// What a page's body tag asks for; invalid colours and a null picture when
// the tag does not say.
struct HtmlBodyLook {
  QColor BgColor;
  QColor TextColor;
  QColor LinkColor;
  QString Background;  // the BACKGROUND value as written
};

class HtmlRenderer {
 public:
  HtmlRenderer();
  ~HtmlRenderer();

  // Relative picture names are resolved against this folder.
  void setBaseFolder(const QString &folder) { m_baseFolder = folder; }
  const QString &baseFolder() const { return m_baseFolder; }

  // The look the page's body tag asks for (the first "<BODY" after the head,
  // letters in any case).
  static HtmlBodyLook bodyLook(const QByteArray &html);
  // A default style sheet giving the body's text and link colours.
  static QString styleSheetFor(const HtmlBodyLook &look);

  // What a browser uses for a page that names no font: its serif family
  // at 16 pixels, and for PRE, TT and the like its monospace family at 13
  // pixels. On Debian chromium finds them through fontconfig: "Times New
  // Roman" is Liberation Serif and "Monospace" is DejaVu Sans Mono.
  static const QString kBrowserSerif;
  static const QString kBrowserMonospace;
  static constexpr int kBrowserFontPixels = 16;
  static constexpr int kBrowserMonospacePixels = 13;
  // Those fonts: named outright, never the desktop's default, so that a
  // picture of a page (a thumbnail, the shipped ones above all) comes out
  // the same on every machine.
  static QFont pageFont();
  static QString fixedFontFamily() { return kBrowserMonospace; }
  // A browser's space around the page's content (the body's margin).
  static constexpr int kBrowserBodyMargin = 8;
  // The default style sheet of a browser for the elements these pages use,
  // in what QTextDocument can follow: heading sizes and spaces, paragraph
  // spaces, the monospace family; `monospace` names that family.
  static QString browserStyleSheet(const QString &monospace);
  // Gives the lines of `doc`, once its page is read, a browser's heights
  // and its headings a browser's spaces. A browser rounds a font's ascent,
  // descent and line gap each to whole pixels and adds them, QTextDocument
  // rounds up their sum, so a line of 16-pixel Liberation Serif is 18
  // pixels high there and 19 here; and a browser keeps the fractions of a
  // heading's space (21.44 pixels above and below an H1), which
  // QTextDocument's style sheets round away.
  static void followBrowserLayout(QTextDocument &doc);
  // `doc` set up as a browser shows a page: font, style sheet (with the
  // body's colours of `look`), margin.
  static void setBrowserLook(QTextDocument &doc, const QFont &font, const QString &monospace,
                             const HtmlBodyLook &look);
  // The page's bytes as text: UTF-8, or Windows-1252 when they are not.
  static QString decode(const QByteArray &html);
  // The page's text rewritten so that QTextDocument shows what a browser
  // shows: a paragraph left open ends at the next block (QTextDocument would
  // carry its alignment into everything after it), an EMBED, which it
  // drops, becomes a picture of a small sound player of the EMBED's size,
  // and an HR, which it draws one pixel thin, a rule of the HR's thickness,
  // width and alignment.
  static QString browserForm(const QString &html);
  // Makes `doc` draw the rules browserForm puts in; before the browser form
  // is laid out (a document made by document() is prepared already).
  static void prepare(QTextDocument &doc);
  // The sound player's picture for a sound named `fileName`; drawn dimmed
  // when the file was not found.
  static QImage soundPicture(QSize size, const QString &fileName, bool found);

  // The local file a picture name of the page stands for (relative names
  // below the base folder, "file:" addresses, absolute paths), found without
  // regard to case; empty when there is none or it is on the web.
  QString localFileFor(const QString &name) const;
  // A picture the page names, or a null image. The sound player pictures
  // that browserForm puts in for EMBED tags are drawn here too.
  QImage loadImage(const QString &name) const;

  // A document of the page's browser form laid out at `width`, its pictures
  // loaded through this renderer.
  std::unique_ptr<QTextDocument> document(const QByteArray &html, int width) const;

  // Paints the page into `painter` over `size`: body colour (white when
  // none), tiled background picture, then the text from the top left.
  void paint(QPainter &painter, const QByteArray &html, QSize size) const;
  // The page as a picture of `size`.
  QImage render(const QByteArray &html, QSize size) const;

 private:
  QString m_baseFolder;
};

}  // namespace vx
