#include "platform/HtmlRenderer.h"

#include "platform/FileLookup.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>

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


// ---- the browser form of a page ----

// Where browserForm's sound pictures come from: "vx-sound:WxH/" and the
// sound's name, percent-encoded.
const QLatin1String kEmbedScheme("vx-sound:");
constexpr int kEmbedWidth = 144;
constexpr int kEmbedHeight = 61;
constexpr int kEmbedMaxSide = 2000;

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'); }

bool isSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
         c == QLatin1Char('\f');
}

// Start tags that end an open paragraph, as browsers parse pages without a
// document type. TABLE is not among them there.
bool startEndsParagraph(const QString &tag) {
  static const char *const kTags[] = {"address", "article", "aside",  "blockquote", "center", "details", "dialog",
                                      "dir",     "div",     "dl",     "dd",         "dt",     "fieldset", "figcaption",
                                      "figure",  "footer",  "form",   "h1",         "h2",     "h3",      "h4",
                                      "h5",      "h6",      "header", "hgroup",     "hr",     "li",      "listing",
                                      "main",    "menu",    "nav",    "ol",         "p",      "plaintext", "pre",
                                      "section", "summary", "ul",     "xmp"};
  return std::any_of(std::begin(kTags), std::end(kTags), [&](const char *t) { return tag == QLatin1String(t); });
}

// End tags that end a paragraph open inside them.
bool endEndsParagraph(const QString &tag) {
  static const char *const kTags[] = {"address", "article", "aside",  "blockquote", "body",   "center", "details",
                                      "dialog",  "dir",     "div",    "dl",         "dd",     "dt",     "fieldset",
                                      "figcaption", "figure", "footer", "form",     "header", "hgroup", "html",
                                      "li",      "listing", "main",   "menu",       "nav",    "ol",     "pre",
                                      "section", "summary", "ul",     "td",         "th",     "tr",     "caption"};
  return std::any_of(std::begin(kTags), std::end(kTags), [&](const char *t) { return tag == QLatin1String(t); });
}

// Blocks whose end QTextDocument does not always see.
bool separatesBlocks(const QString &tag) {
  static const char *const kTags[] = {"address", "blockquote", "center", "div", "h1", "h2", "h3", "h4",
                                      "h5",      "h6",         "p",      "pre", "ul", "ol", "dl"};
  return std::any_of(std::begin(kTags), std::end(kTags), [&](const char *t) { return tag == QLatin1String(t); });
}

// Elements whose white space is shown as written.
bool isPreformatted(const QString &tag) {
  return tag == QLatin1String("pre") || tag == QLatin1String("xmp") || tag == QLatin1String("listing") ||
         tag == QLatin1String("plaintext") || tag == QLatin1String("textarea");
}

// Tags before which a line ends: a line break, and the start or end of a
// block.
bool endsLine(const QString &tag, bool closing) {
  if (tag == QLatin1String("br")) return !closing;
  if (separatesBlocks(tag) || tag == QLatin1String("table") || tag == QLatin1String("tr") ||
      tag == QLatin1String("td") || tag == QLatin1String("th") || tag == QLatin1String("li"))
    return true;
  return closing ? endEndsParagraph(tag) : startEndsParagraph(tag);
}

// Whether what follows `at`, after white space, is text or an inline tag
// rather than a block's start or end (or the end of the page).
bool inlineFollows(const QString &html, qsizetype at) {
  for (;;) {
    while (at < html.size() && isSpace(html[at])) ++at;
    if (!QStringView(html).mid(at).startsWith(QLatin1String("<!--"))) break;
    const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
    if (end < 0) return false;
    at = end + 3;
  }
  if (at >= html.size()) return false;
  if (html[at] != QLatin1Char('<')) return true;
  qsizetype ns = at + 1;
  const bool closing = ns < html.size() && html[ns] == QLatin1Char('/');
  if (closing) ++ns;
  qsizetype ne = ns;
  while (ne < html.size() && isNameChar(html[ne])) ++ne;
  if (ne == ns) return true;
  const QString name = html.mid(ns, ne - ns).toLower();
  if (name == QLatin1String("table") || name == QLatin1String("body") || name == QLatin1String("html")) return false;
  return !(closing ? endEndsParagraph(name) || separatesBlocks(name) : startEndsParagraph(name));
}

