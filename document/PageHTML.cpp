#include "document/PageHTML.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "platform/FileLookup.h"
#include "platform/RegistryKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace vx {

const char *const kDefaultMakerSiteURL = "http://www.vantrel.com";

namespace {

constexpr char CRLF[] = "\r\n";
constexpr char kCharsetMeta[] = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n";

// Appends `text` with every backslash turned into a slash.
void appendSlashed(QByteArray &out, const QByteArray &text) {
  const qsizetype from = out.size();
  out.append(text);
  char *p = out.data() + from;
  for (qsizetype i = 0, n = text.size(); i < n; ++i)
    if (p[i] == '\\') p[i] = '/';
}

// The paragraph's text with every CR turned into "<BR>" CR.
void appendParagraphText(QByteArray &out, const QByteArray &text) {
  qsizetype from = 0;
  for (;;) {
    const qsizetype cr = text.indexOf('\r', from);
    if (cr < 0) break;
    out.append(text.constData() + from, cr - from);
    out.append("<BR>\r");
    from = cr + 1;
  }
  out.append(text.constData() + from, text.size() - from);
}

char firstOr(const QByteArray &text, char fallback) { return text.isEmpty() ? fallback : text.at(0); }

bool hasHighBytes(const QByteArray &s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) > 127) return true;
  return false;
}

QByteArray lowerAZ(QByteArray s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

QByteArray hexColour(TColor c) { return ColorToHTML(c).toLatin1(); }

// ---- export copies ----

// The file-name part: after the last "\", "/" or ":".
QString namePart(const QByteArray &fileName) {
  qsizetype cut = -1;
  for (qsizetype i = 0; i < fileName.size(); ++i)
    if (fileName[i] == '\\' || fileName[i] == '/' || fileName[i] == ':') cut = i;
  return QString::fromUtf8(fileName.mid(cut + 1));
}

// An existing folder or file found without regard to case, else the path as
// given (where a new one will be made).
QString existingOr(const QString &path) {
  const QString found = FindFileNoCase(path);
  return found.isEmpty() ? path : found;
}

// Copies over an existing target, making its folder when it is missing (an
// exported page must find every file it names); a failed copy is ignored.
void copyOver(const QString &source, const QString &target) {
  const QString from = FindFileNoCase(source);
  if (from.isEmpty() || !QFileInfo(from).isFile()) return;
  QString to = FindFileNoCase(target);
  if (to.isEmpty()) {
    const QFileInfo t(target);
    const QString folder = existingOr(t.absolutePath());
    QDir().mkpath(folder);
    to = folder + QLatin1Char('/') + t.fileName();
  }
  const QString temp = to + QStringLiteral(".vxcopy~");
  QFile::remove(temp);
  if (!QFile::copy(from, temp)) return;
  QFile::remove(to);
  if (!QFile::rename(temp, to)) QFile::remove(temp);
}

void exportCopies(const TWebPage &page, const QString &root) {
  const QString app = HTMLFolder();
  const QString target = existingOr(root + QStringLiteral("/HTMLFiles"));
  for (const auto &c : page.Blocks) {
    if (c->Kind == bkImage) {
      const QString n = namePart(c->Image().FileName);
      if (n.isEmpty()) continue;
      copyOver(app + QStringLiteral("/graphics/") + n, existingOr(target + QStringLiteral("/Graphics")) +
                                                           QLatin1Char('/') + n);
    } else if (c->Kind == bkSound) {
      const QString n = namePart(c->Sound().FileName);
      QString sounds = existingOr(target + QStringLiteral("/sounds"));
      if (!QFileInfo(sounds).isDir()) QDir().mkdir(sounds);
      if (n.isEmpty()) continue;
      copyOver(app + QStringLiteral("/sounds/") + n, sounds + QLatin1Char('/') + n);
    }
  }
  if (page.Logo)
    copyOver(app + QStringLiteral("/Graphics/Button.gif"),
             existingOr(target + QStringLiteral("/Graphics")) + QStringLiteral("/Button.gif"));
  if (const TStyleChunk *style = page.SelectedStyle(); style && !style->Background.isEmpty()) {
    QString b = QString::fromUtf8(style->Background);
    b.replace(QLatin1Char('\\'), QLatin1Char('/'));
    copyOver(app + QLatin1Char('/') + b, target + QLatin1Char('/') + b);
  }
}

}  // namespace

QString MakerSiteURL() {
  try {
    const QString v = ReadSetting(QStringLiteral("General"), QStringLiteral("MakerSiteURL"));
    if (!v.isEmpty() && v != QLatin1String("ERROR")) return v;
  } catch (const ERegistryException &) {
    // A number stored under the name: use the default.
  }
  return QString::fromLatin1(kDefaultMakerSiteURL);
}

QByteArray LogoMarkup(const QByteArray &makerSiteURL) {
  return "<BR><BR><A HREF=\"" + makerSiteURL + "\"><IMG SRC=\"graphics/button.gif\"></A>";
}

