// Opening the view step of a long page: a page of N blocks (every kind in
// turn, a style with a tiled background chosen) is on the build step, and the
// view step is entered the way a toolbar click enters it, up to the window's
// next paint: the HTML generated, the style put into its body tag, the
// preview file written, the viewer loaded, laid out and painted. Prints the
// whole and each piece, median of several runs, for several N, so a piece
// that grows faster than the page shows.
//
//   window_view_step_bench [N ...]     default 1000 10000 30000

#include "app/Helpers.h"
#include "app/Settings.h"
#include "bench/document/BenchSupport.h"
#include "desktop/HtmlViewer.h"
#include "document/PageHTML.h"
#include "document/WebBlocks.h"
#include "document/WebPage.h"
#include "platform/SafeFile.h"
#include "window/BuildArea.h"
#include "window/MainWindow.h"
#include "window/ViewStep.h"
#include "window/ViewStepCommands.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vx;

namespace {

constexpr int kRuns = 5;

void writePage(const QString &file, int blocks) {
  TWebPage page;
  vxbench::fillPage(page, blocks);
  QFile out(file);
  if (out.open(QIODevice::WriteOnly)) out.write(page.Serialize());
}

// The surroundings of a page in use: a style with a tiled picture, and a
// picture and a sound in their folders.
void layOutAppFolder(const QString &app) {
  QDir().mkpath(app + QStringLiteral("/HTMLFiles/backgrnd"));
  QDir().mkpath(app + QStringLiteral("/HTMLFiles/graphics"));
  QDir().mkpath(app + QStringLiteral("/HTMLFiles/sounds"));
  QImage tile(64, 64, QImage::Format_RGB32);
  tile.fill(QColor(0xF4, 0xEE, 0xDC));
  tile.save(app + QStringLiteral("/HTMLFiles/backgrnd/paper.png"));
  QImage photo(120, 80, QImage::Format_RGB32);
  photo.fill(QColor(0x40, 0x80, 0xC0));
  photo.save(app + QStringLiteral("/HTMLFiles/graphics/photo.png"));
  QFile sound(app + QStringLiteral("/HTMLFiles/sounds/tune.wav"));
  if (sound.open(QIODevice::WriteOnly)) sound.write("RIFF");
  TStyleList styles;
  TStyleChunk paper;
  paper.Name = "Paper";
  paper.Background = "backgrnd/paper.png";
  paper.BgColor = 0x00DCEEF4;
  paper.TextColor = 0x00302010;
  paper.LinkColor = 0x00A04000;
  paper.ALinkColor = 0x000000C0;
  paper.VLinkColor = 0x00800060;
  styles.Styles.append(paper);
  styles.SaveStyles(app + QStringLiteral("/Styles.data"));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double timeMs(const std::function<void()> &work) {
  QElapsedTimer clock;
  clock.start();
  work();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

struct Figures {
  double whole, complete, generate, style, file, load, paint;
};

// Until the viewer shows the whole page.
void awaitWholePage(THtmlViewer *viewer) {
  while (!viewer->pageComplete()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

Figures measure(TfrmMain &frm) {
  std::vector<double> whole, complete, generate, style, file, load, paint;
  THtmlViewer *viewer = frm.pnlView->controls().ctlHTML;
  for (int run = 0; run < kRuns; ++run) {
    // The whole: from the build step into the view step, painted.
    frm.ChangeState(stepBuild);
    QCoreApplication::processEvents();
    QElapsedTimer sinceClick;
    sinceClick.start();
    whole.push_back(timeMs([&] {
      frm.ChangeState(stepView);
      frm.repaint();
    }));
    awaitWholePage(viewer);
    complete.push_back(static_cast<double>(sinceClick.nsecsElapsed()) / 1e6);

    // The pieces, each as the step does it.
    QByteArray html;
    generate.push_back(timeMs([&] {
      html = BuildPageHTML(frm.page, QString());
      frm.setHtmlText(html);
    }));
    style.push_back(timeMs([&] {
      html = AddBodyDef(frm.htmlText(), &frm.styles, frm.page.StyleIndex);
      frm.setHtmlText(html);
    }));
    file.push_back(timeMs([&] {
      WriteFileAtomically(JoinPath(HTMLFolder(), QString::fromLatin1(TViewStepCommands::kPreviewFile)), html);
    }));
    load.push_back(timeMs([&] { viewer->LoadFromString(html); }));
    awaitWholePage(viewer);
    paint.push_back(timeMs([&] { frm.repaint(); }));
  }
  return {median(whole),  median(complete), median(generate), median(style),
          median(file),   median(load),     median(paint)};
}

}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "qt.multimedia*=false");
  QTemporaryDir config, app;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  qputenv("VX_APP_FOLDER", QFile::encodeName(app.path()));
  QApplication qapp(argc, argv);
  layOutAppFolder(app.path());

  QList<int> sizes;
  for (const QString &a : QCoreApplication::arguments().mid(1)) sizes << a.toInt();
  if (sizes.isEmpty()) sizes = {1000, 10000, 30000};

  TfrmMain frm;
  frm.timTopDog.setInterval(1);
  frm.timInit.stop();
  frm.show();
  QCoreApplication::processEvents();

  QTextStream out(stdout);
  out << "Entering the view step from the build step, up to the window's paint (open), and until the viewer holds\n"
         "the whole page (a long page is read in the background after its start is shown); then the open's pieces.\n"
         "Median of "
      << kRuns << " runs, in milliseconds; per 1000 blocks in brackets.\n\n";
  out << "  blocks   open           whole page     | generate       style          file           viewer load    "
         "paint\n";
  for (int blocks : sizes) {
    const QString file = app.path() + QStringLiteral("/Save/page%1.vxe").arg(blocks);
    QDir().mkpath(app.path() + QStringLiteral("/Save"));
    writePage(file, blocks);
    frm.ShowRedPill(stepBuild);
    while (frm.StepChanging) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    frm.LoadPage(file, true);
    frm.page.StyleIndex = 1;
    QCoreApplication::processEvents();
    const Figures f = measure(frm);
    const auto cell = [&](double ms) {
      return QStringLiteral("%1 (%2)").arg(ms, 7, 'f', 1).arg(ms * 1000.0 / blocks, 4, 'f', 1).leftJustified(15);
    };
    out << QString::number(blocks).rightJustified(8) << "   " << cell(f.whole) << cell(f.complete) << "| "
        << cell(f.generate)
        << cell(f.style) << cell(f.file) << cell(f.load) << cell(f.paint) << "\n";
    out.flush();
  }
  frm.page.Modified = false;
  return 0;
}
