#include "platform/HtmlRenderer.h"

#include "platform/FileLookup.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTextFrame>
#include <QVariant>

namespace vx {

namespace {

// A QTextDocument whose pictures come from the renderer.
class PageDocument : public QTextDocument {
 public:
  explicit PageDocument(const HtmlRenderer &renderer) : m_renderer(renderer) {}

 protected:
  QVariant loadResource(int type, const QUrl &name) override {
    if (type == QTextDocument::ImageResource) {
      const QImage img = m_renderer.loadImage(name.toString());
      if (!img.isNull()) return img;
      return {};
    }
    return QTextDocument::loadResource(type, name);
  }

 private:
  const HtmlRenderer &m_renderer;
};

// Lower-cases A to Z only, like the page's own searches.
QByteArray lowerAZ(const QByteArray &s) {
  QByteArray out = s;
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// The value of `name=` inside one tag's text, quotes removed.
QByteArray attribute(const QByteArray &tag, const QByteArray &lowerTag, const QByteArray &name) {
  const QByteArray key = name + '=';
  qsizetype at = 0;
  while ((at = lowerTag.indexOf(key, at)) >= 0) {
    // A whole attribute name only: "LINK" must not match inside "VLINK".
    if (at == 0 || lowerTag[at - 1] == ' ' || lowerTag[at - 1] == '\t' || lowerTag[at - 1] == '\r' ||
        lowerTag[at - 1] == '\n')
      break;
    at += key.size();
  }
  if (at < 0) return {};
  qsizetype vs = at + key.size();
  qsizetype ve = vs;
  if (vs < tag.size() && tag[vs] == '"') {
    ++vs;
    ve = tag.indexOf('"', vs);
    if (ve < 0) ve = tag.size();
  } else {
    while (ve < tag.size() && tag[ve] != ' ' && tag[ve] != '\t' && tag[ve] != '\r' && tag[ve] != '\n' &&
           tag[ve] != '>')
      ++ve;
  }
  return tag.mid(vs, ve - vs).trimmed();
}

QColor colourOf(const QByteArray &value) {
  if (value.isEmpty()) return {};
  QColor c(QString::fromLatin1(value));
  if (!c.isValid() && value.size() == 6) c = QColor(QStringLiteral("#") + QString::fromLatin1(value));
  return c;
}

}  // namespace

HtmlRenderer::HtmlRenderer() = default;
HtmlRenderer::~HtmlRenderer() = default;

QString HtmlRenderer::decode(const QByteArray &html) { return DecodeStoredText(html); }

HtmlBodyLook HtmlRenderer::bodyLook(const QByteArray &html) {
  HtmlBodyLook look;
  const QByteArray lower = lowerAZ(html);
  const qsizetype headEnd = lower.indexOf("</head>");
  const qsizetype body = lower.indexOf("<body", headEnd < 0 ? 0 : headEnd);
  if (body < 0) return look;
  qsizetype end = lower.indexOf('>', body);
  if (end < 0) end = lower.size();
  const QByteArray tag = html.mid(body + 5, end - body - 5);
  const QByteArray ltag = lower.mid(body + 5, end - body - 5);
  look.BgColor = colourOf(attribute(tag, ltag, "bgcolor"));
  look.TextColor = colourOf(attribute(tag, ltag, "text"));
  look.LinkColor = colourOf(attribute(tag, ltag, "link"));
  look.Background = decode(attribute(tag, ltag, "background"));
  return look;
}

QString HtmlRenderer::styleSheetFor(const HtmlBodyLook &look) {
  QString css;
  if (look.TextColor.isValid()) css += QStringLiteral("body { color: %1; }\n").arg(look.TextColor.name());
  if (look.LinkColor.isValid()) css += QStringLiteral("a { color: %1; }\n").arg(look.LinkColor.name());
  return css;
}

QString HtmlRenderer::localFileFor(const QString &name) const {
  QString n = name.trimmed();
  if (n.isEmpty()) return {};
  const QString lower = n.toLower();
  if (lower.startsWith(QLatin1String("http:")) || lower.startsWith(QLatin1String("https:")) ||
      lower.startsWith(QLatin1String("ftp:")) || lower.startsWith(QLatin1String("mailto:")) ||
      lower.startsWith(QLatin1String("data:")))
    return {};
  if (lower.startsWith(QLatin1String("file:"))) n = QUrl(n).toLocalFile();
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString path = QDir::isAbsolutePath(n) ? n : m_baseFolder + QLatin1Char('/') + n;
  const QString found = FindFileNoCase(QDir::cleanPath(path));
  return QFileInfo(found).isFile() ? found : QString();
}

QImage HtmlRenderer::loadImage(const QString &name) const {
  const QString file = localFileFor(name);
  return file.isEmpty() ? QImage() : QImage(file);
}

std::unique_ptr<QTextDocument> HtmlRenderer::document(const QByteArray &html, int width) const {
  auto doc = std::make_unique<PageDocument>(*this);
  doc->setDefaultStyleSheet(styleSheetFor(bodyLook(html)));
  doc->setHtml(decode(html));
  doc->setTextWidth(width);
  return doc;
}

void HtmlRenderer::paint(QPainter &painter, const QByteArray &html, QSize size) const {
  const HtmlBodyLook look = bodyLook(html);
  const QRect area(QPoint(0, 0), size);
  painter.fillRect(area, look.BgColor.isValid() ? look.BgColor : QColor(Qt::white));
  if (!look.Background.isEmpty()) {
    const QImage tile = loadImage(look.Background);
    if (!tile.isNull()) painter.fillRect(area, QBrush(tile));
  }
  auto doc = document(html, size.width());
  // The body colour and picture are painted already; the document's own
  // frame background would cover them.
  QTextFrameFormat root = doc->rootFrame()->frameFormat();
  root.clearBackground();
  doc->rootFrame()->setFrameFormat(root);
  painter.save();
  painter.setClipRect(area);
  doc->drawContents(&painter, QRectF(area));
  painter.restore();
}

QImage HtmlRenderer::render(const QByteArray &html, QSize size) const {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  paint(p, html, size);
  p.end();
  return img;
}

}  // namespace vx
