#include "document/PageHTML.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "platform/FileLookup.h"
#include "platform/RegistryKey.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vx {

const char *const kDefaultMakerSiteURL = "http://www.vantrel.com";

namespace {

constexpr char CRLF[] = "\r\n";
// Carries its own CR LF, so it can be inserted whole in front of the </HEAD> line.
constexpr char kCharsetMeta[] = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\r\n";

// Only the first byte counts: "12" gives '1'.
char firstOr(const QByteArray &text, char fallback) { return text.isEmpty() ? fallback : text.at(0); }

// Changes the bytes A to Z alone, so the result does not depend on the locale and the bytes of
// other UTF-8 letters stay intact.
QByteArray lowerAZ(QByteArray s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

QByteArray hexColour(TColor c) { return ColorToHTML(c).toLatin1(); }

// ---- export copies ----

// The file-name part: after the last "\", "/" or ":".
QString namePart(const QByteArray &fileName) {
  // With no separator the cut stays at -1 and the whole name is kept. In "C:\pics\a.gif" the last
  // separator is at 7, so the text from 8 on, "a.gif", is returned. A name ending in a separator
  // gives an empty text, which the callers skip.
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
  // A target that exists under another letter case is overwritten under its present name, so no
  // second file appears beside it where case matters.
  QString to = FindFileNoCase(target);
  if (to.isEmpty()) {
    const QFileInfo t(target);
    // The folder is matched without regard to case as well, so an existing "graphics" is used
    // before a new "Graphics" is made.
    const QString folder = existingOr(t.absolutePath());
    QDir().mkpath(folder);
    to = folder + QLatin1Char('/') + t.fileName();
  }
  CopyFileAtomically(from, to);
}

// Sources are looked for below the program's own HTML folder by file name alone; whatever folder a
// block's picture or sound names is dropped. Missing sources are passed over, so an export can
// finish with fewer files than the page names.
void exportCopies(const TWebPage &page, const QString &root) {
  const QString app = HTMLFolder();
  const QString target = existingOr(root + QStringLiteral("/HTMLFiles"));
  for (const auto &block : page.Blocks) {
    // Read only: a packed block stays packed.
    const TWebChunk *c = block.get();
    if (c->Kind == bkImage) {
      const QString n = namePart(c->image().FileName);
      if (n.isEmpty()) continue;
      copyOver(app + QStringLiteral("/graphics/") + n, existingOr(target + QStringLiteral("/Graphics")) +
                                                           QLatin1Char('/') + n);
    } else if (c->Kind == bkSound) {
      const QString n = namePart(c->sound().FileName);
      QString sounds = existingOr(target + QStringLiteral("/sounds"));
      // Comes before the test for an empty name, so a sound block without a file still asks for
      // the folder. mkdir makes one level only; when the parent is missing too, the folder comes
      // from copyOver.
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
    // The style list names a file below the HTML folder; one that climbs
    // out of it (or names a whole path) would be read from, and written
    // to, anywhere, so it is not copied.
    b = QDir::cleanPath(b);
    // cleanPath has already folded the inner steps, so a climb shows at the front: "a/../../x.gif"
    // arrives here as "../x.gif".
    if (!QDir::isAbsolutePath(b) && b != QLatin1String("..") && !b.startsWith(QLatin1String("../")))
      copyOver(app + QLatin1Char('/') + b, target + QLatin1Char('/') + b);
  }
}

}  // namespace

QString MakerSiteURL() {
  const std::optional<QString> v = ReadSettingText(QStringLiteral("General"), QStringLiteral("MakerSiteURL"));
  // A setting that is present but empty counts as not set.
  return v && !v->isEmpty() ? *v : QString::fromLatin1(kDefaultMakerSiteURL);
}

QByteArray LogoMarkup(const QByteArray &makerSiteURL) {
  // The picture is the link's only content: without a description a
  // screen reader has nothing to say for the link on every page.
  return "<BR><BR><A HREF=\"" + makerSiteURL + "\"><IMG SRC=\"graphics/button.gif\" ALT=\"" + kLogoDescription +
         "\"></A>";
}

namespace {

const std::array<QByteArray, 4> &alignWords() {
  static const std::array<QByteArray, 4> words = [] {
    auto word = [](int id, const char *fallback) {
      // HTML's own words (ALIGN=Left), in every language.
      const QString s = SourceStr(id);
      return s.isEmpty() ? QByteArray(fallback) : s.toUtf8();
    };
    return std::array<QByteArray, 4>{QByteArray(), word(13, "Left"), word(14, "Center"), word(15, "Right")};
  }();
  return words;
}

// Returns a reference to static data, so writing a word costs no allocation. Values of 4 and above
// give the empty word instead of reading past the table.
const QByteArray &alignWordRef(quint8 align) {
  static const QByteArray none;
  return align < 4 ? alignWords()[align] : none;
}

// Appends to a byte array through a raw pointer: room is made once per
// block (for the most the block can write), so the pieces are plain copies
// and a page of any size is written in linear time.
class Writer {
 public:
  // Writing starts after whatever the buffer already holds. While the writer lives, the buffer may
  // be longer than its text, so use size() here and not the buffer's own.
  explicit Writer(QByteArray &buf) : m_buf(buf), m_len(buf.size()) {}
  // Cuts off the spare room. The buffer is ready for use only after this has run, which is why the
  // callers put the writer in a scope of its own.
  ~Writer() { m_buf.resize(m_len); }

  // Room for at least `n` more bytes.
  void need(qsizetype n) {
    if (m_buf.size() - m_len >= n) return;
    // Doubling keeps the total copying in proportion to the final size. For an empty buffer and n
    // = 530 the doubled size is 0, so 530 + 256 = 786 bytes are taken.
    qsizetype cap = std::max<qsizetype>(m_buf.size() * 2, m_len + n + 256);
    m_buf.resize(cap);
  }
  qsizetype size() const { return m_len; }
  const char *data() const { return m_buf.constData(); }

  // Does not check for room: the caller must have asked need() for at least this much, or the copy
  // runs past the buffer. The same holds for the other writing methods.
  void put(const char *s, qsizetype n) {
    if (n <= 0) return;
    std::memcpy(m_buf.data() + m_len, s, static_cast<size_t>(n));
    m_len += n;
  }
  template <size_t N>
  void lit(const char (&s)[N]) {
    // N counts the literal's closing zero byte, which must not reach the HTML.
    put(s, N - 1);
  }
  void put(const QByteArray &s) { put(s.constData(), s.size()); }
  void put(char c) { m_buf.data()[m_len++] = c; }
  // The text with every backslash turned into a slash.
  void slashed(const QByteArray &s) {
    // The length stays the same, so the text's own size is all the room this takes. A backslash
    // byte never occurs inside a longer UTF-8 character.
    char *o = m_buf.data() + m_len;
    const char *in = s.constData();
    for (qsizetype i = 0, n = s.size(); i < n; ++i) o[i] = in[i] == '\\' ? '/' : in[i];
    m_len += s.size();
  }
  // The paragraph's text with every CR turned into "<BR>" CR.
  void paragraph(const QByteArray &text) {
    const char *d = text.constData();
    const qsizetype n = text.size();
    qsizetype from = 0;
    // Each round copies the text up to a CR and writes five bytes in place of that one. "a", CR,
    // LF, "b" becomes "a<BR>", CR, LF, "b": the LF simply travels with the next piece.
    while (from < n) {
      const void *hit = std::memchr(d + from, '\r', static_cast<size_t>(n - from));
      if (!hit) break;
      const qsizetype cr = static_cast<const char *>(hit) - d;
      put(d + from, cr - from);
      lit("<BR>\r");
      from = cr + 1;
    }
    put(d + from, n - from);
  }

 private:
  QByteArray &m_buf;
  qsizetype m_len;
};

// Writes a block's HTML (without the CR LF that joins it to the page).
void writeRecord(Writer &w, const TBlockRecord &record) {
  // Room for every fixed piece of any kind and the alignment words.
  static const qsizetype fixed = [] {
    // 200 has to stay above the fixed markup of the longest kind, so raise it if a kind gains much
    // more. Adding up all the words covers whichever one is written.
    qsizetype n = 200;
    for (const QByteArray &word : alignWords()) n += word.size();
    return n;
  }();
  // The variant's index is taken as the kind, so its alternatives must stand in the order of
  // TBlockKind; otherwise std::get throws.
  switch (static_cast<TBlockKind>(record.index())) {
    case bkPara: {
      const auto &r = std::get<TBlockPara>(record);
      // Each CR may grow into "<BR>" CR.
      w.need(fixed + r.Text.size() * 5);
      if (r.Align != baNone) {
        w.lit("<P ALIGN=");
        w.put(alignWordRef(r.Align));
        w.lit(">\r\n");
      }
      w.paragraph(r.Text);
      if (r.Return) w.lit("<BR>\r\n");
      break;
    }
    case bkLink: {
      const auto &r = std::get<TBlockLink>(record);
      w.need(fixed + r.PreText.size() + r.URL.size() + r.LinkText.size() + r.PostText.size());
      if (r.Align != baNone) {
        w.lit("<DIV ALIGN=");
        w.put(alignWordRef(r.Align));
        w.lit(">\r\n");
      }
      w.put(r.PreText);
      // The blanks before the tag and after </A> keep the link apart from the texts around it, so
      // those texts need none of their own.
      w.lit(" <A HREF=\"");
      w.put(r.URL);
      w.lit("\">");
      w.put(r.LinkText);
      w.lit("</A> ");
      w.put(r.PostText);
      w.lit("\r\n");
      if (r.Align != baNone) w.lit("</DIV>\r\n");
      if (r.Return) w.lit("<BR>\r\n");
      break;
    }
    case bkImage: {
      const auto &r = std::get<TBlockImage>(record);
      w.need(fixed + r.FileName.size() + r.Height.size() + r.Width.size() + r.Description.size() +
             r.LinkURL.size());
      const bool anchor = !r.LinkURL.isEmpty() && r.LinkURL != QByteArrayView("http://");
      // IMG has no ALIGN value that centres a picture on the page, so centring wraps it in an
      // element, while left and right become an attribute further down.
      if (r.Align == baCenter) w.lit("<CENTER>\r\n");
      if (anchor) {
        w.lit("<A HREF=\"");
        w.put(r.LinkURL);
        w.lit("\">\r\n");
      }
      w.lit("<IMG SRC=\"");
      w.slashed(r.FileName);
      w.put('"');
      // An empty size leaves the attribute out, and the browser then uses the picture's own.
      if (!r.Height.isEmpty()) {
        w.lit(" HEIGHT=");
        w.put(r.Height);
      }
      if (!r.Width.isEmpty()) {
        w.lit(" WIDTH=");
        w.put(r.Width);
      }
      if (r.Align == baLeft || r.Align == baRight) {
        w.lit(" ALIGN=");
        w.put(alignWordRef(r.Align));
      }
      if (!r.Description.isEmpty()) {
        w.lit(" ALT=\"");
        w.put(r.Description);
        w.put('"');
      }
      w.lit(">\r\n");
      if (anchor) w.lit("</A>\r\n");
      if (r.Align == baCenter) w.lit("</CENTER>\r\n");
      if (r.Return) w.lit("<BR>\r\n");
      break;
    }
    case bkHeading: {
      const auto &r = std::get<TBlockHeading>(record);
      w.need(fixed + r.Text.size());
      // An empty size (only a damaged file leaves one) is the largest.
      const char level = firstOr(r.Size, '1');
      // The same character goes into both tags so that they match: size "2" without alignment
      // gives <H2>text</H2>.
      w.lit("<H");
      w.put(level);
      if (r.Align != baNone) {
        w.lit(" ALIGN=");
        w.put(alignWordRef(r.Align));
      }
      w.put('>');
      w.put(r.Text);
      w.lit("</H");
      w.put(level);
      w.lit(">\r\n");
      break;
    }
    case bkEmail: {
      const auto &r = std::get<TBlockEmail>(record);
      w.need(fixed + r.PreText.size() + r.Address.size() + r.LinkText.size() + r.PostText.size());
      if (r.Align != baNone) {
        w.lit("<DIV ALIGN=");
        w.put(alignWordRef(r.Align));
        w.lit(">\r\n");
      }
      w.put(r.PreText);
      w.lit(" <A HREF=\"mailto:");
      w.put(r.Address);
      w.lit("\">");
      w.put(r.LinkText);
      w.lit("</A> ");
      w.put(r.PostText);
      w.lit("\r\n");
      if (r.Align != baNone) w.lit("</DIV>");
      if (r.Return) w.lit("<BR>\r\n");
      break;
    }
    case bkLine: {
      const auto &r = std::get<TBlockLine>(record);
      w.need(fixed + r.Width.size());
      w.lit("<HR");
      // The width is a percentage: "50" is written as WIDTH=50%. An empty one leaves the attribute
      // out.
      if (!r.Width.isEmpty()) {
        w.lit(" WIDTH=");
        w.put(r.Width);
        w.put('%');
      }
      // An empty thickness is the thickest, as a new line block has.
      w.lit(" SIZE=");
      w.put(firstOr(r.Thickness, '6'));
      w.lit(">\r\n");
      break;
    }
    case bkSound: {
      const auto &r = std::get<TBlockSound>(record);
      w.need(fixed + r.FileName.size());
      if (r.Align == baCenter) w.lit("<CENTER>\r\n");
      w.lit("<EMBED SRC=\"");
      w.slashed(r.FileName);
      w.lit("\"  VOLUME=\"100\" WIDTH=\"144\" HEIGHT=\"61\"");
      if (r.Align == baLeft || r.Align == baRight) {
        w.lit(" ALIGN=");
        w.put(alignWordRef(r.Align));
      }
      w.lit(">\r\n");
      if (r.Align == baCenter) w.lit("</CENTER>\r\n");
      if (r.Return) w.lit("<BR>\r\n");
      break;
    }
  }
}

void writeBlock(Writer &w, const TWebChunk &chunk) {
  // All pieces are copied into the buffer inside the callback, so nothing points into the record
  // afterwards.
  chunk.peekRecord([&](const TBlockRecord &record) { writeRecord(w, record); });
}

bool anyHighByte(const char *d, qsizetype n) {
  // Eight bytes at a time.
  quint64 acc = 0;
  qsizetype i = 0;
  // Whole groups of 32 bytes go here and the rest go one by one: 70 bytes take two rounds and then
  // six single steps. memcpy lets the text start at any address.
  for (; i + 32 <= n; i += 32) {
    quint64 w[4];
    std::memcpy(w, d + i, sizeof w);
    acc |= w[0] | w[1] | w[2] | w[3];
  }
  for (; i < n; ++i) acc |= static_cast<unsigned char>(d[i]);
  // ASCII bytes stay below 0x80, so a top bit that survives the OR in any of the eight positions
  // proves a non-ASCII byte. Byte order does not matter.
  return (acc & 0x8080808080808080ull) != 0;
}

}  // namespace

QByteArray AlignWord(quint8 align) { return alignWordRef(align); }

QByteArray BuildBlockHTML(const TWebChunk &chunk) {
  QByteArray o;
  {
    // The inner scope ends the writer before the return, so the result has its true length.
    Writer w(o);
    writeBlock(w, chunk);
  }
  return o;
}

QByteArray BuildPageHTML(const TWebPage &page, const QString &exportRoot) {
  const bool exporting = !exportRoot.isEmpty();
  const TStyleChunk *style = page.SelectedStyle();
  // Only an export with a style gets the full tag here; an export without one gets the plain tag
  // too.
  const QByteArray bodyTag = exporting && style ? BuildBodyWithStyle(*style) + CRLF : QByteArray("<BODY>\r\n");
  QByteArray logo;
  if (page.Logo) logo = "<CENTER>" + LogoMarkup(MakerSiteURL().toUtf8()) + "</CENTER>\r\n";

  QByteArray out;
  qsizetype metaAt = 0;  // where the charset line goes, if one is needed
  {
    Writer w(out);
    w.need(512 + page.Title.size() + bodyTag.size());
    w.lit("<HTML>\r\n<HEAD>\r\n<TITLE>");
    w.put(page.Title);
    w.lit("</TITLE>\r\n");
    w.lit("<META NAME=\"Generator\" CONTENT=\"Vornix Express V1.5 (Win95)\">\r\n");
    w.lit("<META NAME=\"Description\" CONTENT=\"Vornix Express Document\">\r\n");
    // Noted now because the need for a charset line is known only once the whole text is written.
    metaAt = w.size();
    w.lit("</HEAD>\r\n");
    w.put(bodyTag);
    for (const auto &c : page.Blocks) {
      writeBlock(w, *c);
      // writeBlock makes room for the block alone, so the joining CR LF needs its own.
      w.need(2);
      w.lit("\r\n");
    }
    // The 32 covers the two closing lines, which take 18 bytes.
    w.need(logo.size() + 32);
    w.put(logo);
    w.lit("</BODY>\r\n</HTML>\r\n");
  }

  // Text typed in the program is UTF-8; say so, or browsers guess wrong.
  if (anyHighByte(out.constData(), out.size())) out.insert(metaAt, kCharsetMeta);

  if (exporting) exportCopies(page, exportRoot);
  return out;
}

QByteArray BuildBodyWithStyle(const TStyleChunk &style) {
  QByteArray o("<BODY");
  if (!style.Background.isEmpty()) {
    o.append(" BACKGROUND=\"");
    // "Images\Sky.GIF" is written as "images/sky.gif".
    o.append(lowerAZ(style.Background).replace('\\', '/'));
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
  // The text keeps the line end that followed the old tag, so the new tag must not bring another.
  tag.replace(CRLF, "");
  // The body tag comes after the head: a title holding "<BODY" is text.
  const qsizetype headEnd = html.indexOf("</HEAD>");
  // The search heeds letter case and expects the upper-case tags written here; without a match the
  // text is returned unchanged.
  const qsizetype at = html.indexOf("<BODY", headEnd < 0 ? 0 : headEnd);
  if (at < 0) return html;
  // Skips the five characters of "<BODY"; everything up to the next ">" is the old tag with its
  // attributes.
  const qsizetype close = html.indexOf('>', at + 5);
  QByteArray out;
  out.reserve(html.size() + tag.size());
  out.append(html.constData(), at).append(tag);
  if (close >= 0) out.append(html.constData() + close + 1, html.size() - close - 1);
  return out;
}

QByteArray AddBodyDef(const QByteArray &html, const TStyleList *styles, int styleIndex) {
  if (styleIndex < 0) return html;
  // A missing list is passed on as a null style, so a styled tag already in the text goes back to
  // the plain one.
  return AddBodyDef(html, styles ? styles->StyleAt(styleIndex) : nullptr);
}

QByteArray SetTitleInHTML(const QByteArray &html, const QByteArray &title) {
  return ReplaceBetween(html, QByteArray("<TITLE>"), QByteArray("</TITLE>"), "<TITLE>" + title + "</TITLE>");
}

// Does not look for a logo that is already there. The replacement brings back both closing tags,
// since they mark the stretch being replaced.
QByteArray InsertLogo(const QByteArray &html, const QByteArray &makerSiteURL) {
  return ReplaceBetween(html, QByteArray("</BODY>"), QByteArray("</HTML>"),
                        "<CENTER>" + LogoMarkup(makerSiteURL) + "</CENTER>\r\n</BODY>\r\n</HTML>\r\n");
}

// The site address is part of the searched text, so a logo is found only with the address it was
// written with. After a change of the MakerSiteURL setting, pass the old address to remove an
// older logo.
QByteArray RemoveLogo(const QByteArray &html, const QByteArray &makerSiteURL) {
  return ReplaceBetween(html, "<CENTER>" + LogoMarkup(makerSiteURL), QByteArray("</CENTER>"), QByteArray());
}

QByteArray InsertLogo(const QByteArray &html) { return InsertLogo(html, MakerSiteURL().toUtf8()); }

QByteArray RemoveLogo(const QByteArray &html) { return RemoveLogo(html, MakerSiteURL().toUtf8()); }

QString PageHTMLFileName(const TWebPage &page) {
  if (page.DocumentName.isEmpty()) return {};
  // "docs/Trip.abc" gives Trip.html in the HTML folder. The document's own folder is dropped, so
  // documents of the same name in different folders share one HTML file.
  return HTMLFolder() + QLatin1Char('/') + StripExtension(QFileInfo(page.DocumentName).fileName()) +
         QStringLiteral(".html");
}

}  // namespace vx