// One tag's attributes, names in lower case, values unquoted.
struct TagAttribute {
  QString name;
  QString value;
};

QList<TagAttribute> tagAttributes(QStringView body) {
  QList<TagAttribute> out;
  qsizetype i = 0;
  const qsizetype n = body.size();
  while (i < n) {
    while (i < n && (isSpace(body[i]) || body[i] == QLatin1Char('/'))) ++i;
    const qsizetype ns = i;
    while (i < n && !isSpace(body[i]) && body[i] != QLatin1Char('=') && body[i] != QLatin1Char('/')) ++i;
    if (i == ns) break;
    TagAttribute a{body.mid(ns, i - ns).toString().toLower(), {}};
    while (i < n && isSpace(body[i])) ++i;
    if (i < n && body[i] == QLatin1Char('=')) {
      ++i;
      while (i < n && isSpace(body[i])) ++i;
      if (i < n && (body[i] == QLatin1Char('"') || body[i] == QLatin1Char('\''))) {
        const QChar q = body[i++];
        const qsizetype vs = i;
        while (i < n && body[i] != q) ++i;
        a.value = body.mid(vs, i - vs).toString();
        if (i < n) ++i;
      } else {
        const qsizetype vs = i;
        while (i < n && !isSpace(body[i])) ++i;
        a.value = body.mid(vs, i - vs).toString();
      }
    }
    out.append(std::move(a));
  }
  return out;
}

QString attributeOf(const QList<TagAttribute> &attributes, QLatin1String name) {
  for (const TagAttribute &a : attributes)
    if (a.name == name) return a.value;
  return {};
}

bool hasAttribute(const QList<TagAttribute> &attributes, QLatin1String name) {
  return std::any_of(attributes.begin(), attributes.end(), [&](const TagAttribute &a) { return a.name == name; });
}

// A pixel size from WIDTH or HEIGHT ("144", "144px"); `fallback` for none.
int pixelSize(const QString &text, int fallback) {
  qsizetype digits = 0;
  while (digits < text.size() && text[digits].isDigit()) ++digits;
  bool ok = false;
  const int v = text.left(digits).toInt(&ok);
  return ok && v > 0 ? std::min(v, kEmbedMaxSide) : fallback;
}

// The IMG that stands for an EMBED; empty for a hidden one, which browsers
// do not show.
QString embedAsImage(QStringView tagBody) {
  const QList<TagAttribute> attrs = tagAttributes(tagBody);
  if (hasAttribute(attrs, QLatin1String("hidden"))) {
    const QString hidden = attributeOf(attrs, QLatin1String("hidden")).toLower();
    if (hidden != QLatin1String("false") && hidden != QLatin1String("no")) return {};
  }
  const int w = pixelSize(attributeOf(attrs, QLatin1String("width")), kEmbedWidth);
  const int h = pixelSize(attributeOf(attrs, QLatin1String("height")), kEmbedHeight);
  const QString src = attributeOf(attrs, QLatin1String("src"));
  const QString url = kEmbedScheme + QStringLiteral("%1x%2/").arg(w).arg(h) +
                      QString::fromLatin1(QUrl::toPercentEncoding(src));
  // Built by joining: the percent signs of the name are no placeholders.
  QString img = QStringLiteral("<IMG SRC=\"") + url + QStringLiteral("\" WIDTH=") + QString::number(w) +
                QStringLiteral(" HEIGHT=") + QString::number(h);
  const QString align = attributeOf(attrs, QLatin1String("align"));
  if (!align.isEmpty()) img += QStringLiteral(" ALIGN=\"") + align.toHtmlEscaped() + QLatin1Char('"');
  if (!src.isEmpty()) img += QStringLiteral(" ALT=\"") + src.toHtmlEscaped() + QLatin1Char('"');
  return img + QLatin1Char('>');
}

// A horizontal rule, as a picture QTextDocument lays out at its real
// thickness (it draws every HR one pixel thin): "vx-rule:SIZE/WIDTH/INK",
// WIDTH a number of pixels or a percentage of the page's width, INK
// "shade" for the sunken look or a colour for a solid rule.
const QLatin1String kRuleScheme("vx-rule:");
constexpr int kRuleMaxSize = 2000;
// A browser's space above and below a rule (half a line).
constexpr int kRuleMargin = 8;

