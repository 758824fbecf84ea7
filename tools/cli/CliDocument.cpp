// vxexpress-cli html, dump and resources: a page document's HTML as the view
// step shows it, its model as JSON, and the files an HTML file uses.
#include "tools/cli/Command.h"

#include "app/Settings.h"
#include "document/PageHTML.h"
#include "document/PageResources.h"
#include "document/StyleList.h"
#include "document/WebPage.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

using namespace vx;
using vx::cli::PrintError;

int usage(const char *line) {
  PrintError(QStringLiteral("usage: vxexpress-cli ") + QLatin1String(line));
  return 2;
}

constexpr char kHtmlUsage[] = "html PAGE [--no-logo]";
constexpr char kDumpUsage[] = "dump PAGE";
constexpr char kResourcesUsage[] = "resources HTMLFILE";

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
      PrintError(QStringLiteral("not a Vornix Express file: ") + fileName);
      return false;
    case TPageReadResult::NotFound:
      PrintError(QStringLiteral("cannot open: ") + fileName);
      return false;
    case TPageReadResult::ReadError:
      PrintError(QStringLiteral("cannot read: ") + fileName);
      return false;
    case TPageReadResult::EndOfBlocks:
    case TPageReadResult::BadKind:
    case TPageReadResult::BadCount:
    case TPageReadResult::Truncated:
      PrintError(QStringLiteral("warning: %1 ends early (%2); %3 blocks read")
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
  if (!writeOut(html)) {
    PrintError(QStringLiteral("cannot write the output"));
    return 1;
  }
  return 0;
}

QString text(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

const char *kindName(TBlockKind k) {
  static const char *const names[] = {"paragraph", "link", "image", "heading", "email", "line", "sound"};
  return names[k];
}

QJsonObject blockJson(const TWebChunk &c) {
  QJsonObject o{{"kind", kindName(c.Kind)}, {"code", static_cast<int>(c.Kind)}};
  switch (c.Kind) {
    case bkPara: {
      const auto &r = c.Para();
      o.insert("Text", text(r.Text));
      o.insert("Align", r.Align);
      o.insert("Return", r.Return);
      break;
    }
    case bkLink: {
      const auto &r = c.Link();
      o.insert("PreText", text(r.PreText));
      o.insert("URL", text(r.URL));
      o.insert("LinkText", text(r.LinkText));
      o.insert("PostText", text(r.PostText));
      o.insert("Align", r.Align);
      o.insert("Return", r.Return);
      break;
    }
    case bkImage: {
      const auto &r = c.Image();
      o.insert("FileName", text(r.FileName));
      o.insert("Height", text(r.Height));
      o.insert("Width", text(r.Width));
      o.insert("Description", text(r.Description));
      o.insert("LinkURL", text(r.LinkURL));
      o.insert("Align", r.Align);
      o.insert("Return", r.Return);
      break;
    }
    case bkHeading: {
      const auto &r = c.Heading();
      o.insert("Size", text(r.Size));
      o.insert("Text", text(r.Text));
      o.insert("Align", r.Align);
      break;
    }
    case bkEmail: {
      const auto &r = c.Email();
      o.insert("PreText", text(r.PreText));
      o.insert("Address", text(r.Address));
      o.insert("LinkText", text(r.LinkText));
      o.insert("PostText", text(r.PostText));
      o.insert("Align", r.Align);
      o.insert("Return", r.Return);
      break;
    }
    case bkLine: {
      const auto &r = c.Line();
      o.insert("Width", text(r.Width));
      o.insert("Thickness", text(r.Thickness));
      break;
    }
    case bkSound: {
      const auto &r = c.Sound();
      o.insert("FileName", text(r.FileName));
      o.insert("Align", r.Align);
      o.insert("Return", r.Return);
      break;
    }
  }
  return o;
}

int runDump(const QStringList &args) {
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) return usage(kDumpUsage);
  TWebPage page;
  if (!openPage(args[0], page)) return 1;
  QJsonArray blocks;
  for (const auto &c : page.Blocks) blocks.append(blockJson(*c));
  const QJsonObject root{{"title", text(page.Title)}, {"style", text(page.FileStyleName)}, {"blocks", blocks}};
  if (!writeOut(QJsonDocument(root).toJson(QJsonDocument::Indented))) {
    PrintError(QStringLiteral("cannot write the output"));
    return 1;
  }
  return 0;
}

int runResources(const QStringList &args) {
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) return usage(kResourcesUsage);
  const QString file = args[0];
  if (!QFileInfo(file).isFile()) {
    PrintError(QStringLiteral("cannot open: ") + file);
    return 1;
  }
  QByteArray out;
  for (const ResourceDetail &r : GatherResourcesFromFile(QFileInfo(file).absoluteFilePath()))
    out.append(r.Reference).append('\t').append(r.LocalPath.toUtf8()).append('\n');
  if (!writeOut(out)) {
    PrintError(QStringLiteral("cannot write the output"));
    return 1;
  }
  return 0;
}

const vx::cli::CliCommand html{"html", kHtmlUsage, runHtml};
const vx::cli::CliCommand dump{"dump", kDumpUsage, runDump};
const vx::cli::CliCommand resources{"resources", kResourcesUsage, runResources};

}  // namespace
