#include "desktop/HelpWindow.h"

#include "platform/Resources.h"

#include "desktop/Browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace vx {

namespace {

QString &helpFolderSetting() {
  static QString folder;
  return folder;
}

HelpSizeStore &sizeStore() {
  static HelpSizeStore store;
  return store;
}

QSize &sessionSize() {
  static QSize size;
  return size;
}

QPointer<HelpWindow> &programWindow() {
  static QPointer<HelpWindow> window;
  return window;
}

QString appTitle() {
  const QString display = QGuiApplication::applicationDisplayName();
  return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

// A page in the program's language when the help has it there (in the
// language's folder below the help folder: Help/de/40.html), else the
// English one.
QString helpPage(const QString &name) {
  const QString language = Resources::language();
  if (!language.isEmpty()) {
    const QString translated = HelpFolder() + QLatin1Char('/') + language + QLatin1Char('/') + name;
    if (QFileInfo(translated).isFile()) return translated;
  }
  return HelpFolder() + QLatin1Char('/') + name;
}

QString contentsFile() { return helpPage(QStringLiteral("index.html")); }

QString plainText(const QString &html) {
  return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

HelpWindow &helpWindow() {
  if (!programWindow()) programWindow() = new HelpWindow;
  return *programWindow();
}

void present(HelpWindow &w) {
  // Help asked for from inside a modal dialog (a wizard's Help button, a
  // message box) must be readable while that dialog waits: the help window
  // then becomes modal itself until it is closed.
  QWidget *modal = QApplication::activeModalWidget();
  const Qt::WindowModality wanted = modal && modal != &w ? Qt::ApplicationModal : Qt::NonModal;
  if (w.windowModality() != wanted) {
    if (w.isVisible()) w.hide();
    w.setWindowModality(wanted);
  }
  w.show();
  w.raise();
  w.activateWindow();
}

// A missing page is a page of its own ("missing:<what>"), so it takes its
// place in the history and Back returns to the page before it.
class HelpBrowser final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int type, const QUrl &name) override {
    if (name.scheme() == QLatin1String("missing") && type == QTextDocument::HtmlResource)
      return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
          .arg(HelpWindow::tr("This help page is missing"),
               HelpWindow::tr("The help page for %1 could not be found in the folder %2.")
                   .arg(name.path().toHtmlEscaped(), QDir::toNativeSeparators(HelpFolder()).toHtmlEscaped()));
    return QTextBrowser::loadResource(type, name);
  }
};

// The engine the program uses unless a test puts another in its place.
class WindowHelpEngine final : public HelpEngine {
 public:
  void showTopic(int helpContext) override {
    HelpWindow &w = helpWindow();
    w.showFile(helpPage(QStringLiteral("%1.html").arg(helpContext)),
               HelpWindow::tr("help topic %1").arg(helpContext));
    present(w);
  }
  void showContents() override {
    HelpWindow &w = helpWindow();
    w.showFile(contentsFile(), HelpWindow::tr("the contents page"));
    present(w);
  }
  void showPopup(int helpContext, const QPoint &globalPos) override {
    QWhatsThis::showText(globalPos, HelpPopupText(helpContext));
  }
};

HelpEngine *&installedEngine() {
  static HelpEngine *engine = nullptr;
  return engine;
}

}  // namespace

HelpEngine &HelpEngine::instance() {
  static WindowHelpEngine real;
  return installedEngine() ? *installedEngine() : real;
}

void HelpEngine::setInstance(HelpEngine *engine) { installedEngine() = engine; }

void SetHelpFolder(const QString &folder) { helpFolderSetting() = folder; }

QString HelpFolder() {
  if (!helpFolderSetting().isEmpty()) return helpFolderSetting();
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Help");
}

QString HelpTopicFile(int helpContext) {
  const QString file = helpPage(QStringLiteral("%1.html").arg(helpContext));
  return QFileInfo(file).isFile() ? file : QString();
}

HelpTopicSummary ReadHelpTopicSummary(const QString &file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString html = QString::fromUtf8(f.readAll());
  const auto opts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"), opts);
  static const QRegularExpression shortPara(QStringLiteral("<p\\s+class=\"short\"[^>]*>(.*?)</p>"), opts);
  static const QRegularExpression firstPara(QStringLiteral("<p(?:\\s[^>]*)?>(.*?)</p>"), opts);
  HelpTopicSummary s;
  s.title = plainText(title.match(html).captured(1));
  auto m = shortPara.match(html);
  if (!m.hasMatch()) m = firstPara.match(html);
  s.shortText = plainText(m.captured(1));
  return s;
}