struct Rule {
  int size = 2;
  int width = 100;
  bool percent = true;
  QColor solid;  // invalid: the sunken look
};

// The rule an HR tag asks for, read as browsers read it: SIZE in pixels
// (2 when not given, at least 1), WIDTH in pixels or per cent of the page
// (all of it when not given), NOSHADE or COLOR for a solid rule.
Rule ruleOf(const QList<TagAttribute> &attrs) {
  Rule rule;
  const auto number = [](const QString &text, bool *ok) {
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit()) ++digits;
    return text.left(std::min<qsizetype>(digits, 6)).toInt(ok);
  };
  bool ok = false;
  const int size = number(attributeOf(attrs, QLatin1String("size")).trimmed(), &ok);
  if (ok) rule.size = std::clamp(size, 1, kRuleMaxSize);
  const QString widthText = attributeOf(attrs, QLatin1String("width")).trimmed();
  const int width = number(widthText, &ok);
  if (ok && width > 0) {
    rule.percent = widthText.endsWith(QLatin1Char('%'));
    rule.width = rule.percent ? std::min(width, 100) : std::min(width, kRuleMaxSize * 4);
  }
  const QColor colour = colourOf(attributeOf(attrs, QLatin1String("color")).toLatin1());
  if (colour.isValid())
    rule.solid = colour;
  else if (hasAttribute(attrs, QLatin1String("noshade")))
    rule.solid = QColor(0x80, 0x80, 0x80);
  return rule;
}

// The block that stands for an HR: the rule's picture alone on a line,
// centred unless the HR says otherwise, with a browser's space around it.
QString ruleAsBlock(QStringView tagBody) {
  const QList<TagAttribute> attrs = tagAttributes(tagBody);
  const Rule rule = ruleOf(attrs);
  QString align = attributeOf(attrs, QLatin1String("align")).trimmed().toLower();
  if (align != QLatin1String("left") && align != QLatin1String("right")) align = QStringLiteral("center");
  const QString ink = rule.solid.isValid() ? rule.solid.name().mid(1) : QStringLiteral("shade");
  // The tiny font keeps the line no higher than the rule. Built by joining,
  // as no part is a placeholder.
  const QString margin = QString::number(kRuleMargin);
  return QStringLiteral("<DIV ALIGN=\"") + align + QStringLiteral("\" STYLE=\"margin-top:") + margin +
         QStringLiteral("px; margin-bottom:") + margin + QStringLiteral("px; font-size:1px; line-height:") +
         QString::number(rule.size) + QStringLiteral("px; -qt-line-height-type:fixed\"><IMG SRC=\"") +
         kRuleScheme + QString::number(rule.size) + QLatin1Char('/') + QString::number(rule.width) +
         (rule.percent ? QStringLiteral("%") : QString()) + QLatin1Char('/') + ink + QStringLiteral("\"></DIV>");
}

// What a rule's picture name says; nothing for another picture.
std::optional<Rule> ruleNamed(const QString &name) {
  if (!name.startsWith(kRuleScheme)) return std::nullopt;
  const QStringList parts = name.mid(kRuleScheme.size()).split(QLatin1Char('/'));
  if (parts.size() != 3) return std::nullopt;
  Rule rule;
  rule.size = std::clamp(parts[0].toInt(), 1, kRuleMaxSize);
  rule.percent = parts[1].endsWith(QLatin1Char('%'));
  rule.width = std::max(1, (rule.percent ? parts[1].chopped(1) : parts[1]).toInt());
  if (parts[2] != QLatin1String("shade")) rule.solid = QColor(QLatin1Char('#') + parts[2]);
  return rule;
}

