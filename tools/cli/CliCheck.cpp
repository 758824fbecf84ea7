// vxexpress-cli check: what would make a page hard to use, active content
// it holds, and files an upload would leave behind, one line per finding,
// before the page goes out.
#include "tools/cli/Command.h"

#include "document/PageCheck.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "publish/UploadPlan.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace vx;
using vx::cli::PrintError;
using vx::cli::PrintLine;

constexpr char kCheckUsage[] = "check PAGE";

// Why the page cannot be checked, or empty when it was read.
QString readPage(const QString &fileName, TWebPage &page) {
  if (!QFileInfo(fileName).isFile()) return CommandLine::tr("cannot open: %1").arg(fileName);
  const TPageReadResult result = page.OpenDocument(fileName);
  if (result == TPageReadResult::NotFound) return CommandLine::tr("cannot open: %1").arg(fileName);
  if (result == TPageReadResult::BadHeader || result == TPageReadResult::BadVersion)
    return CommandLine::tr("not a Vornix Express file: %1").arg(fileName);
  if (result == TPageReadResult::Truncated)
    PrintError(CommandLine::tr("warning: %1 ends early; %2 blocks read").arg(fileName).arg(page.Count()));
  return {};
}

// Where a finding is, for a person: "block 3" (counted from 1), "style", or
// the line of the HTML text.
QString place(const PageFinding &f, const QByteArray &html) {
  if (f.block >= 0) return CommandLine::tr("block %1").arg(f.block + 1);
  if (f.htmlOffset < 0) return CommandLine::tr("style");
  return CommandLine::tr("HTML line %1").arg(QByteArrayView(html).first(f.htmlOffset).count('\n') + 1);
}

int runCheck(const QStringList &args) {
  if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) {
    PrintError(CommandLine::tr("usage: vxexpress-cli %1").arg(QLatin1String(kCheckUsage)));
    return 2;
  }
  TStyleList styles;
  styles.LoadStyles(StylesFileName());
  TWebPage page;
  page.Styles = &styles;
  if (const QString problem = readPage(args[0], page); !problem.isEmpty()) {
    PrintError(problem);
    return 2;
  }
  // What goes out is the page's HTML file, hand edits included, as the send
  // step saved it; a page never sent out makes its HTML afresh.
  QByteArray html;
  if (const QString saved = PageHTMLFileName(page); !saved.isEmpty() && QFileInfo(saved).isFile()) {
    QFile f(saved);
    if (!f.open(QIODevice::ReadOnly)) {
      PrintError(CommandLine::tr("cannot read: %1").arg(saved));
      return 2;
    }
    html = f.readAll();
  }
  if (html.isEmpty()) html = AddBodyDef(BuildPageHTML(page, QString()), &styles, page.StyleIndex);

  // As the send step lists it, files the upload would leave behind included.
  const std::vector<PageFinding> findings = CheckPageToSend(page, html);
  // A finding quotes the page's own names, which may hold anything.
  for (const PageFinding &f : findings)
    if (!PrintLine(CommandLine::tr("%1: %2").arg(place(f, html), f.message) + QStringLiteral(" [") +
                   QLatin1String(FindingKindName(f.kind)) + QStringLiteral("]"))) {
      PrintError(CommandLine::tr("cannot write the output"));
      return 2;
    }
  return findings.empty() ? 0 : 1;
}

const vx::cli::CliCommand check{"check", kCheckUsage, runCheck};

}  // namespace
