// The check of the page against an accessibility engine: axe-core (from
// the npm registry, kept in the build folder once fetched) run in headless
// chromium on the pages the program makes. On every shipped template in
// every shipped style it finds no picture without a description, no link
// without a name and no text too faint; on pages of one fault each, the
// check's findings and axe's agree on every rule both have.
#include "document/PageCheck.h"
#include "document/PageHTML.h"
#include "document/WebBlocks.h"
#include "tests/window/ui/support/Chromium.h"
#include "tests/window/ui/support/ShownPages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QSet>
#include <QUrl>

#include <functional>

using namespace vx;
using vxtest::ShownPage;

namespace {

constexpr const char *kAxeVersion = "4.14.1";
// The package's own digest as the registry publishes it: npm checks the
// tarball against it, so what runs in the browser is exactly this release
// whatever the connection to the registry was.
constexpr const char *kAxeIntegrity =
    "sha512-FHfa+lmNjQZfJz1q8wKqIDwC6DExcHt/pkjNQb09a3NPjCKg2rhu5qb2S4r76ASyFNNtuFooJpZe37OgudVGtQ==";

bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// npm ci of the pinned lock in `folder`; false with the reason in `output`.
bool npmCi(const QString &folder, const QStringList &extra, QString &output) {
  QProcess npm;
  npm.setProcessChannelMode(QProcess::MergedChannels);
  // Its cache goes there too: the test needs no home folder of its own.
  npm.start(QStringLiteral("npm"), QStringList{QStringLiteral("ci"), QStringLiteral("--prefix"), folder,
                                               QStringLiteral("--cache"), folder + QStringLiteral("/cache"),
                                               QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                               QStringLiteral("--loglevel=error")} +
                                       extra);
  if (!npm.waitForStarted(10000)) {
    output = QStringLiteral("npm could not be started (scripts/setup installs it)");
    return false;
  }
  if (!npm.waitForFinished(180000)) {
    npm.kill();
    npm.waitForFinished(5000);
    output = QStringLiteral("npm ci took longer than 3 minutes");
    return false;
  }
  output = QString::fromLocal8Bit(npm.readAll());
  return npm.exitStatus() == QProcess::NormalExit && npm.exitCode() == 0;
}

// axe-core's script, installed with npm into the build folder the first
// time (the test programs of one build share it); empty with `error` set
// when it cannot be had.
QString axeScript(QString &error) {
  const QString folder = QDir::cleanPath(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/../npm"));
  const QString script = folder + QStringLiteral("/node_modules/axe-core/axe.min.js");
  QDir().mkpath(folder);
  // Two test programs may start at once: one installs, the other waits.
  QLockFile lock(folder + QStringLiteral("/install.lock"));
  lock.setStaleLockTime(300000);
  if (!lock.tryLock(240000)) {
    error = QStringLiteral("another test held the npm folder's lock for 4 minutes");
    return {};
  }
  if (!QFile::exists(script)) {
    const QByteArray version(kAxeVersion);
    const QByteArray manifest = R"({"name":"vx-axe","private":true,"dependencies":{"axe-core":")" + version +
                                R"("}})";
    const QByteArray lockFile =
        R"({"name":"vx-axe","lockfileVersion":3,"requires":true,"packages":{"":{"name":"vx-axe","dependencies":{"axe-core":")" +
        version + R"("}},"node_modules/axe-core":{"version":")" + version +
        R"(","resolved":"https://registry.npmjs.org/axe-core/-/axe-core-)" + version + R"(.tgz","integrity":")" +
        QByteArray(kAxeIntegrity) + R"("}}})";
    if (!writeFile(folder + QStringLiteral("/package.json"), manifest) ||
        !writeFile(folder + QStringLiteral("/package-lock.json"), lockFile)) {
      error = QStringLiteral("cannot write the npm folder ") + folder;
      return {};
    }
    QString output;
    bool installed = npmCi(folder, {}, output);
    // Behind a proxy that re-signs the registry's certificate with an
    // authority this machine does not know (a fresh build root, say), the
    // connection cannot be authenticated; the digest in the lock still
    // checks every byte of the package, so it is fetched without that.
    if (!installed && output.contains(QStringLiteral("certificate"), Qt::CaseInsensitive)) {
      installed = npmCi(folder, {QStringLiteral("--strict-ssl=false")}, output);
    }
    if (!installed) {
      // npm unpacks while it checks: a package that failed its digest may
      // have left files, which must not be taken for an install next time.
      QDir(folder + QStringLiteral("/node_modules")).removeRecursively();
      error = QStringLiteral("npm ci of axe-core %1 failed: ").arg(QLatin1String(kAxeVersion)) + output;
      return {};
    }
  }
  QFile f(script);
  if (!f.open(QIODevice::ReadOnly)) {
    error = script + QStringLiteral(" is not there after npm ci");
    return {};
  }
  return QString::fromUtf8(f.readAll());
}

