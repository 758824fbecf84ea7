// vx_shipdata: writes the templates, styles and pictures installed beside
// the program, and renders them for looking at.
//
//   vx_shipdata --write <resources/data>
//       writes every shipped file (what the data test checks)
//   vx_shipdata --preview <folder> [--data <resources/data>]
//       renders each template in its own style and in every style, whole
//       pages at the view step's width, as PNG files
//   vx_shipdata --render <file.html> <out.png> [--base <HTML folder>]
//       renders one HTML file as the thumbnail code does, full length

#include "Art.h"
#include "ShippedData.h"
#include "document/PageHTML.h"
#include "document/WebPage.h"
#include "platform/HtmlRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTextDocument>

#include <cstdio>
#include <memory>

using namespace vx;

namespace {

int fail(const QString &message) {
  std::fprintf(stderr, "vx_shipdata: %s\n", qPrintable(message));
  return 1;
}

// The page at the view step's width, as long as it is (at least the
// thumbnail's height).
QImage renderWhole(const HtmlRenderer &renderer, const QByteArray &html, int width) {
  const auto doc = renderer.document(html, width);
  const int height = std::max(kThumbnailRenderHeight, static_cast<int>(doc->size().height()) + 8);
  return renderer.render(html, QSize(width, height));
}

QString safeName(QString s) {
  for (QChar &c : s)
    if (!c.isLetterOrNumber()) c = QLatin1Char('-');
  return s;
}

int preview(const QString &out, const QString &dataFolder) {
  if (!QDir().mkpath(out)) return fail(QStringLiteral("cannot make %1").arg(out));
  qputenv("VX_APP_FOLDER", QFile::encodeName(dataFolder));
  HtmlRenderer renderer;
  renderer.setBaseFolder(dataFolder + QStringLiteral("/HTMLFiles"));
  const TStyleList styles = shipdata::Styles();
  // The view step's HTML box is 609 wide, with a scroll bar inside.
  constexpr int kViewWidth = 590;
  for (const shipdata::Template &t : shipdata::Templates()) {
    const QString stem = safeName(QFileInfo(t.file).completeBaseName());
    for (int i = 0; i <= styles.Styles.size(); ++i) {
      TWebPage page;
      shipdata::BuildTemplate(page, styles, t);
      const bool own = i == 0;
      if (!own) page.StyleIndex = i;
      const QString name = own ? stem : stem + QLatin1Char('_') + safeName(QString::fromUtf8(styles.EntryText(i)));
      if (!renderWhole(renderer, shipdata::TemplateHTML(page), kViewWidth)
               .save(out + QLatin1Char('/') + name + QStringLiteral(".png")))
        return fail(QStringLiteral("cannot write %1").arg(name));
    }
  }
  return 0;
}

int render(const QString &htmlFile, const QString &png, const QString &base) {
  QFile f(htmlFile);
  if (!f.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot read %1").arg(htmlFile));
  HtmlRenderer renderer;
  renderer.setBaseFolder(base.isEmpty() ? QFileInfo(htmlFile).absolutePath() : base);
  return renderWhole(renderer, f.readAll(), kThumbnailRenderWidth).save(png)
             ? 0
             : fail(QStringLiteral("cannot write %1").arg(png));
}

}  // namespace

int main(int argc, char **argv) {
  art::Headless headless;
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto option = [&](const QString &name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
  };
  const QString source = QStringLiteral(VX_SOURCE_DIR);

  if (const QString folder = option(QStringLiteral("--write")); !folder.isEmpty()) {
    art::Art art;
    QString error;
    if (!shipdata::LoadArt(art, source, &error) || !shipdata::WriteShippedData(folder, art, &error)) return fail(error);
    return 0;
  }
  if (const QString folder = option(QStringLiteral("--preview")); !folder.isEmpty()) {
    const QString data = option(QStringLiteral("--data"));
    return preview(folder, data.isEmpty() ? source + QStringLiteral("/resources/data") : data);
  }
  if (const qsizetype i = args.indexOf(QStringLiteral("--render")); i >= 0 && i + 2 < args.size())
    return render(args[i + 1], args[i + 2], option(QStringLiteral("--base")));
  std::fprintf(stderr,
               "usage: vx_shipdata --write <resources/data>\n"
               "       vx_shipdata --preview <folder> [--data <resources/data>]\n"
               "       vx_shipdata --render <file.html> <out.png> [--base <HTML folder>]\n");
  return 2;
}
