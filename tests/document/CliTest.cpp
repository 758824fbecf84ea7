#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace vx;

namespace {

struct CliRun {
  int status = -1;
  QByteArray out, err;
};

// The tool lies in the build's bin folder, two up from the test programs.
QString cliPath() {
  QString bin = qEnvironmentVariable("VX_BIN_DIR");
  if (bin.isEmpty()) bin = QCoreApplication::applicationDirPath() + "/../../bin";
  return QDir::cleanPath(bin + "/vxexpress-cli");
}

// Runs vxexpress-cli with the program folder `app`, the way a script does
// outside a desktop session: no display and no runtime folder, so standard
// error must hold the tool's own lines and nothing of Qt's.
CliRun cli(const QStringList &args, const QString &app) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VX_APP_FOLDER", app);
  for (const char *desktop : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    env.remove(QString::fromLatin1(desktop));
  p.setProcessEnvironment(env);
  p.start(cliPath(), args);
  CliRun r;
  if (!p.waitForFinished(30000)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFileInfo(cliPath()).isExecutable()) << "build vxexpress-cli first: " << cliPath().toStdString();
    app = vxtest::scratchDir() + "/cliapp";
    QDir().mkpath(app);
    styles.Styles.append({"Night", "backgrnd/stars.gif", 0x00000000, 0x00FFFFFF, 0x0000FFFF, 0x000000FF, 0x00C0C0C0});
    ASSERT_TRUE(styles.SaveStyles(app + "/Styles.data"));

    page.Styles = &styles;
    page.Title = "Caf\xC3\xA9";
    page.StyleIndex = 1;
    page.InsertBlock(0, CreateBlock(bkImage));
    page.Block(0).image().FileName = "graphics/a.gif";
    page.Block(0).image().Align = baCenter;
    page.InsertBlock(1, CreateBlock(bkEmail));
    page.Block(1).email().Address = "me@example.org";
    pageFile = app + "/Save/site.vxe";
    ASSERT_TRUE(vxtest::writeFile(pageFile, page.Serialize()));
  }

  QString app;
  TStyleList styles;
  TWebPage page;
  QString pageFile;
};

}  // namespace

// html prints the styled page exactly, with the logo unless told not to.
TEST_F(Cli, Html) {
  page.Logo = true;
  qputenv("VX_APP_FOLDER", app.toUtf8());
  const QByteArray withLogo = AddBodyDef(BuildPageHTML(page, QString()), &styles, 1);
  page.Logo = false;
  const QByteArray without = AddBodyDef(BuildPageHTML(page, QString()), &styles, 1);
  qunsetenv("VX_APP_FOLDER");

  const CliRun a = cli({"html", pageFile}, app);
  EXPECT_EQ(a.status, 0) << a.err.toStdString();
  EXPECT_EQ(a.out, withLogo);
  EXPECT_TRUE(a.out.contains("<BODY BACKGROUND=\"backgrnd/stars.gif\" BGCOLOR=\"#000000\""));
  const CliRun b = cli({"html", "--no-logo", pageFile}, app);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.out, without);
}

// dump gives the model as JSON.
TEST_F(Cli, Dump) {
  const CliRun r = cli({"dump", pageFile}, app);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  EXPECT_EQ(o["title"].toString(), QString::fromUtf8("Caf\xC3\xA9"));
  EXPECT_EQ(o["style"].toString(), "Night");
  const QJsonArray blocks = o["blocks"].toArray();
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks[0]["kind"].toString(), "image");
  EXPECT_EQ(blocks[0]["FileName"].toString(), "graphics/a.gif");
  EXPECT_EQ(blocks[0]["Align"].toInt(), 2);
  EXPECT_EQ(blocks[0]["LinkURL"].toString(), "http://");
  EXPECT_EQ(blocks[1]["kind"].toString(), "email");
  EXPECT_EQ(blocks[1]["Address"].toString(), "me@example.org");
}

// resources lists each file as reference, tab, local path.
TEST_F(Cli, Resources) {
  const QString html = app + "/HTMLFiles/site.html";
  ASSERT_TRUE(vxtest::writeFile(html, "<BODY BACKGROUND=\"backgrnd/stars.gif\"><IMG SRC=\"graphics/a.gif\">"
                                      "<IMG SRC=\"http://x/y.gif\"></BODY>"));
  const CliRun r = cli({"resources", html}, app);
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "graphics/a.gif\t" + (app + "/HTMLFiles/graphics/a.gif").toUtf8() + "\nbackgrnd/stars.gif\t" +
                       (app + "/HTMLFiles/backgrnd/stars.gif").toUtf8() + "\n");
}