// Lays out and draws the rules' pictures; every other picture goes to the
// layout's own handler.
class RuleObjects final : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  RuleObjects(QTextObjectInterface *pictures, QObject *parent) : QObject(parent), m_pictures(pictures) {}

  QSizeF intrinsicSize(QTextDocument *doc, int position, const QTextFormat &format) override {
    const std::optional<Rule> rule = ruleNamed(format.toImageFormat().name());
    if (!rule) return m_pictures ? m_pictures->intrinsicSize(doc, position, format) : QSizeF();
    // A per cent is of the page's width inside its margins, as in a browser.
    const qreal page = std::max<qreal>(0, doc->textWidth() - 2 * doc->documentMargin());
    const qreal width = rule->percent ? page * rule->width / 100.0 : rule->width;
    return QSizeF(std::max<qreal>(1, std::floor(width)), rule->size);
  }

  void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int position,
                  const QTextFormat &format) override {
    const std::optional<Rule> rule = ruleNamed(format.toImageFormat().name());
    if (!rule) {
      if (m_pictures) m_pictures->drawObject(painter, rect, doc, position, format);
      return;
    }
    // The rule fills its line, which is as high as the rule: QTextDocument
    // places a picture in a line of fixed height by the font's baseline,
    // some pixels above the line's top.
    qreal top = rect.top();
    const QTextBlock block = doc->findBlock(position);
    if (const QTextLayout *layout = block.layout()) {
      const QTextLine line = layout->lineForTextPosition(position - block.position());
      if (line.isValid() && line.lineNumber() == 0) top = layout->position().y();
    }
    const QRect box(QPoint(qRound(rect.left()), qRound(top)), QSize(qRound(rect.width()), rule->size));
    if (rule->solid.isValid()) {
      painter->fillRect(box, rule->solid);
      return;
    }
    // Sunken, as browsers draw a rule: a darker edge at the top and left, a
    // lighter one at the bottom and right, the page showing inside.
    const QColor dark(0x9A, 0x9A, 0x9A), light(0xEE, 0xEE, 0xEE);
    if (box.height() == 1) {
      painter->fillRect(box, dark);
      return;
    }
    painter->fillRect(QRect(box.left(), box.bottom(), box.width(), 1), light);
    painter->fillRect(QRect(box.right(), box.top(), 1, box.height()), light);
    painter->fillRect(QRect(box.left(), box.top(), box.width() - 1, 1), dark);
    painter->fillRect(QRect(box.left(), box.top(), 1, box.height() - 1), dark);
  }

 private:
  QTextObjectInterface *m_pictures;
};

// Where the tag that starts at `at` (its "<") ends, one past its ">",
// quoted values skipped; the text's end when it is not closed.
qsizetype tagEnd(const QString &html, qsizetype at) {
  QChar quote;
  for (qsizetype i = at + 1; i < html.size(); ++i) {
    const QChar c = html[i];
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('"')) {
      // Only a quote that opens a value counts: one after "=".
      qsizetype b = i - 1;
      while (b > at && isSpace(html[b])) --b;
      if (html[b] == QLatin1Char('=')) quote = c;
    } else if (c == QLatin1Char('>')) {
      return i + 1;
    }
  }
  return html.size();
}

// The tag ended by `</name>` after `from`, case ignored: one past its ">", or
// the text's end.
qsizetype skipPast(const QString &html, qsizetype from, const QString &name) {
  const QString close = QStringLiteral("</") + name;
  const qsizetype at = html.indexOf(close, from, Qt::CaseInsensitive);
  if (at < 0) return html.size();
  return tagEnd(html, at);
}

}  // namespace

HtmlRenderer::HtmlRenderer() = default;
HtmlRenderer::~HtmlRenderer() = default;

QString HtmlRenderer::decode(const QByteArray &html) { return DecodeStoredText(html); }

QFont HtmlRenderer::pageFont() {
  QFont f(kBrowserSerif);
  f.setPixelSize(kBrowserFontPixels);
  return f;
}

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

// A browser's space above and below a heading of each level, in pixels.
constexpr qreal kHeadingSpace[6] = {21.44, 19.92, 18.72, 21.28, 22.18, 24.97};

const QString HtmlRenderer::kBrowserSerif = QStringLiteral("Liberation Serif");
const QString HtmlRenderer::kBrowserMonospace = QStringLiteral("DejaVu Sans Mono");

