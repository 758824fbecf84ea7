#pragma once

// The program's page display: the page renderer inside a widget. It shows
// the pages this program makes the way a browser would: the body's colour
// and tiled background picture (scrolling with the page), its text and link
// colours, pictures and sounds named by the page found below the HTML folder
// whatever their letter case, sounds shown as a small player. The text can
// be selected; a click on a link goes nowhere, as the window decides what is
// shown.

#include "platform/HtmlRenderer.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextBrowser>

class QThread;

namespace vx {

class THtmlViewer : public QTextBrowser {
  Q_OBJECT
  Q_PROPERTY(QString defaultFontName READ defaultFontName WRITE setDefaultFontName)
  Q_PROPERTY(QString preFontName READ preFontName WRITE setPreFontName)
  Q_PROPERTY(QColor defaultBackground READ defaultBackground WRITE setDefaultBackground)
  Q_PROPERTY(int defaultFontSize READ defaultFontSize WRITE setDefaultFontSize)

 public:
  explicit THtmlViewer(QWidget *parent = nullptr);
  ~THtmlViewer() override;

  // Where the page's relative picture, sound and background names are
  // looked up (the HTML folder).
  void setBaseFolder(const QString &folder);
  QString baseFolder() const { return m_renderer.baseFolder(); }

  // Shows a page given as its bytes (UTF-8, or older Windows-1252 text). A
  // long page shows its start at once and is read whole in the background;
  // pageShown() says when it is all there.
  void LoadFromString(const QByteArray &html);
  // Shows the page in a file; false (and an empty page) when it cannot be
  // read.
  bool LoadFromFile(const QString &fileName);
  // The bytes of the page shown.
  const QByteArray &pageBytes() const { return m_page; }

  // A single sunken border or none.
  void setBorder(bool single);
  // Both scroll bars as needed, or none.
  void setScrollBars(bool shown);
  // Whether the text can be selected with the mouse and keys.
  void setTextSelectable(bool selectable);

  // The family of body text that the page does not style itself.
  QString defaultFontName() const { return m_defaultFontName; }
  void setDefaultFontName(const QString &name);
  // The size of that text in pixels (16, a browser's own, unless set).
  int defaultFontSize() const { return m_defaultPixelSize; }
  void setDefaultFontSize(int points);
  // The family of PRE, TT, CODE and similar text.
  QString preFontName() const { return m_preFontName; }
  void setPreFontName(const QString &name);
  // The page colour when the page gives none.
  QColor defaultBackground() const { return m_defaultBackground; }
  void setDefaultBackground(const QColor &colour);

  // What the page's body tag asked for, as shown.
  const HtmlBodyLook &bodyLook() const { return m_look; }
  // The page last loaded is shown whole.
  bool pageComplete() const { return m_complete; }
  // A long page is being read in the background (perhaps one no longer
  // wanted).
  bool isReading() const { return m_reader != nullptr; }

  // Pages up to this many bytes are read at once; of a longer one, the
  // first this many bytes (to a line's end) are shown while it is read.
  static constexpr qsizetype kReadAtOnce = 16 * 1024;

 signals:
  // The page last loaded is shown whole.
  void pageShown();

 protected:
  QVariant loadResource(int type, const QUrl &name) override;
  void paintEvent(QPaintEvent *event) override;
  // The display keeps its own page fonts when the window's font changes.
  void changeEvent(QEvent *event) override;

 private:
  void applyLook();
  void showPage();
  // Reads the page's browser form into `doc` with the display's look.
  static void readInto(QTextDocument &doc, const QByteArray &html, const QFont &font, const QString &css,
                       qreal margin);
  void startReading();
  void adopt(QTextDocument *doc, quint64 generation);
  // Shows `doc` in place of the document shown.
  void install(QTextDocument *doc, bool keepScroll);
  void retire(QTextDocument *old);

  HtmlRenderer m_renderer;
  QByteArray m_page;
  HtmlBodyLook m_look;
  QImage m_tile;
  QString m_defaultFontName = HtmlRenderer::kBrowserSerif;
  QString m_preFontName = HtmlRenderer::kBrowserMonospace;
  QColor m_defaultBackground = Qt::white;
  int m_defaultPixelSize = HtmlRenderer::kBrowserFontPixels;
  bool m_complete = true;
  // Each load counts; a page read in the background for an older one is
  // dropped.
  quint64 m_generation = 0;
  // The one reader at work, and whether another load waits for it.
  QThread *m_reader = nullptr;
  bool m_readAgain = false;
  QList<QThread *> m_removers;
};

}  // namespace vx
