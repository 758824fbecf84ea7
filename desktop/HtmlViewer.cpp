#include "desktop/HtmlViewer.h"

#include <QEvent>
#include <QFile>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QThread>

#include <memory>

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

THtmlViewer::~THtmlViewer() {
  // A reader still at work holds nothing of this display but must end
  // before the program may.
  if (m_reader) {
    m_reader->wait();
    delete m_reader;
  }
  for (QThread *remover : std::as_const(m_removers)) {
    remover->wait();
    delete remover;
  }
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
  // By the mouse only: a text cursor blinking in a page that cannot be
  // edited would only confuse.
  setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

void THtmlViewer::setDefaultFontName(const QString &name) {
  m_defaultFontName = name;
  applyLook();
}

void THtmlViewer::setDefaultFontSize(int pixels) {
  m_defaultPixelSize = pixels;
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

void THtmlViewer::readInto(QTextDocument &doc, const QByteArray &html, const QFont &font, const QString &css,
                           qreal margin) {
  doc.setDefaultFont(font);
  doc.setDefaultStyleSheet(css);
  doc.setDocumentMargin(margin);
  doc.setHtml(HtmlRenderer::browserForm(HtmlRenderer::decode(html)));
  HtmlRenderer::followBrowserLayout(doc);
  // The body colour and picture are painted under the text; the document's
  // own frame background would cover them.
  QTextFrameFormat root = doc.rootFrame()->frameFormat();
  if (root.hasProperty(QTextFormat::BackgroundBrush)) {
    root.clearBackground();
    doc.rootFrame()->setFrameFormat(root);
  }
}

void THtmlViewer::showPage() {
  ++m_generation;
  m_look = HtmlRenderer::bodyLook(m_page);
  m_tile = m_look.Background.isEmpty() ? QImage() : m_renderer.loadImage(m_look.Background);
  applyLook();
  auto doc = std::make_unique<QTextDocument>();
  if (m_page.size() <= kReadAtOnce) {
    readInto(*doc, m_page, document()->defaultFont(), document()->defaultStyleSheet(), document()->documentMargin());
    install(doc.release(), false);
    m_complete = true;
    // A long page waiting to be read is no longer wanted.
    m_readAgain = false;
    emit pageShown();
    return;
  }
  // A long page: its start now, the whole as soon as it is read. Reading
  // takes about as long as the page is, and the start is what the display
  // shows first.
  qsizetype cut = m_page.indexOf('\n', kReadAtOnce);
  if (cut < 0) cut = m_page.size();
  readInto(*doc, m_page.left(cut + 1), document()->defaultFont(), document()->defaultStyleSheet(),
           document()->documentMargin());
  install(doc.release(), false);
  m_complete = false;
  if (m_reader)
    m_readAgain = true;
  else
    startReading();
}

void THtmlViewer::startReading() {
  m_readAgain = false;
  const quint64 generation = m_generation;
  const QByteArray page = m_page;
  const QFont font = document()->defaultFont();
  const QString css = document()->defaultStyleSheet();
  const qreal margin = document()->documentMargin();
  // The document is made in the reader's thread and handed to this one.
  auto done = std::make_shared<std::unique_ptr<QTextDocument>>();
  QThread *gui = thread();
  m_reader = QThread::create([done, page, font, css, margin, gui] {
    auto doc = std::make_unique<QTextDocument>();
    readInto(*doc, page, font, css, margin);
    doc->moveToThread(gui);
    *done = std::move(doc);
  });
  connect(m_reader, &QThread::finished, this, [this, done, generation] {
    m_reader->deleteLater();
    m_reader = nullptr;
    if (*done) adopt(done->release(), generation);
    if (m_readAgain) startReading();
  });
  m_reader->start();
}

void THtmlViewer::adopt(QTextDocument *doc, quint64 generation) {
  if (generation != m_generation) {
    delete doc;
    return;
  }
  // The user may have scrolled in the start already.
  install(doc, true);
  m_complete = true;
  emit pageShown();
}

void THtmlViewer::install(QTextDocument *doc, bool keepScroll) {
  const int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
  // The document the display started with belongs to its text control,
  // which deletes it on the change; the ones read here belong to the display.
  QTextDocument *old = document();
  const bool ours = old->parent() == this;
  doc->setParent(this);
  // Laid out here, in this thread, whichever thread read it.
  HtmlRenderer::prepare(*doc);
  setDocument(doc);
  if (ours) retire(old);
  if (keepScroll) {
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
  }
  viewport()->update();
}

void THtmlViewer::retire(QTextDocument *old) {
  // A long page takes as long to take apart as to read: in a thread of its
  // own, so the new page shows meanwhile.
  if (old->blockCount() < 4096) {
    delete old;
    return;
  }
  old->setParent(nullptr);
  // Its layout runs a timer of this thread: it goes here.
  old->setDocumentLayout(nullptr);
  QThread *remover = QThread::create([old] { delete old; });
  old->moveToThread(remover);
  m_removers.append(remover);
  connect(remover, &QThread::finished, this, [this, remover] {
    m_removers.removeOne(remover);
    remover->deleteLater();
  });
  remover->start();
}

void THtmlViewer::changeEvent(QEvent *event) {
  QTextBrowser::changeEvent(event);
  if (event->type() == QEvent::FontChange) applyLook();
}

void THtmlViewer::applyLook() {
  QFont body(m_defaultFontName);
  body.setPixelSize(m_defaultPixelSize);
  HtmlRenderer::setBrowserLook(*document(), body, m_preFontName, m_look);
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