QString HtmlRenderer::browserStyleSheet(const QString &monospace) {
  // Sizes and spaces in pixels of a 16-pixel font: headings 2, 1.5, 1.17,
  // 1, 0.83 and 0.67 times it (32, 24, 18.72, 16, 13.28, 10.72; whole
  // pixels here) with 0.67, 0.83, 1, 1.33, 1.67 and 2.33 of their own size
  // above and below (the fractions follow in followBrowserLayout);
  // paragraphs a line above and below.
  return QStringLiteral(
             "h1 { font-size: 32px; margin-top: 21px; margin-bottom: 21px; }\n"
             "h2 { font-size: 24px; margin-top: 20px; margin-bottom: 20px; }\n"
             "h3 { font-size: 19px; margin-top: 19px; margin-bottom: 19px; }\n"
             "h4 { font-size: 16px; margin-top: 21px; margin-bottom: 21px; }\n"
             "h5 { font-size: 13px; margin-top: 22px; margin-bottom: 22px; }\n"
             "h6 { font-size: 11px; margin-top: 25px; margin-bottom: 25px; }\n"
             "p { margin-top: 16px; margin-bottom: 16px; }\n"
             "pre { margin-top: 13px; margin-bottom: 13px; }\n"
             "pre, tt, code, kbd, samp, xmp, listing { font-family: \"%1\"; font-size: 13px; }\n")
      .arg(monospace);
}

void HtmlRenderer::followBrowserLayout(QTextDocument &doc) {
  // The difference for each font, by its key.
  QHash<QString, int> difference;
  const QFont base = doc.defaultFont();
  const auto differenceFor = [&](const QFont &font) {
    const QString key = font.key();
    const auto known = difference.constFind(key);
    if (known != difference.constEnd()) return *known;
    const QFontMetricsF m(font);
    const int browser = qRound(m.ascent()) + qRound(m.descent()) + qRound(m.leading());
    const int ours = static_cast<int>(std::ceil(m.ascent() + m.descent() + m.leading() - 1e-6));
    return *difference.insert(key, browser - ours);
  };
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    // A block of pictures alone has no text to give its lines a height, in
    // both; a rule's block has the rule's own.
    if (block.blockFormat().lineHeightType() == QTextBlockFormat::FixedHeight) continue;
    bool text = block.length() <= 1;
    // The block's largest font sets its lines' height in both.
    QFont tallest = block.charFormat().font().resolve(base);
    qreal height = QFontMetricsF(tallest).height();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isImageFormat()) continue;
      text = true;
      const QFont font = format.font().resolve(base);
      const qreal h = QFontMetricsF(font).height();
      if (h > height) tallest = font, height = h;
    }
    if (!text) continue;
    const int d = differenceFor(tallest);
    QTextBlockFormat format = block.blockFormat();
    bool changed = false;
    if (d != 0 || format.lineHeightType() != QTextBlockFormat::SingleHeight) {
      format.setLineHeight(d, QTextBlockFormat::LineDistanceHeight);
      changed = true;
    }
    const int level = format.headingLevel();
    if (level >= 1 && level <= 6) {
      // What the style sheet asked for, to the fraction; a space the page
      // took away itself stays away.
      const qreal space = kHeadingSpace[level - 1];
      if (format.topMargin() > 0) format.setTopMargin(space);
      if (format.bottomMargin() > 0) format.setBottomMargin(space);
      changed = true;
    }
    if (changed) QTextCursor(block).setBlockFormat(format);
  }
}

void HtmlRenderer::setBrowserLook(QTextDocument &doc, const QFont &font, const QString &monospace,
                                  const HtmlBodyLook &look) {
  doc.setDefaultFont(font);
  doc.setDefaultStyleSheet(browserStyleSheet(monospace) + styleSheetFor(look));
  doc.setDocumentMargin(kBrowserBodyMargin);
}

