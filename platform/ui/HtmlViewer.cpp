#include "platform/ui/HtmlViewer.h"

#include <QEvent>
#include <QFile>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>

namespace vx {

THtmlViewer::THtmlViewer(QWidget *parent) : QTextBrowser(parent) {
  // The window decides what is shown: a click on a link in the preview must
  // not carry the display off to another page, and there is no history.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  setTextSelectable(true);
  setBorder(true);
  // The page's own colour and picture are painted under the text.
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::IBeamCursor);
  applyLook();
}

void THtmlViewer::setBaseFolder(const QString &folder) { m_renderer.setBaseFolder(folder); }

void THtmlViewer::setBorder(bool single) {
  setFrameStyle(single ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void THtmlViewer::setScrollBars(bool shown) {
  const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setVerticalScrollBarPolicy(policy);
  setHorizontalScrollBarPolicy(policy);
}

void THtmlViewer::setTextSelectable(bool selectable) {
  setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                     : Qt::NoTextInteraction);
}

void THtmlViewer::setDefaultFontName(const QString &name) {
  m_defaultFontName = name;
  applyLook();
}

void THtmlViewer::setDefaultFontSize(int points) {
  m_defaultPointSize = points;
  applyLook();
}

void THtmlViewer::setPreFontName(const QString &name) {
  m_preFontName = name;
  applyLook();
}

void THtmlViewer::setDefaultBackground(const QColor &colour) {
  m_defaultBackground = colour;
  applyLook();
}

void THtmlViewer::LoadFromString(const QByteArray &html) {
  m_page = html;
  showPage();
}

bool THtmlViewer::LoadFromFile(const QString &fileName) {
  QFile f(fileName);
  const bool ok = f.open(QIODevice::ReadOnly);
  m_page = ok ? f.readAll() : QByteArray();
  showPage();
  return ok;
}

void THtmlViewer::showPage() {
  m_look = HtmlRenderer::bodyLook(m_page);
  m_tile = m_look.Background.isEmpty() ? QImage() : m_renderer.loadImage(m_look.Background);
  applyLook();
  setHtml(HtmlRenderer::browserForm(HtmlRenderer::decode(m_page)));
  // The body colour and picture are painted under the text; the document's
  // own frame background would cover them.
  QTextFrameFormat root = document()->rootFrame()->frameFormat();
  if (root.hasProperty(QTextFormat::BackgroundBrush)) {
    root.clearBackground();
    document()->rootFrame()->setFrameFormat(root);
  }
  viewport()->update();
}

void THtmlViewer::changeEvent(QEvent *event) {
  QTextBrowser::changeEvent(event);
  if (event->type() == QEvent::FontChange) applyLook();
}

void THtmlViewer::applyLook() {
  QFont body(m_defaultFontName);
  body.setPointSize(m_defaultPointSize);
  document()->setDefaultFont(body);
  document()->setDefaultStyleSheet(
      QStringLiteral("pre, tt, code, kbd, samp, xmp, listing { font-family: \"%1\"; }\n").arg(m_preFontName) +
      HtmlRenderer::styleSheetFor(m_look));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, m_look.BgColor.isValid() ? m_look.BgColor : m_defaultBackground);
  pal.setColor(QPalette::Text, m_look.TextColor.isValid() ? m_look.TextColor : QColor(Qt::black));
  if (m_look.LinkColor.isValid()) pal.setColor(QPalette::Link, m_look.LinkColor);
  setPalette(pal);
}

QVariant THtmlViewer::loadResource(int type, const QUrl &name) {
  if (type == QTextDocument::ImageResource) {
    const QImage img = m_renderer.loadImage(name.toString());
    if (!img.isNull()) return img;
    return {};
  }
  // Style sheets and other pages are not fetched: the preview shows the page
  // as written.
  return {};
}

void THtmlViewer::paintEvent(QPaintEvent *event) {
  {
    QPainter p(viewport());
    const QRect area = event->rect();
    p.fillRect(area, palette().color(QPalette::Base));
    if (!m_tile.isNull()) {
      // The picture moves with the page as it scrolls, as in a browser.
      p.setBrushOrigin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
      p.fillRect(area, QBrush(m_tile));
    }
  }
  QTextBrowser::paintEvent(event);
}

}  // namespace vx