// The rules compared, and which finding of the check each stands for.
const QStringList kRules = {QStringLiteral("image-alt"), QStringLiteral("link-name"),
                            QStringLiteral("color-contrast"), QStringLiteral("heading-order")};

struct AxeResult {
  QSet<QString> violations;  // the rules a page breaks
  QSet<QString> unsure;      // the rules axe could not decide (text over a picture)
};

class Axe {
 public:
  bool start() {
    m_script = axeScript(m_error);
    if (m_script.isEmpty()) return false;
    if (!m_chromium.start()) {
      m_error = m_chromium.error();
      return false;
    }
    return true;
  }
  const QString &error() const { return m_error; }

  // axe's results for the page, or nothing with error() set.
  std::optional<AxeResult> run(const ShownPage &page) {
    if (!m_chromium.show(QUrl::fromLocalFile(page.file).toString(), 800)) {
      m_error = m_chromium.error();
      return std::nullopt;
    }
    m_chromium.evaluate(m_script);
    if (!m_chromium.error().isEmpty()) {
      m_error = m_chromium.error();
      return std::nullopt;
    }
    const QString rules = QStringLiteral("['") + kRules.join(QStringLiteral("','")) + QStringLiteral("']");
    const QJsonValue r = m_chromium.evaluate(
        QStringLiteral("axe.run(document, {runOnly: {type: 'rule', values: %1}}).then(r => ({"
                       "violations: r.violations.map(v => v.id), incomplete: r.incomplete.map(v => v.id)}))")
            .arg(rules),
        60000);
    if (!r.isObject()) {
      m_error = QStringLiteral("axe.run gave no result: ") + m_chromium.error();
      return std::nullopt;
    }
    AxeResult out;
    for (const QJsonValue &v : r[QStringLiteral("violations")].toArray()) out.violations.insert(v.toString());
    for (const QJsonValue &v : r[QStringLiteral("incomplete")].toArray()) out.unsure.insert(v.toString());
    return out;
  }

 private:
  vxtest::Chromium m_chromium;
  QString m_script, m_error;
};

std::string joined(const QSet<QString> &set) {
  QStringList list(set.begin(), set.end());
  list.sort();
  return list.join(QStringLiteral(", ")).toStdString();
}

// The kinds of the check's findings, by their names.
QSet<QString> findingNames(const TWebPage &page, const QByteArray &html) {
  QSet<QString> names;
  for (const PageFinding &f : CheckPage(page, html)) names.insert(QString::fromLatin1(FindingKindName(f.kind)));
  return names;
}

}  // namespace

// Every shipped template in every shipped style, with the logo: neither axe
// nor the check finds anything to mend.
TEST(Axe, ShippedPagesHaveNoPictureLinkOrContrastFault) {
  Axe axe;
  ASSERT_TRUE(axe.start()) << axe.error().toStdString();
  qputenv("VX_APP_FOLDER", QFile::encodeName(QFileInfo(vxtest::pageFolder()).absolutePath()));
  for (const ShownPage &page : vxtest::shippedPages()) {
    SCOPED_TRACE(page.name.toStdString());
    const std::optional<AxeResult> r = axe.run(page);
    ASSERT_TRUE(r) << axe.error().toStdString();
    for (const char *rule : {"image-alt", "link-name", "color-contrast"})
      EXPECT_FALSE(r->violations.contains(QLatin1String(rule))) << rule;
    EXPECT_EQ(joined(findingNames(*page.page, page.html)), "");
    std::printf("%-40s axe: %s\n", page.name.toUtf8().constData(),
                r->violations.isEmpty() ? "no violation" : joined(r->violations).c_str());
  }
  qunsetenv("VX_APP_FOLDER");
}

