#include "window/HtmlViewer.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QTextDocument>

namespace vx {

namespace {

// Body text the size a browser uses when a page sets none.
constexpr int kDefaultPointSize = 12;

}  // namespace

THtmlViewer::THtmlViewer(QWidget *parent) : QTextBrowser(parent) {
  // The window decides what is shown: a click on a link in the preview must
  // not carry the display off to another page, and there is no history.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  viewport()->setCursor(Qt::IBeamCursor);
  applyLook();
}

void THtmlViewer::setDefaultFontName(const QString &name) {
  m_defaultFontName = name;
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

void THtmlViewer::changeEvent(QEvent *event) {
  QTextBrowser::changeEvent(event);
  if (event->type() == QEvent::FontChange) applyLook();
}

void THtmlViewer::applyLook() {
  QFont body(m_defaultFontName);
  body.setPointSize(kDefaultPointSize);
  document()->setDefaultFont(body);
  document()->setDefaultStyleSheet(QStringLiteral("pre, tt, code, kbd, samp, xmp, listing { font-family: \"%1\"; }")
                                       .arg(m_preFontName));
  QPalette pal = palette();
  pal.setColor(QPalette::Base, m_defaultBackground);
  pal.setColor(QPalette::Text, Qt::black);
  setPalette(pal);
}

}  // namespace vx