QString HelpPopupText(int helpContext) {
  const QString file = HelpTopicFile(helpContext);
  const HelpTopicSummary s = file.isEmpty() ? HelpTopicSummary() : ReadHelpTopicSummary(file);
  if (s.title.isEmpty() && s.shortText.isEmpty())
    return QStringLiteral("<p>%1</p>").arg(HelpWindow::tr("There is no help for this item yet (help topic %1).").arg(helpContext));
  QString text;
  if (!s.title.isEmpty()) text += QStringLiteral("<p><b>%1</b></p>").arg(s.title.toHtmlEscaped());
  if (!s.shortText.isEmpty()) text += QStringLiteral("<p>%1</p>").arg(s.shortText.toHtmlEscaped());
  return text;
}

void SetHelpSizeStore(HelpSizeStore store) { sizeStore() = std::move(store); }

HelpWindow *ProgramHelpWindow() { return programWindow(); }

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  // An open help window must not keep the program running once its main
  // window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  m_browser = new HelpBrowser(this);
  m_browser->setObjectName(QStringLiteral("helpBrowser"));
  // Links are ours to follow: topics in this window, web and mail addresses
  // in the user's own programs.
  m_browser->setOpenLinks(false);
  m_browser->setOpenExternalLinks(false);

  const auto makeButton = [this](const QString &name, const QString &text, QStyle::StandardPixmap icon) {
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
  };
  m_contents = makeButton(QStringLiteral("helpContents"), tr("&Contents"), QStyle::SP_DirHomeIcon);
  m_back = makeButton(QStringLiteral("helpBack"), tr("&Back"), QStyle::SP_ArrowBack);
  m_forward = makeButton(QStringLiteral("helpForward"), tr("&Forward"), QStyle::SP_ArrowForward);
  m_back->setEnabled(false);
  m_forward->setEnabled(false);

  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(4, 4, 4, 0);
  bar->addWidget(m_contents);
  bar->addWidget(m_back);
  bar->addWidget(m_forward);
  bar->addStretch(1);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addLayout(bar);
  layout->addWidget(m_browser, 1);

  connect(m_contents, &QToolButton::clicked, this,
          [this] { showFile(contentsFile(), tr("the contents page")); });
  connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
  connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
  connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
  connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
  connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);

  QSize size = sizeStore().load ? sizeStore().load() : QSize();
  if (!size.isValid()) size = sessionSize();
  if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && size.isValid())
    size = size.boundedTo(screen->availableSize());
  resize(size.isValid() && size.width() >= 200 && size.height() >= 150 ? size : QSize(600, 500));
  setWindowTitle(appTitle());
}

void HelpWindow::showFile(const QString &file, const QString &what) {
  if (!QFileInfo(file).isFile()) {
    showMissing(what);
    return;
  }
  m_browser->setSource(QUrl::fromLocalFile(file));
}

QString HelpWindow::currentFile() const {
  const QUrl src = m_browser->source();
  return src.isLocalFile() ? src.toLocalFile() : QString();
}

void HelpWindow::showMissing(const QString &what) {
  QUrl page;
  page.setScheme(QStringLiteral("missing"));
  page.setPath(what);
  m_browser->setSource(page);
}

void HelpWindow::openLink(const QUrl &url) {
  const QUrl target = m_browser->source().resolved(url);
  const QString scheme = target.scheme().toLower();
  if (target.isLocalFile() || scheme.isEmpty()) {
    const QString file = target.toLocalFile();
    if (QFileInfo(file).isFile())
      m_browser->setSource(target);
    else
      showMissing(QFileInfo(file).fileName());
    return;
  }
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
    OpenWithBrowser(target.toString());
}

void HelpWindow::updateTitle() {
  const QString title = m_browser->documentTitle();
  setWindowTitle(title.isEmpty() ? appTitle() : title + QStringLiteral(" - ") + appTitle());
}

void HelpWindow::hideEvent(QHideEvent *event) {
  if (!event->spontaneous()) {
    sessionSize() = size();
    if (sizeStore().save) sizeStore().save(size());
  }
  QWidget::hideEvent(event);
}

}  // namespace vx
