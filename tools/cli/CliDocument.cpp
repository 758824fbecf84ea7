// vxexpress-cli html, dump and resources: a page document's HTML as the view
// step shows it, its model as JSON, and the files an HTML file uses.
#include "tools/cli/Command.h"

#include "app/Settings.h"
#include "document/PageHTML.h"
#include "document/PageResources.h"
#include "document/StyleList.h"
#include "document/WebPage.h"

#include <QFileInfo>

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace {

using namespace vx;
using vx::cli::PrintError;

int usage(const char *line) {
  PrintError(CommandLine::tr("usage: vxexpress-cli %1").arg(QLatin1String(line)));
  return 2;
}

constexpr char kHtmlUsage[] = "html PAGE [--no-logo]";
constexpr char kDumpUsage[] = "dump PAGE";
constexpr char kResourcesUsage[] = "resources HTMLFILE";

// The page on a terminal: line by line, through the one escaping every
// printed line gets.
bool writeToTerminal(const QByteArray &text) {
  QList<QByteArray> lines = text.split('\n');
  if (text.endsWith('\n')) lines.removeLast();
  for (QByteArray &line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (!vx::cli::PrintLine(QString::fromUtf8(line))) return false;
  }
  return true;
}

// The flush runs first and its result counts, because fwrite may only have put the bytes in
// stdio's buffer and a full disk or closed pipe can show up at the flush. A short count fails too.
// Empty input succeeds, since 0 bytes written equals the size.
bool writeOut(const QByteArray &bytes) {
  const size_t n = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  return std::fflush(stdout) == 0 && n == static_cast<size_t>(bytes.size());
}

// Opens the page as the window does; false (after a message) when it is no
// page document. A read that ended early is said on standard error and the
// blocks read are used.
bool openPage(const QString &fileName, TWebPage &page) {
  const TPageReadResult result = page.OpenDocument(fileName);
  switch (result) {
    case TPageReadResult::BadHeader:
    case TPageReadResult::BadVersion:
      PrintError(CommandLine::tr("not a Vornix Express file: %1").arg(fileName));
      return false;
    case TPageReadResult::NotFound:
      PrintError(CommandLine::tr("cannot open: %1").arg(fileName));
      return false;
    case TPageReadResult::ReadError:
      PrintError(CommandLine::tr("cannot read: %1").arg(fileName));
      return false;
    case TPageReadResult::EndOfBlocks:
    case TPageReadResult::BadKind:
    case TPageReadResult::BadCount:
    case TPageReadResult::Truncated:
      PrintError(CommandLine::tr("warning: %1 ends early (%2); %3 blocks read")
                     .arg(fileName, EarlyEndReason(result))
                     .arg(page.Count()));
      return true;
    case TPageReadResult::Ok: return true;
  }
  return true;
}

int runHtml(const QStringList &args) {
  QString file;
  bool logo = true;
  for (const QString &a : args) {
    if (a == QLatin1String("--no-logo"))
      logo = false;
    else if (a.startsWith(QLatin1Char('-')) || !file.isEmpty())
      return usage(kHtmlUsage);
    else
      file = a;
  }
  if (file.isEmpty()) return usage(kHtmlUsage);
  TStyleList styles;
  styles.LoadStyles(StylesFileName());
  TWebPage page;
  page.Styles = &styles;
  if (!openPage(file, page)) return 1;
  page.Logo = logo;
  const QByteArray html = AddBodyDef(BuildPageHTML(page, QString()), &styles, page.StyleIndex);
  // Redirected, the HTML goes out byte for byte; read on a terminal, the
  // page's texts (anyone's) must not act on it.
  if (!(isatty(STDOUT_FILENO) == 1 ? writeToTerminal(html) : writeOut(html))) {
    PrintError(CommandLine::tr("cannot write the output"));
    return 1;
  }
  return 0;
}

// The enum's value is the index, with no range check, so the order of the names must follow
// TBlockKind. A new kind needs a name here and a case in blockJson.
const char *kindName(TBlockKind k) {
  static const char *const names[] = {"paragraph", "link", "image", "heading", "email", "line", "sound"};
  return names[k];
}

// JSON written as it is made, a piece at a time, so a page of millions of
// blocks needs no more memory for its dump than for itself.
class JsonOut {
 public:
  // A string; texts of a page are UTF-8. Every control character, DEL and
  // the C1 ones (U+0080 to U+009F) too, is written as an escape, so the
  // dump read on a terminal cannot act on it.
  JsonOut &str(QByteArrayView s) {
    static const char hex[] = "0123456789abcdef";
    const auto escaped = [&](unsigned u) {
      m_buf += "\\u00";
      m_buf += hex[u >> 4];
      m_buf += hex[u & 15];
    };
    m_buf += '"';
    for (qsizetype i = 0; i < s.size(); ++i) {
      const char c = s[i];
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        m_buf += '\\';
        m_buf += c;
      } else if (u < 0x20) {
        switch (c) {
          case '\n': m_buf += "\\n"; break;
          case '\r': m_buf += "\\r"; break;
          case '\t': m_buf += "\\t"; break;
          default: escaped(u);
        }
      } else if (u == 0x7F) {
        escaped(u);
      } else if (u == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
        escaped(static_cast<unsigned char>(s[++i]));
      } else {
        m_buf += c;
      }
    }
    m_buf += '"';
    return *this;
  }
  JsonOut &raw(QByteArrayView s) {
    m_buf += s;
    return *this;
  }
  // ", "NAME": " before a value of a block's object.
  JsonOut &key(const char *name) {
    m_buf += ", \"";
    m_buf += name;
    m_buf += "\": ";
    return *this;
  }
  JsonOut &number(int n) { return raw(QByteArray::number(n)); }
  JsonOut &boolean(bool b) { return raw(b ? "true" : "false"); }
  // Writes out what has gathered once there is enough of it.
  bool flush(bool force = false) {
    if (!force && m_buf.size() < (1 << 16)) return true;
    const bool ok = writeOut(m_buf);
    m_buf.clear();
    return ok;
  }

 private:
  QByteArray m_buf;
};