QString HtmlRenderer::browserForm(const QString &html) {
  QString out;
  out.reserve(html.size() + html.size() / 16);
  // Whether a paragraph is open, per table level: a table in a paragraph
  // does not end it, and a paragraph in a table cell ends with the cell.
  QList<bool> open{false};
  // Open elements whose white space counts.
  int preformatted = 0;
  // Whether the line being read has anything to show yet.
  bool lineHasContent = false;
  qsizetype copied = 0;
  qsizetype i = 0;
  const qsizetype n = html.size();
  while (i < n) {
    const qsizetype textStart = i;
    const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
    if (lt < 0) break;
    if (lt + 1 >= n) break;
    if (html[lt + 1] == QLatin1Char('!')) {
      // A comment or a declaration passes unchanged.
      qsizetype end;
      if (QStringView(html).mid(lt).startsWith(QLatin1String("<!--"))) {
        end = html.indexOf(QLatin1String("-->"), lt + 4);
        end = end < 0 ? n : end + 3;
      } else {
        end = tagEnd(html, lt);
      }
      i = end;
      continue;
    }
    const bool closing = html[lt + 1] == QLatin1Char('/');
    const qsizetype ns = lt + (closing ? 2 : 1);
    qsizetype ne = ns;
    while (ne < n && isNameChar(html[ne])) ++ne;
    if (ne == ns || !html[ns].isLetter()) {
      // A "<" that starts no tag is text.
      lineHasContent = true;
      i = lt + 1;
      continue;
    }
    const QString name = html.mid(ns, ne - ns).toLower();
    const qsizetype end = tagEnd(html, lt);
    if (std::any_of(html.begin() + textStart, html.begin() + lt, [](QChar c) { return !isSpace(c); }) ||
        (!closing && (name == QLatin1String("img") || name == QLatin1String("embed"))))
      lineHasContent = true;

    // Inside a preformatted element every blank counts, up to its end tag.
    if (isPreformatted(name) && !closing) ++preformatted;
    if (preformatted == 0 && endsLine(name, closing)) {
      // A browser drops the blanks that end a line; QTextDocument keeps
      // them and so centres or right-aligns the line a blank's width off.
      qsizetype blank = lt;
      while (blank > std::max(textStart, copied) && isSpace(html[blank - 1])) --blank;
      if (blank < lt) {
        out += QStringView(html).mid(copied, blank - copied);
        copied = lt;
      }
    }
    if (isPreformatted(name) && closing) preformatted = std::max(0, preformatted - 1);

    if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
      i = skipPast(html, end, name);
      continue;
    }
    if (!closing && name == QLatin1String("embed")) {
      out += QStringView(html).mid(copied, lt - copied);
      const qsizetype bodyEnd = end > ne && html[end - 1] == QLatin1Char('>') ? end - 1 : end;
      out += embedAsImage(QStringView(html).mid(ne, bodyEnd - ne));
      copied = i = end;
      continue;
    }
    if (closing && name == QLatin1String("embed")) {
      out += QStringView(html).mid(copied, lt - copied);
      copied = i = end;
      continue;
    }

    const bool endsParagraph = closing ? (name == QLatin1String("p") || endEndsParagraph(name) ||
                                          (name == QLatin1String("table") && open.size() > 1))
                                       : startEndsParagraph(name) ||
                                             (open.size() > 1 && (name == QLatin1String("td") ||
                                                                  name == QLatin1String("th") ||
                                                                  name == QLatin1String("tr")));
    if (endsParagraph && open.last()) {
      out += QStringView(html).mid(copied, lt - copied);
      copied = lt;
      // A paragraph's own end tag closes it; any other gets one first.
      if (!(closing && name == QLatin1String("p"))) out += QLatin1String("</P>");
    }
    if (endsParagraph) open.last() = false;
    if (!closing && name == QLatin1String("hr") && open.size() == 1) {
      // In a table cell a per cent would be of the cell, which the layout
      // does not know yet: a rule there stays as it was.
      out += QStringView(html).mid(copied, lt - copied);
      const qsizetype bodyEnd = end > ne && html[end - 1] == QLatin1Char('>') ? end - 1 : end;
      out += ruleAsBlock(QStringView(html).mid(ne, bodyEnd - ne));
      // White space after it would join the rule's line and push it aside.
      qsizetype next = end;
      while (next < n && isSpace(html[next])) ++next;
      // Nor may the text after it (see separatesBlocks).
      if (inlineFollows(html, next)) out += QLatin1String("<DIV></DIV>");
      copied = i = next;
      continue;
    }
    if (closing && separatesBlocks(name) && inlineFollows(html, end)) {
      // QTextDocument runs what follows some blocks (a DIV that ends in text,
      // a CENTER followed by a picture) into that block; an empty DIV after
      // the block keeps them apart.
      out += QStringView(html).mid(copied, end - copied);
      out += QLatin1String("<DIV></DIV>");
      copied = end;
    }
    if (!closing) {
      // Browsers take a colour of six hexadecimal digits without its "#"
      // (the style wizard's sample writes them so); QTextDocument turns it
      // into black.
      const QStringView tag = QStringView(html).mid(lt, end - lt);
      if (tag.contains(QLatin1String("color"), Qt::CaseInsensitive)) {
        // One per thread: pages are read in the background as well.
        thread_local const QRegularExpression bare(
            QStringLiteral("(\\b(?:color|bgcolor)\\s*=\\s*)([\"']?)([0-9A-Fa-f]{6})\\2(?=[\\s>/]|$)"),
            QRegularExpression::CaseInsensitiveOption);
        QString fixed = tag.toString();
        fixed.replace(bare, QStringLiteral("\\1\\2#\\3\\2"));
        if (fixed.size() != tag.size()) {
          out += QStringView(html).mid(copied, lt - copied);
          out += fixed;
          copied = end;
        }
      }
    }
    if (!closing && name == QLatin1String("br") && preformatted == 0 && !inlineFollows(html, end)) {
      // A line break that ends a block ends the line it is on; where that
      // line is empty, it is a line of its own. QTextDocument would start
      // another line after it in both cases.
      out += QStringView(html).mid(copied, lt - copied);
      if (!lineHasContent) out += QLatin1String("<DIV>&nbsp;</DIV>");
      lineHasContent = false;
      copied = i = end;
      continue;
    }
    if (endsLine(name, closing)) lineHasContent = false;
    if (!closing && name == QLatin1String("br") && preformatted == 0) {
      // Nor does a line begin with the blanks after a line break.
      qsizetype next = end;
      while (next < n && isSpace(html[next])) ++next;
      if (next > end) {
        out += QStringView(html).mid(copied, end - copied);
        copied = i = next;
        continue;
      }
    }
    if (!closing && name == QLatin1String("p")) open.last() = true;
    if (!closing && name == QLatin1String("table")) open.append(false);
    if (closing && name == QLatin1String("table") && open.size() > 1) open.removeLast();
    i = end;
  }
  // Nor do the blanks after the page's end belong to its last line.
  qsizetype last = n;
  while (preformatted == 0 && last > std::max(i, copied) && isSpace(html[last - 1])) --last;
  out += QStringView(html).mid(copied, last - copied);
  return out;
}

