// The real program on a display of its own (Xvfb), read the way a window
// manager reads it: the title and size the window system was told. The
// offscreen platform the other tests use cannot show these.

#include "document/WebPage.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString program(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// Runs a tool of x11-utils against `display`; its standard output.
QByteArray x11Tool(const char *tool, const QString &display, const QStringList &args) {
  QProcess p;
  p.start(program(tool), QStringList{QStringLiteral("-display"), display} + args);
  if (!p.waitForFinished(10000)) return {};
  return p.readAllStandardOutput();
}

// An X server of its own, on a display number it picks itself.
class Xvfb {
 public:
  Xvfb() {
    m_server.start(program("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                     QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp")});
    // It writes the number once it accepts clients.
    QByteArray out;
    while (!out.contains('\n') && m_server.waitForReadyRead(10000)) out += m_server.readAllStandardOutput();
    if (out.contains('\n')) m_display = QLatin1Char(':') + QString::fromLatin1(out.trimmed());
  }
  ~Xvfb() {
    m_server.terminate();
    m_server.waitForFinished(5000);
  }
  QString display() const { return m_display; }

 private:
  QProcess m_server;
  QString m_display;
};

class ProgramOnDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char *tool : {"Xvfb", "xwininfo", "xprop"})
      if (program(tool).isEmpty()) GTEST_SKIP() << tool << " not installed (scripts/setup installs it)";
    if (!m_xvfb.display().startsWith(QLatin1Char(':'))) GTEST_SKIP() << "Xvfb did not start";
  }
  void TearDown() override {
    if (m_program.state() == QProcess::NotRunning) return;
    m_program.terminate();
    m_program.waitForFinished(5000);
  }

  // Starts vxexpress with `args` and waits for its main window's first
  // paint.
  bool start(const QStringList &args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_xvfb.display());
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("VX_APP_FOLDER"), appFolder());
    env.insert(QStringLiteral("VX_REPORT_FIRST_PAINT"), QStringLiteral("2"));
    m_program.setProcessEnvironment(env);
    m_program.start(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/vxexpress"), args);
    QByteArray out;
    while (!out.contains("first-paint-ms") && m_program.waitForReadyRead(20000)) out += m_program.readAllStandardOutput();
    return out.contains("first-paint-ms");
  }

  static QString appFolder() {
    const QString folder = vxtest::scratchDir() + QStringLiteral("/display-app");
    QDir().mkpath(folder);
    return folder;
  }

  // The top-level window whose title starts with `prefix`: its id and size.
  struct Window {
    QString id;
    QSize size;
  };
  Window window(const QString &prefix) const {
    const QString tree = QString::fromUtf8(x11Tool("xwininfo", m_xvfb.display(), {QStringLiteral("-root"), QStringLiteral("-tree")}));
    const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"") + QRegularExpression::escape(prefix) +
                                  QStringLiteral("[^\n]*\\)\\s+(\\d+)x(\\d+)\\+"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(tree);
    if (!m.hasMatch()) return {};
    return {m.captured(1), QSize(m.captured(2).toInt(), m.captured(3).toInt())};
  }
  QString netWmName(const QString &id) const {
    const QString out = QString::fromUtf8(x11Tool("xprop", m_xvfb.display(), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")}));
    const qsizetype eq = out.indexOf(QStringLiteral(" = "));
    return eq < 0 ? QString() : out.mid(eq + 3).trimmed();
  }

  Xvfb m_xvfb;
  QProcess m_program;
};

}  // namespace

// With a page named on the command line, the window manager is told the
// title "Vornix Express - <file>" with nothing added, and the window's size:
// the fixed client area under a menu bar of one line.
TEST_F(ProgramOnDisplay, TitleAndSizeAsTheWindowManagerSeesThem) {
  const QString page = appFolder() + QStringLiteral("/Save/diary.vxe");
  ASSERT_TRUE(vxtest::writeFile(page, vxtest::pageFile("[None]", "Diary", 1, vxtest::paraBlock("Dear diary"))));
  ASSERT_TRUE(start({page}));
  const Window main = window(QStringLiteral("Vornix Express - "));
  ASSERT_FALSE(main.id.isEmpty()) << "no main window on the display";
  EXPECT_EQ(netWmName(main.id), QStringLiteral("\"Vornix Express - diary.vxe\""));
  EXPECT_EQ(main.size, QSize(633, 438 + 18));
}
