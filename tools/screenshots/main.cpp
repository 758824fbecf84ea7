// Renders the program's windows to PNG files: each step of the main window
// with a small sample page, the chooser with each template selected, each detail panel, the mascot in mid-walk, the
// splash and the About box. Usage: vx_screenshots <folder>.

#include "app/ui/About.h"
#include "app/ui/HtmlWarn.h"
#include "app/ui/SaveInfo.h"
#include "desktop/HelpEngine.h"
#include "desktop/HelpWindow.h"
#include "document/ui/StyleWizardDialog.h"
#include "program/Splash.h"
#include "ui_stylewizard.h"
#include "document/WebBlocks.h"
#include "window/BuildStep.h"
#include "window/ChooseStep.h"
#include "window/FileCommands.h"
#include "window/MainWindow.h"
#include "window/PictureBox.h"
#include "window/SendStepActions.h"
#include "window/StepHandlers.h"
#include "window/ViewStep.h"
#include "window/ViewStepCommands.h"

#include "app/Settings.h"
#include "app/Translations.h"
#include "tools/screenshots/BuildShots.h"
#include "tools/screenshots/ClipCheck.h"
#include "tools/screenshots/KeyboardShots.h"
#include "tools/screenshots/PublishShots.h"
#include "tools/screenshots/Steps.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>

using namespace vx;

namespace {

// Just enough of the steps' behaviour for them to look as in use: the tree
// lists the installed templates and pages and the view step shows the page
// as the program does, and the page counts as saved.
class ShowcaseHandlers : public TStepHandlers {
 public:
  void attach(TfrmMain &window) override {
    TStepHandlers::attach(window);
    m_files = std::make_unique<TFileCommands>(window, *this);
    m_send = new TSendStepActions(window);
    m_view = std::make_unique<TViewStepCommands>(window, *this, [] { return true; });
  }
  void GetTemplates() override { m_files->GetTemplates(); }
  void LoadServerList() override { m_send->LoadServerList(); }
  void ShowServers() override { m_send->ShowServers(); }
  void GatherResources() override { m_send->GatherResources(); }
  void UpdateFileList() override { m_send->UpdateFileList(); }
  bool SaveDocument() override { return true; }
  void ShowRover() override { m_view->ShowRover(); }
  void SetHTMLView() override { m_view->SetHTMLView(); }
  void LoadPreviewFromHTML() override { m_view->LoadPreviewFromHTML(); }
  void ViewHTMLChanged(const QByteArray &html) override { m_view->ViewHTMLChanged(html); }

 private:
  std::unique_ptr<TFileCommands> m_files;
  TSendStepActions *m_send = nullptr;
  std::unique_ptr<TViewStepCommands> m_view;
};

// A small page of headings, text, a line and links, opened from a file the
// way the window opens any page, so the build column shows every block.
void samplePage(TfrmMain &frm, const QString &folder) {
  TWebPage page;
  page.Title = "My first page";
  auto heading = CreateBlock(bkHeading);
  heading->heading().Text = "Welcome to my page";
  heading->heading().Align = baCenter;
  page.InsertBlock(page.Count(), std::move(heading));
  auto para = CreateBlock(bkPara);
  para->para().Text = "This page was made with Vornix Express: drag a block over, fill it in, done.";
  page.InsertBlock(page.Count(), std::move(para));
  page.InsertBlock(page.Count(), CreateBlock(bkLine));
  auto link = CreateBlock(bkLink);
  link->link().PreText = "Visit ";
  link->link().URL = "http://example.com";
  link->link().LinkText = "my favourite site";
  page.InsertBlock(page.Count(), std::move(link));
  auto email = CreateBlock(bkEmail);
  email->email().PreText = "Write to ";
  email->email().Address = "me@example.com";
  email->email().LinkText = "me";
  page.InsertBlock(page.Count(), std::move(email));
  const QString file = folder + QStringLiteral("/sample.vxe");
  QFile out(file);
  if (out.open(QIODevice::WriteOnly)) out.write(page.Serialize());
  out.close();
  frm.LoadPage(file, false);
}

// Texts cut off by their boxes, each told once (with the first picture it
// is in), however many pictures show it.
QSet<QString> &clippedSeen() {
  static QSet<QString> seen;
  return seen;
}

bool save(QWidget *w, const QString &folder, const char *name) {
  w->repaint();
  const QString file = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
  const bool ok = w->grab().save(file);
  QTextStream(ok ? stdout : stderr) << (ok ? "wrote " : "could not write ") << file << Qt::endl;
  for (const ClippedText &c : FindClippedTexts(w)) {
    const QString key = c.widget + QLatin1Char('\n') + c.text;
    if (clippedSeen().contains(key)) continue;
    clippedSeen().insert(key);
    QTextStream(stderr) << "clipped: " << name << ": " << c.widget << ": \"" << QString(c.text).replace(QLatin1Char('\n'), QLatin1String("\\n"))
                        << "\" needs " << c.needed.width() << "x" << c.needed.height() << ", has " << c.box.width() << "x"
                        << c.box.height() << Qt::endl;
  }
  return ok;
}

}  // namespace