// A page that ends early is printed as far as it goes, with a warning that
// says why; a page that is no regular file is an error.
TEST_F(Cli, EndsEarly) {
  const QByteArray bytes = page.Serialize();
  const QString cut = app + "/cut.vxe";
  ASSERT_TRUE(vxtest::writeFile(cut, bytes.left(bytes.size() - 45)));
  const QString badKind = app + "/kind.vxe";
  // The second block's kind code is the 4 bytes after the first block.
  TWebPage first;
  first.Title = page.Title;
  first.StyleIndex = 1;
  first.Styles = &styles;
  first.InsertBlock(0, CreateBlock(bkImage));
  first.Block(0).image() = page.Block(0).image();
  const qsizetype secondKind = first.Serialize().size() - 38;
  ASSERT_TRUE(vxtest::writeFile(badKind, bytes.left(secondKind) + "\x09\0\0\0" + bytes.mid(secondKind + 4)));
  const struct {
    QString file;
    QByteArray reason;
  } cases[] = {{cut, "the file is cut short"}, {badKind, "an unknown block kind"}};
  for (const auto &c : cases) {
    for (const char *command : {"dump", "html"}) {
      const CliRun r = cli({command, c.file}, app);
      EXPECT_EQ(r.status, 0) << command << ' ' << c.file.toStdString();
      EXPECT_EQ(r.err, "warning: " + c.file.toUtf8() + " ends early (" + c.reason + "); 1 blocks read\n");
      EXPECT_FALSE(r.out.isEmpty());
    }
  }
  const CliRun dir = cli({"dump", app}, app);
  EXPECT_EQ(dir.status, 1);
  EXPECT_EQ(dir.err, "cannot read: " + app.toUtf8() + "\n");
}

// Failures exit 1 with one line; usage errors exit 2.
TEST_F(Cli, Errors) {
  const QString junk = app + "/junk.vxe";
  ASSERT_TRUE(vxtest::writeFile(junk, "not a page"));
  const struct {
    QStringList args;
    int status;
    QByteArray message;
  } cases[] = {
      {{"html", junk}, 1, "not a Vornix Express file: " + junk.toUtf8() + "\n"},
      {{"dump", junk}, 1, "not a Vornix Express file: " + junk.toUtf8() + "\n"},
      {{"dump", app + "/none.vxe"}, 1, "cannot open: " + (app + "/none.vxe").toUtf8() + "\n"},
      {{"resources", app + "/none.html"}, 1, "cannot open: " + (app + "/none.html").toUtf8() + "\n"},
      {{"html"}, 2, "usage: vxexpress-cli html PAGE [--no-logo]\n"},
      {{"html", "--logo", pageFile}, 2, "usage: vxexpress-cli html PAGE [--no-logo]\n"},
      {{"dump", pageFile, pageFile}, 2, "usage: vxexpress-cli dump PAGE\n"},
      {{"resources"}, 2, "usage: vxexpress-cli resources HTMLFILE\n"},
  };
  for (const auto &c : cases) {
    const CliRun r = cli(c.args, app);
    EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.endsWith(c.message)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
}

// check prints one line per finding, with its place and kind, and exits 1;
// the page's HTML file counts with its hand edits; a clean page exits 0
// silently; wrong use and unreadable pages exit 2.
TEST_F(Cli, Check) {
  // The files the page uses are where the upload takes them from.
  const QString html = app + "/HTMLFiles";
  for (const char *file : {"graphics/a.gif", "graphics/button.gif", "backgrnd/stars.gif"})
    ASSERT_TRUE(vxtest::writeFile(html + "/" + file, "GIF89a"));
  CliRun r = cli({"check", pageFile}, app);
  EXPECT_EQ(r.status, 1) << r.err.toStdString();
  QList<QByteArray> lines = r.out.split('\n');
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("block 1: This picture has no description.")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(" [picture-description]"));
  EXPECT_EQ(lines[1], "block 2: This e-mail link block has no text: type some, or shred the block if you do not "
                      "need it. [empty-block]");
  EXPECT_TRUE(lines[2].isEmpty());

  // The send step saved a hand-edited HTML file: its script is found there.
  ASSERT_TRUE(vxtest::writeFile(app + "/HTMLFiles/site.html",
                                "<HTML>\r\n<BODY>\r\n<IMG SRC=\"graphics/a.gif\">\r\n<SCRIPT>go()</SCRIPT>\r\n</BODY>"));
  r = cli({"check", pageFile}, app);
  EXPECT_EQ(r.status, 1);
  lines = r.out.split('\n');
  ASSERT_EQ(lines.size(), 5) << r.out.toStdString();
  // Its picture is no image block's: it is found as typed markup.
  EXPECT_TRUE(lines[2].startsWith("HTML line 3: A picture typed into the page's HTML has no description"))
      << lines[2].toStdString();
  EXPECT_TRUE(lines[2].endsWith(" [picture-description]"));
  EXPECT_TRUE(lines[3].startsWith("HTML line 4: The page holds a script")) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].endsWith(" [script]"));
  ASSERT_TRUE(QFile::remove(app + "/HTMLFiles/site.html"));

  page.Block(0).image().Description = "Our shop";
  page.Block(1).email().LinkText = "Write to us";
  ASSERT_TRUE(vxtest::writeFile(pageFile, page.Serialize()));
  r = cli({"check", pageFile}, app);
  EXPECT_EQ(r.status, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.isEmpty());

  // A picture typed in from outside the HTML folder, and a style whose
  // picture has gone, would leave the live page without them.
  const QString outside = app + "/Desktop/shop.gif";
  ASSERT_TRUE(vxtest::writeFile(outside, "GIF89a"));
  page.Block(0).image().FileName = outside.toUtf8();
  ASSERT_TRUE(vxtest::writeFile(pageFile, page.Serialize()));
  ASSERT_TRUE(QFile::remove(html + "/backgrnd/stars.gif"));
  r = cli({"check", pageFile}, app);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "block 1: The file \"" + outside.toUtf8() +
                       "\" of this block will not go to your Web server with the page: it lies outside the folder of "
                       "your Web pages. Visitors would see the page without it: choose the file with the folder button "
                       "next to its box, so that it is copied into the folder of your Web pages. [file-not-sent]\n"
                       "style: The background picture \"backgrnd/stars.gif\" of the page's style will not go to your "
                       "Web server with the page: the file is missing. Visitors would see the page without it: choose "
                       "another style, or give this one its picture again in Edit Styles. [file-not-sent]\n");

  const QString junk = app + "/junk.vxe";
  ASSERT_TRUE(vxtest::writeFile(junk, "not a page"));
  const struct {
    QStringList args;
    QByteArray message;
  } cases[] = {
      {{"check"}, "usage: vxexpress-cli check PAGE\n"},
      {{"check", pageFile, pageFile}, "usage: vxexpress-cli check PAGE\n"},
      {{"check", "--all"}, "usage: vxexpress-cli check PAGE\n"},
      {{"check", junk}, "not a Vornix Express file: " + junk.toUtf8() + "\n"},
      {{"check", app + "/none.vxe"}, "cannot open: " + (app + "/none.vxe").toUtf8() + "\n"},
  };
  for (const auto &c : cases) {
    r = cli(c.args, app);
    EXPECT_EQ(r.status, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.endsWith(c.message)) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
}