// The kind is given both as a name and as its number, as in {"kind": "line", "code": 5, "Width":
// ...}. Sizes such as Width, Height and Thickness are written as JSON strings, while Align is a
// number.
void blockJson(JsonOut &o, const TWebChunk &c) {
  o.raw("{\"kind\": ").str(kindName(c.Kind)).key("code").number(c.Kind);
  switch (c.Kind) {
    case bkPara: {
      const auto r = c.para();
      o.key("Text").str(r.Text).key("Align").number(r.Align).key("Return").boolean(r.Return);
      break;
    }
    case bkLink: {
      const auto r = c.link();
      o.key("PreText").str(r.PreText).key("URL").str(r.URL).key("LinkText").str(r.LinkText);
      o.key("PostText").str(r.PostText).key("Align").number(r.Align).key("Return").boolean(r.Return);
      break;
    }
    case bkImage: {
      const auto r = c.image();
      o.key("FileName").str(r.FileName).key("Height").str(r.Height).key("Width").str(r.Width);
      o.key("Description").str(r.Description).key("LinkURL").str(r.LinkURL);
      o.key("Align").number(r.Align).key("Return").boolean(r.Return);
      break;
    }
    case bkHeading: {
      const auto r = c.heading();
      o.key("Size").str(r.Size).key("Text").str(r.Text).key("Align").number(r.Align);
      break;
    }
    case bkEmail: {
      const auto r = c.email();
      o.key("PreText").str(r.PreText).key("Address").str(r.Address).key("LinkText").str(r.LinkText);
      o.key("PostText").str(r.PostText).key("Align").number(r.Align).key("Return").boolean(r.Return);
      break;
    }
    case bkLine: {
      const auto r = c.line();
      o.key("Width").str(r.Width).key("Thickness").str(r.Thickness);
      break;
    }
    case bkSound: {
      const auto r = c.sound();
      o.key("FileName").str(r.FileName).key("Align").number(r.Align).key("Return").boolean(r.Return);
      break;
    }
  }
  o.raw("}");
}

int runDump(const QStringList &args) {
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) return usage(kDumpUsage);
  TWebPage page;
  if (!openPage(args[0], page)) return 1;
  JsonOut o;
  o.raw("{\n    \"title\": ").str(page.Title).raw(",\n    \"style\": ").str(page.FileStyleName);
  o.raw(",\n    \"blocks\": [");
  bool ok = true;
  for (size_t i = 0; i < page.Blocks.size() && ok; ++i) {
    o.raw(i ? ",\n        " : "\n        ");
    blockJson(o, std::as_const(*page.Blocks[i]));
    ok = o.flush();
  }
  o.raw(page.Blocks.empty() ? "]\n}\n" : "\n    ]\n}\n");
  if (!ok || !o.flush(true)) {
    PrintError(CommandLine::tr("cannot write the output"));
    return 1;
  }
  return 0;
}

int runResources(const QStringList &args) {
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) return usage(kResourcesUsage);
  const QString file = args[0];
  if (!QFileInfo(file).isFile()) {
    PrintError(CommandLine::tr("cannot open: %1").arg(file));
    return 1;
  }
  for (const ResourceDetail &r : GatherResourcesFromFile(QFileInfo(file).absoluteFilePath()))
    if (!vx::cli::PrintLine(QStringList{QString::fromUtf8(r.Reference), r.LocalPath})) {
      PrintError(CommandLine::tr("cannot write the output"));
      return 1;
    }
  return 0;
}

// The usage text tied to each command is the same constant its handler prints on a wrong command
// line, so the two stay in step.
const vx::cli::CliCommand html{"html", kHtmlUsage, runHtml};
const vx::cli::CliCommand dump{"dump", kDumpUsage, runDump};
const vx::cli::CliCommand resources{"resources", kResourcesUsage, runResources};

}  // namespace