int main(int argc, char **argv) {
  // The windows' settings (and what publishing keeps) go to a folder of
  // their own, not the user's.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  qputenv("XDG_DATA_HOME", QFile::encodeName(config.path() + QStringLiteral("/data")));
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Vornix Express"));
  InstallTranslations();
  const QStringList args = QCoreApplication::arguments();
  const QString out = args.value(1, QStringLiteral("."));
  QDir().mkpath(out);
  bool ok = true;

  ShowcaseHandlers handlers;
  TfrmMain frm(&handlers);
  frm.timInit.stop();
  frm.show();
  QCoreApplication::processEvents();
  ok &= save(&frm, out, "step0-choose");
  // Each template selected, its thumbnail in the preview box.
  QTreeWidget *tree = frm.pnlChoose->tree();
  QTreeWidgetItem *templates = tree->topLevelItem(0);
  for (int i = 0; templates && i < templates->childCount(); ++i) {
    QTreeWidgetItem *node = templates->child(i);
    tree->setCurrentItem(node);
    tree->scrollToItem(node);
    const QString name = QStringLiteral("chooser-") + node->text(0).toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    ok &= save(&frm, out, name.toUtf8().constData());
  }
  tree->clearSelection();

  samplePage(frm, config.path());
  ShowStepForShot(frm, stepBuild);
  ok &= save(&frm, out, "step1-build");
  ok &= SaveKeyboardShots(frm, [&](QWidget *w, const char *name) { return save(w, out, name); });

  // The mascot half-way between two segments.
  bool grabbed = false;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (!frm.StepChanging || grabbed || frm.ui.picWindy->x() < 230) return;
    grabbed = true;
    ok &= save(frm.ui.pnlTopDog, out, "toolbar-walk");
  });
  during.start(1);
  ShowStepForShot(frm, stepView);
  during.stop();
  ok &= save(&frm, out, "step2-view");
  frm.pnlView->controls().pagePreview->setCurrentWidget(frm.pnlView->controls().tabHTML);
  ok &= save(&frm, out, "step2-view-html");
  frm.pnlView->controls().pagePreview->setCurrentWidget(frm.pnlView->controls().tabWebView);

  // A shipped template on the view step in every shipped style, and the
  // preview full screen.
  {
    const QStringList shipped = QDir(AppFolder() + QStringLiteral("/Template")).entryList({QStringLiteral("*.vxt")});
    if (!shipped.isEmpty()) {
      frm.LoadPage(AppFolder() + QStringLiteral("/Template/") + shipped.first(), false);
      ShowStepForShot(frm, stepView);
      QListWidget *styles = frm.pnlView->controls().lstStyles;
      for (int i = 0; i < styles->count(); ++i) {
        styles->setCurrentRow(i);
        const QString name = QStringLiteral("view-style-%1-").arg(i) +
                             styles->item(i)->text().toLower().remove(QLatin1Char('[')).remove(QLatin1Char(']')).replace(
                                 QLatin1Char(' '), QLatin1Char('-'));
        ok &= save(&frm, out, name.toUtf8().constData());
      }
      styles->setCurrentRow(styles->count() > 2 ? 2 : 0);
      emit frm.pnlView->controls().imgView->clicked();
      QCoreApplication::processEvents();
      ok &= save(&frm, out, "view-fullscreen");
      emit frm.pnlView->controls().imgView->clicked();
      QCoreApplication::processEvents();
      ok &= save(&frm, out, "view-after-fullscreen");
    }
  }

  frm.page.DocumentName = QDir::tempPath() + QStringLiteral("/vx-screenshot.vxe");
  ShowStepForShot(frm, stepSend);
  ok &= save(&frm, out, "step3-send");
  ok &= SavePublishShots(frm, [&](QWidget *w, const char *name) { return save(w, out, name); });
  ok &= SaveSendCheckShots(frm, config.path(), [&](QWidget *w, const char *name) { return save(w, out, name); });

  ShowStepForShot(frm, stepBuild);
  const char *const panelNames[] = {"panel-paragraph", "panel-link",  "panel-image", "panel-heading",
                                    "panel-email",     "panel-line",  "panel-sound", "panel-blank"};
  const QList<QFrame *> panels = frm.pnlBuild->detailPanels();
  for (int i = 0; i < panels.size(); ++i) {
    for (QFrame *p : panels) p->hide();
    panels[i]->show();
    panels[i]->raise();
    ok &= save(&frm, out, panelNames[i]);
  }
  ok &= SaveBuildShots(frm, config.path(), [&](QWidget *w, const char *name) { return save(w, out, name); });

  TfrmSplash splash;
  splash.show();
  QCoreApplication::processEvents();
  ok &= save(&splash, out, "splash");
  splash.hide();

  TfrmAbout about;
  about.show();
  QCoreApplication::processEvents();
  ok &= save(&about, out, "about");
  about.hide();

  // The small dialogs: before a first save, before editing the HTML, and
  // the help window on its contents page.
  TfrmSaveInfo saveInfo(&frm);
  saveInfo.show();
  QCoreApplication::processEvents();
  ok &= save(&saveInfo, out, "save-information");
  saveInfo.hide();
  TfrmHTMLWarn htmlWarn(&frm);
  htmlWarn.show();
  QCoreApplication::processEvents();
  ok &= save(&htmlWarn, out, "html-change-alert");
  htmlWarn.hide();
  HelpEngine::instance().showContents();
  if (HelpWindow *help = ProgramHelpWindow()) {
    QCoreApplication::processEvents();
    ok &= save(help, out, "help-contents");
    help->hide();
  }

  // The style wizard's pages: adding, the list to change from, and a
  // shipped style with a background picture being changed.
  {
    TfrmStyleWiz wizard(frm.styles.Styles, HTMLFolder(), QDir::tempPath() + QStringLiteral("/vx-screenshot-styles"));
    Ui::TfrmStyleWiz &w = wizard.ui();
    wizard.show();
    QCoreApplication::processEvents();
    ok &= save(&wizard, out, "stylewizard-1-first");
    w.btnNext->click();
    w.txtName->setText(QStringLiteral("My Groovy Style"));
    QCoreApplication::processEvents();
    ok &= save(&wizard, out, "stylewizard-2-details");
    w.btnBack->click();
    w.radModify->click();
    w.btnNext->click();
    int pictured = 0;
    for (int i = 0; i < frm.styles.Styles.size(); ++i)
      if (!frm.styles.Styles[i].Background.isEmpty()) pictured = i;
    w.lstStyles->setCurrentRow(pictured);
    ok &= save(&wizard, out, "stylewizard-3-list");
    w.btnNext->click();
    QCoreApplication::processEvents();
    ok &= save(&wizard, out, "stylewizard-4-change");
    w.btnBack->click();
    w.btnBack->click();
    w.radDelete->click();
    w.btnNext->click();
    ok &= save(&wizard, out, "stylewizard-5-delete");
    wizard.hide();
  }

  frm.page.Modified = false;
  if (!ok) return 1;
  // 3: every picture was written, but some text does not fit its box.
  return clippedSeen().isEmpty() ? 0 : 3;
}