QByteArray AlignWord(quint8 align) {
  static const std::array<QByteArray, 4> words = [] {
    auto word = [](int id, const char *fallback) {
      const QString s = LoadStr(id);
      return s.isEmpty() ? QByteArray(fallback) : s.toUtf8();
    };
    return std::array<QByteArray, 4>{QByteArray(), word(13, "Left"), word(14, "Center"), word(15, "Right")};
  }();
  return align < words.size() ? words[align] : QByteArray();
}

QByteArray BuildBlockHTML(const TWebChunk &chunk) {
  QByteArray o;
  switch (chunk.Kind) {
    case bkPara: {
      const auto &r = chunk.Para();
      o.reserve(r.Text.size() + r.Text.size() / 8 + 32);
      if (r.Align != baNone) o.append("<P ALIGN=").append(AlignWord(r.Align)).append(">\r\n");
      appendParagraphText(o, r.Text);
      if (r.Return) o.append("<BR>\r\n");
      break;
    }
    case bkLink: {
      const auto &r = chunk.Link();
      o.reserve(r.PreText.size() + r.URL.size() + r.LinkText.size() + r.PostText.size() + 64);
      if (r.Align != baNone) o.append("<DIV ALIGN=").append(AlignWord(r.Align)).append(">\r\n");
      o.append(r.PreText).append(" <A HREF=\"").append(r.URL).append("\">").append(r.LinkText);
      o.append("</A> ").append(r.PostText).append(CRLF);
      if (r.Align != baNone) o.append("</DIV>\r\n");
      if (r.Return) o.append("<BR>\r\n");
      break;
    }
    case bkImage: {
      const auto &r = chunk.Image();
      o.reserve(r.FileName.size() + r.Height.size() + r.Width.size() + r.Description.size() + r.LinkURL.size() +
                96);
      const bool anchor = !r.LinkURL.isEmpty() && r.LinkURL != DefaultURL();
      if (r.Align == baCenter) o.append("<CENTER>\r\n");
      if (anchor) o.append("<A HREF=\"").append(r.LinkURL).append("\">\r\n");
      o.append("<IMG SRC=\"");
      appendSlashed(o, r.FileName);
      o.append('"');
      if (!r.Height.isEmpty()) o.append(" HEIGHT=").append(r.Height);
      if (!r.Width.isEmpty()) o.append(" WIDTH=").append(r.Width);
      if (r.Align == baLeft || r.Align == baRight) o.append(" ALIGN=").append(AlignWord(r.Align));
      if (!r.Description.isEmpty()) o.append(" ALT=\"").append(r.Description).append('"');
      o.append(">\r\n");
      if (anchor) o.append("</A>\r\n");
      if (r.Align == baCenter) o.append("</CENTER>\r\n");
      if (r.Return) o.append("<BR>\r\n");
      break;
    }
    case bkHeading: {
      const auto &r = chunk.Heading();
      // An empty size (only a damaged file leaves one) is the largest.
      const char level = firstOr(r.Size, '1');
      o.reserve(r.Text.size() + 32);
      o.append("<H").append(level);
      if (r.Align != baNone) o.append(" ALIGN=").append(AlignWord(r.Align));
      o.append('>').append(r.Text).append("</H").append(level).append(">\r\n");
      break;
    }
    case bkEmail: {
      const auto &r = chunk.Email();
      o.reserve(r.PreText.size() + r.Address.size() + r.LinkText.size() + r.PostText.size() + 72);
      if (r.Align != baNone) o.append("<DIV ALIGN=").append(AlignWord(r.Align)).append(">\r\n");
      o.append(r.PreText).append(" <A HREF=\"mailto:").append(r.Address).append("\">").append(r.LinkText);
      o.append("</A> ").append(r.PostText).append(CRLF);
      if (r.Align != baNone) o.append("</DIV>");
      if (r.Return) o.append("<BR>\r\n");
      break;
    }
    case bkLine: {
      const auto &r = chunk.Line();
      o.append("<HR");
      if (!r.Width.isEmpty()) o.append(" WIDTH=").append(r.Width).append('%');
      // An empty thickness is the thickest, as a new line block has.
      o.append(" SIZE=").append(firstOr(r.Thickness, '6')).append(">\r\n");
      break;
    }
    case bkSound: {
      const auto &r = chunk.Sound();
      o.reserve(r.FileName.size() + 96);
      if (r.Align == baCenter) o.append("<CENTER>\r\n");
      o.append("<EMBED SRC=\"");
      appendSlashed(o, r.FileName);
      o.append("\"  VOLUME=\"100\" WIDTH=\"144\" HEIGHT=\"61\"");
      if (r.Align == baLeft || r.Align == baRight) o.append(" ALIGN=").append(AlignWord(r.Align));
      o.append(">\r\n");
      if (r.Align == baCenter) o.append("</CENTER>\r\n");
      if (r.Return) o.append("<BR>\r\n");
      break;
    }
  }
  return o;
}