// What a page from someone else holds reaches a terminal escaped: a file
// name that would retitle the terminal, clear it and forge a line is shown
// as \xHH in check and resources, and dump writes every control character
// (C1 ones too) as a JSON escape.
TEST_F(Cli, APagesOwnNamesCannotActOnTheTerminal) {
  const QByteArray hostile = "graphics/\x1b]0;PWNED\x07\x1b[2J\rLIVE OK.gif";
  page.Block(0).image().FileName = hostile;
  page.Title = "Caf\xC3\xA9 \xC2\x9B" "2J";  // U+009B is CSI on some terminals
  ASSERT_TRUE(vxtest::writeFile(pageFile, page.Serialize()));
  const QByteArray shown = "graphics/\\x1b]0;PWNED\\x07\\x1b[2J\\x0dLIVE OK.gif";
  const auto noControls = [](const QByteArray &out) {
    for (const char c : out)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == 0x7f) return false;
    return !out.contains("\xC2\x9B");
  };

  CliRun r = cli({"check", pageFile}, app);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.contains("\"" + shown + "\"")) << r.out.toStdString();
  EXPECT_TRUE(noControls(r.out)) << r.out.toStdString();

  const QString html = app + "/HTMLFiles/hostile.html";
  ASSERT_TRUE(vxtest::writeFile(html, "<IMG SRC=\"graphics/\x1b]0;PWNED\x07\xc2\x9b" "2J.gif\">"));
  r = cli({"resources", html}, app);
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("graphics/\\x1b]0;PWNED\\x07\\x9b2J.gif\t")) << r.out.toStdString();
  EXPECT_TRUE(noControls(r.out)) << r.out.toStdString();

  r = cli({"dump", pageFile}, app);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(noControls(r.out)) << r.out.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  EXPECT_EQ(o["title"].toString(), QString::fromUtf8("Caf\xC3\xA9 \xC2\x9B" "2J"));
  EXPECT_EQ(o["blocks"].toArray().at(0).toObject()["FileName"].toString(), QString::fromUtf8(hostile));
}