QImage HtmlRenderer::soundPicture(QSize size, const QString &fileName, bool found) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  if (size.width() < 4 || size.height() < 4) return img;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(img.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient face(box.topLeft(), box.bottomLeft());
  face.setColorAt(0, found ? QColor(0xF4, 0xF6, 0xFA) : QColor(0xEE, 0xEE, 0xEE));
  face.setColorAt(1, found ? QColor(0xC9, 0xD3, 0xE3) : QColor(0xD0, 0xD0, 0xD0));
  p.setPen(QPen(found ? QColor(0x4A, 0x5E, 0x80) : QColor(0x90, 0x90, 0x90), 1));
  p.setBrush(face);
  p.drawRoundedRect(box, 4, 4);

  // A speaker at the left, with sound waves when the sound is there.
  const qreal unit = std::min<qreal>(size.height() * 0.5, size.width() / 4.0);
  const QPointF c(box.left() + unit * 0.9, box.top() + std::min<qreal>(box.height() / 2, unit * 0.9 + 2));
  const QColor ink = found ? QColor(0x2F, 0x5F, 0xB3) : QColor(0x9A, 0x9A, 0x9A);
  QPainterPath speaker;
  speaker.moveTo(c + QPointF(-unit * 0.45, -unit * 0.18));
  speaker.lineTo(c + QPointF(-unit * 0.2, -unit * 0.18));
  speaker.lineTo(c + QPointF(unit * 0.1, -unit * 0.42));
  speaker.lineTo(c + QPointF(unit * 0.1, unit * 0.42));
  speaker.lineTo(c + QPointF(-unit * 0.2, unit * 0.18));
  speaker.lineTo(c + QPointF(-unit * 0.45, unit * 0.18));
  speaker.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(speaker);
  p.setBrush(Qt::NoBrush);
  if (found) {
    p.setPen(QPen(ink, std::max<qreal>(1.2, unit / 12), Qt::SolidLine, Qt::RoundCap));
    for (int k = 1; k <= 2; ++k) {
      const qreal r = unit * (0.22 + 0.2 * k);
      p.drawArc(QRectF(c.x() + unit * 0.1 - r, c.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
  } else {
    p.setPen(QPen(QColor(0xB0, 0x30, 0x30), std::max<qreal>(1.2, unit / 10), Qt::SolidLine, Qt::RoundCap));
    const QPointF x0 = c + QPointF(unit * 0.3, -unit * 0.2);
    p.drawLine(x0, x0 + QPointF(unit * 0.4, unit * 0.4));
    p.drawLine(x0 + QPointF(0, unit * 0.4), x0 + QPointF(unit * 0.4, 0));
  }

  // The sound's name beside it, and a play bar below when there is room.
  const qreal textLeft = c.x() + unit * 0.95;
  QString shown = fileName;
  shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
  shown = shown.mid(shown.lastIndexOf(QLatin1Char('/')) + 1);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(std::clamp(size.height() / 5, 9, 13));
  p.setFont(f);
  p.setPen(found ? QColor(0x1E, 0x2A, 0x40) : QColor(0x70, 0x70, 0x70));
  const QRectF textBox(textLeft, box.top() + 2, box.right() - textLeft - 4, c.y() - box.top() - 2 + unit * 0.45);
  if (textBox.width() > 8) {
    const QString elided = QFontMetrics(f).elidedText(shown, Qt::ElideMiddle, int(textBox.width()));
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, elided);
  }
  const qreal barTop = c.y() + unit * 0.7;
  if (barTop + 8 < box.bottom()) {
    const QRectF play(box.left() + 6, barTop, 10, std::min<qreal>(10, box.bottom() - barTop - 3));
    QPainterPath tri;
    tri.moveTo(play.topLeft());
    tri.lineTo(play.right(), play.center().y());
    tri.lineTo(play.bottomLeft());
    tri.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(tri);
    const QRectF track(play.right() + 6, play.center().y() - 2, box.right() - play.right() - 12, 4);
    if (track.width() > 4) {
      p.setBrush(found ? QColor(0x8E, 0xA3, 0xC6) : QColor(0xB8, 0xB8, 0xB8));
      p.drawRoundedRect(track, 2, 2);
    }
  }
  p.end();
  return img;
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
  // Rules are drawn, never loaded.
  if (name.startsWith(kRuleScheme)) return {};
  if (name.startsWith(kEmbedScheme)) {
    const qsizetype slash = name.indexOf(QLatin1Char('/'), kEmbedScheme.size());
    if (slash < 0) return {};
    const QStringView dims = QStringView(name).mid(kEmbedScheme.size(), slash - kEmbedScheme.size());
    const qsizetype x = dims.indexOf(QLatin1Char('x'));
    const int w = x > 0 ? std::clamp(dims.left(x).toInt(), 1, kEmbedMaxSide) : kEmbedWidth;
    const int h = x > 0 ? std::clamp(dims.mid(x + 1).toInt(), 1, kEmbedMaxSide) : kEmbedHeight;
    const QString sound = QUrl::fromPercentEncoding(name.mid(slash + 1).toLatin1());
    return soundPicture(QSize(w, h), sound, !localFileFor(sound).isEmpty());
  }
  const QString file = localFileFor(name);
  return file.isEmpty() ? QImage() : QImage(file);
}

void HtmlRenderer::prepare(QTextDocument &doc) {
  QAbstractTextDocumentLayout *layout = doc.documentLayout();
  QTextObjectInterface *pictures = layout->handlerForObject(QTextFormat::ImageObject);
  if (dynamic_cast<RuleObjects *>(pictures)) return;
  layout->registerHandler(QTextFormat::ImageObject, new RuleObjects(pictures, layout));
}

std::unique_ptr<QTextDocument> HtmlRenderer::document(const QByteArray &html, int width) const {
  auto doc = std::make_unique<PageDocument>(*this);
  prepare(*doc);
  setBrowserLook(*doc, pageFont(), fixedFontFamily(), bodyLook(html));
  doc->setHtml(browserForm(decode(html)));
  followBrowserLayout(*doc);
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

#include "HtmlRenderer.moc"