// Pages of one fault each, as the program makes them (logo and all): what
// the check finds is what axe finds for each rule that both have. Where the
// text stands on a picture axe cannot measure it and says so; the check
// measures the picture. Faults axe has no rule for (a link text that says
// nothing, a script, a first heading that is not the largest) are the
// check's alone and are not compared.
TEST(Axe, OneFaultPagesAgreeWithTheCheck) {
  using Build = std::function<void(TWebPage &)>;
  const auto add = [](TWebPage &p, TBlockKind kind) -> TWebChunk & {
    p.InsertBlock(p.Count(), CreateBlock(kind));
    return p.Block(p.Count() - 1);
  };
  const auto para = [add](TWebPage &p, const QByteArray &text) { add(p, bkPara).para().Text = text; };
  // Styles the pages may take: entry 1 faint grey text, 2 a faint link
  // colour, 3 a white colour under the dark chalk board with black text.
  static TStyleList styles;
  styles.Styles = {{"Faint text", "", 0x00FFFFFF, 0x00AAAAAA, 0x00800000, 0x00000080, 0x00800080},
                   {"Faint links", "", 0x00FFFFFF, 0x00000000, 0x00FFC0C0, 0x00000080, 0x00800080},
                   {"Board", "backgrnd/chalk.png", 0x00FFFFFF, 0x00000000, 0x00000000, 0x00000000, 0x00000000}};
  const struct {
    const char *name;
    int style;
    Build build;
    const char *check;   // the check's findings, by kind
    const char *axe;     // axe's violations of the compared rules
    const char *unsure;  // what axe could not decide of them
  } cases[] = {
      {"a clean page", 0,
       [&](TWebPage &p) {
         add(p, bkHeading).heading() = {"1 (Largest)", "Our club", baCenter, false};
         add(p, bkImage).image() = {"graphics/club-bunting.png", "", "", "Bunting", "http://", baCenter, true};
         para(p, "Meet us on <FONT COLOR=\"#595959\">Fridays</FONT>.");
         add(p, bkLink).link() = {"See", "news.html", "the news", "", baNone, true};
       },
       "", "", ""},
      {"an image block without a description", 0,
       [&](TWebPage &p) { add(p, bkImage).image() = {"graphics/club-bunting.png", "", "", "", "http://", baNone, true}; },
       "picture-description", "image-alt", ""},
      {"a linked image block without a description", 0,
       [&](TWebPage &p) {
         add(p, bkImage).image() = {"graphics/club-bunting.png", "", "", "", "news.html", baNone, true};
       },
       "picture-description", "image-alt, link-name", ""},
      {"a picture typed into a paragraph", 0,
       [&](TWebPage &p) { para(p, "Our flag: <IMG SRC=\"graphics/club-bunting.png\">"); }, "picture-description",
       "image-alt", ""},
      {"a link with no text", 0, [&](TWebPage &p) { add(p, bkLink).link() = {"", "news.html", "", "", baNone, true}; },
       "empty-block", "link-name", ""},
      {"an e-mail link with text around but none to click on", 0,
       [&](TWebPage &p) { add(p, bkEmail).email() = {"Write to", "me@example.org", "", "soon", baNone, true}; },
       "link-text", "link-name", ""},
      {"a style's faint text colour", 1, [&](TWebPage &p) { para(p, "Hello"); }, "contrast", "color-contrast", ""},
      {"a style's faint link colour", 2,
       [&](TWebPage &p) { add(p, bkLink).link() = {"See", "news.html", "the news", "", baNone, true}; }, "contrast",
       "color-contrast", ""},
      {"a colour typed into a paragraph", 0, [&](TWebPage &p) { para(p, "Open <FONT COLOR=\"#999999\">daily</FONT>"); },
       "contrast", "color-contrast", ""},
      {"the same colour in a large heading", 0,
       [&](TWebPage &p) {
         add(p, bkHeading).heading() = {"1 (Largest)", "<FONT COLOR=\"#888888\">Welcome</FONT>", baNone, false};
       },
       "", "", ""},
      {"a heading two sizes down", 0,
       [&](TWebPage &p) {
         add(p, bkHeading).heading() = {"1 (Largest)", "Our club", baNone, false};
         add(p, bkHeading).heading() = {"3 (Large)", "Meetings", baNone, false};
       },
       "heading-order", "heading-order", ""},
      {"black text on the chalk board", 3, [&](TWebPage &p) { para(p, "Hello"); }, "contrast", "",
       "color-contrast"},
  };

  // The board's picture, dark as chalk boards are.
  QImage board(32, 32, QImage::Format_RGB32);
  board.fill(qRgb(0x2E, 0x3B, 0x33));
  ASSERT_TRUE(board.save(vxtest::pageFolder() + QStringLiteral("/backgrnd/chalk.png")));
  qputenv("VX_APP_FOLDER", QFile::encodeName(QFileInfo(vxtest::pageFolder()).absolutePath()));
  Axe axe;
  ASSERT_TRUE(axe.start()) << axe.error().toStdString();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto page = std::make_shared<TWebPage>();
    page->Styles = &styles;
    page->StyleIndex = c.style;
    c.build(*page);
    const QByteArray html = AddBodyDef(BuildPageHTML(*page, QString()), &styles, c.style);
    const ShownPage shown = vxtest::writePage(QString::fromLatin1(c.name), html, page);
    const std::optional<AxeResult> r = axe.run(shown);
    ASSERT_TRUE(r) << axe.error().toStdString();
    const QSet<QString> found = findingNames(*page, html);
    std::printf("%-55s check: %-22s axe: %s%s%s\n", c.name, joined(found).c_str(), joined(r->violations).c_str(),
                r->unsure.isEmpty() ? "" : ", could not decide: ", joined(r->unsure).c_str());
    EXPECT_EQ(joined(found), c.check);
    EXPECT_EQ(joined(r->violations), c.axe);
    QSet<QString> unsure = r->unsure;
    unsure.intersect(QSet<QString>{QStringLiteral("color-contrast")});
    EXPECT_EQ(joined(unsure), c.unsure);
  }
  qunsetenv("VX_APP_FOLDER");
}