QByteArray BuildPageHTML(TWebPage &page, const QString &exportRoot) {
  const bool exporting = !exportRoot.isEmpty();
  const TStyleChunk *style = page.SelectedStyle();

  QByteArray head;
  head.append("<HTML>\r\n<HEAD>\r\n<TITLE>").append(page.Title).append("</TITLE>\r\n");
  head.append("<META NAME=\"Generator\" CONTENT=\"Vornix Express V1.5 (Win95)\">\r\n");
  head.append("<META NAME=\"Description\" CONTENT=\"Vornix Express Document\">\r\n");

  qsizetype total = 0;
  bool high = hasHighBytes(page.Title);
  for (const auto &c : page.Blocks) {
    c->HTML = BuildBlockHTML(*c);
    total += c->HTML.size() + 2;
    if (!high) high = hasHighBytes(c->HTML);
  }

  QByteArray bodyTag;
  if (exporting && style)
    bodyTag = BuildBodyWithStyle(*style) + CRLF;
  else
    bodyTag = "<BODY>\r\n";
  QByteArray logo;
  if (page.Logo) logo = "<CENTER>" + LogoMarkup(MakerSiteURL().toUtf8()) + "</CENTER>\r\n";
  if (!high) high = hasHighBytes(bodyTag) || hasHighBytes(logo);

  QByteArray out;
  out.reserve(head.size() + sizeof(kCharsetMeta) + 16 + bodyTag.size() + total + logo.size() + 32);
  out.append(head);
  // Text typed in the program is UTF-8; say so, or browsers guess wrong.
  if (high) out.append(kCharsetMeta);
  out.append("</HEAD>\r\n").append(bodyTag);
  for (const auto &c : page.Blocks) out.append(c->HTML).append(CRLF);
  out.append(logo).append("</BODY>\r\n</HTML>\r\n");

  if (exporting) exportCopies(page, exportRoot);
  return out;
}

QByteArray BuildBodyWithStyle(const TStyleChunk &style) {
  QByteArray o("<BODY");
  if (!style.Background.isEmpty()) {
    o.append(" BACKGROUND=\"");
    appendSlashed(o, lowerAZ(style.Background));
    o.append('"');
  }
  o.append(" BGCOLOR=\"#").append(hexColour(style.BgColor)).append('"');
  o.append(" TEXT=\"#").append(hexColour(style.TextColor)).append('"');
  o.append(" LINK=\"#").append(hexColour(style.LinkColor)).append('"');
  o.append(" ALINK=\"#").append(hexColour(style.ALinkColor)).append('"');
  o.append(" VLINK=\"#").append(hexColour(style.VLinkColor)).append('"');
  o.append(">\r\n");
  return o;
}

QByteArray AddBodyDef(const QByteArray &html, const TStyleChunk *style) {
  QByteArray tag = style ? BuildBodyWithStyle(*style) : QByteArray("<BODY>");
  tag.replace(CRLF, "");
  // The body tag comes after the head: a title holding "<BODY" is text.
  const qsizetype headEnd = html.indexOf("</HEAD>");
  const qsizetype at = html.indexOf("<BODY", headEnd < 0 ? 0 : headEnd);
  if (at < 0) return html;
  const qsizetype close = html.indexOf('>', at + 5);
  QByteArray out;
  out.reserve(html.size() + tag.size());
  out.append(html.constData(), at).append(tag);
  if (close >= 0) out.append(html.constData() + close + 1, html.size() - close - 1);
  return out;
}

QByteArray AddBodyDef(const QByteArray &html, const TStyleList *styles, int styleIndex) {
  if (styleIndex < 0) return html;
  return AddBodyDef(html, styles ? styles->StyleAt(styleIndex) : nullptr);
}

QByteArray SetTitleInHTML(const QByteArray &html, const QByteArray &title) {
  return ReplaceBetween(html, QByteArray("<TITLE>"), QByteArray("</TITLE>"), "<TITLE>" + title + "</TITLE>");
}

QByteArray InsertLogo(const QByteArray &html, const QByteArray &makerSiteURL) {
  return ReplaceBetween(html, QByteArray("</BODY>"), QByteArray("</HTML>"),
                        "<CENTER>" + LogoMarkup(makerSiteURL) + "</CENTER>\r\n</BODY>\r\n</HTML>\r\n");
}

QByteArray RemoveLogo(const QByteArray &html, const QByteArray &makerSiteURL) {
  return ReplaceBetween(html, "<CENTER>" + LogoMarkup(makerSiteURL), QByteArray("</CENTER>"), QByteArray());
}

QByteArray InsertLogo(const QByteArray &html) { return InsertLogo(html, MakerSiteURL().toUtf8()); }

QByteArray RemoveLogo(const QByteArray &html) { return RemoveLogo(html, MakerSiteURL().toUtf8()); }

QString PageHTMLFileName(const TWebPage &page) {
  if (page.DocumentName.isEmpty()) return {};
  return HTMLFolder() + QLatin1Char('/') + StripExtension(QFileInfo(page.DocumentName).fileName()) +
         QStringLiteral(".html");
}

}  // namespace vx
