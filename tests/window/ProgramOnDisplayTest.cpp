// The real program on a display of its own (Xvfb), read the way a window
// manager reads it (the title and size the window system was told) and the
// way a screen reader reads it (the accessible tree over the AT-SPI bus).
// The offscreen platform the other tests use cannot show these.

#include "document/WebPage.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QRegularExpression>
#include <QStandardPaths>

// An AT-SPI object: the bus name of the program that has it and its path.
struct AtspiObject {
  QString service;
  QDBusObjectPath path;
};
Q_DECLARE_METATYPE(AtspiObject)

QDBusArgument &operator<<(QDBusArgument &a, const AtspiObject &o) {
  a.beginStructure();
  a << o.service << o.path;
  a.endStructure();
  return a;
}
const QDBusArgument &operator>>(const QDBusArgument &a, AtspiObject &o) {
  a.beginStructure();
  a >> o.service >> o.path;
  a.endStructure();
  return a;
}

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
    const QByteArray number = vxtest::firstOutputLine(m_server);
    if (!number.isEmpty()) m_display = QLatin1Char(':') + QString::fromLatin1(number);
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
  bool start(const QStringList &args, const QProcessEnvironment &extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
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

namespace {

// A session bus of the test's own, so the program's accessibility bus is
// started for it alone.
class SessionBus {
 public:
  SessionBus() {
    m_daemon.start(program("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                            QStringLiteral("--print-address=1")});
    m_address = QString::fromUtf8(vxtest::firstOutputLine(m_daemon));
  }
  ~SessionBus() {
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
  }
  QString address() const { return m_address; }

 private:
  QProcess m_daemon;
  QString m_address;
};

QDBusMessage atspiCall(QDBusConnection &bus, const AtspiObject &o, const char *interface, const char *method,
                       const QVariantList &args = {}) {
  QDBusMessage m = QDBusMessage::createMethodCall(o.service, o.path.path(), QLatin1String(interface),
                                                  QLatin1String(method));
  m.setArguments(args);
  return bus.call(m, QDBus::Block, 5000);
}

QList<AtspiObject> children(QDBusConnection &bus, const AtspiObject &o) {
  const QDBusMessage r = atspiCall(bus, o, "org.a11y.atspi.Accessible", "GetChildren");
  if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
  return qdbus_cast<QList<AtspiObject>>(r.arguments().first());
}

QString nameOf(QDBusConnection &bus, const AtspiObject &o) {
  const QDBusMessage r = atspiCall(bus, o, "org.freedesktop.DBus.Properties", "Get",
                                   {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
  if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
  return qdbus_cast<QDBusVariant>(r.arguments().first()).variant().toString();
}

}  // namespace

// What a screen reader hears: the program's accessible tree as the AT-SPI
// bus gives it to Orca, walked from the desktop down, names every brick,
// every block of the page as its kind, text and place, and the steps.
TEST_F(ProgramOnDisplay, AScreenReaderReadsTheWindowOverTheAtSpiBus) {
  if (program("dbus-daemon").isEmpty()) GTEST_SKIP() << "dbus-daemon not installed (scripts/setup installs it)";
  if (!QFileInfo::exists(QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service")))
    GTEST_SKIP() << "the accessibility bus (at-spi2-core) is not installed";
  qDBusRegisterMetaType<AtspiObject>();
  qDBusRegisterMetaType<QList<AtspiObject>>();
  SessionBus session;
  ASSERT_FALSE(session.address().isEmpty()) << "no session bus";
  QDBusConnection sessionBus = QDBusConnection::connectToBus(session.address(), QStringLiteral("vx-session"));
  ASSERT_TRUE(sessionBus.isConnected());

  const QString page = appFolder() + QStringLiteral("/Save/birds.vxe");
  ASSERT_TRUE(vxtest::writeFile(page, vxtest::pageFile("[None]", "Birds", 2,
                                                       vxtest::paraBlock("Dear diary") + vxtest::paraBlock("Robins"))));
  QProcessEnvironment env;
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session.address());
  env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
  ASSERT_TRUE(start({page}, env));

  const QDBusMessage a11y = sessionBus.call(
      QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                     QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
      QDBus::Block, 10000);
  ASSERT_EQ(a11y.type(), QDBusMessage::ReplyMessage) << a11y.errorMessage().toStdString();
  QDBusConnection bus = QDBusConnection::connectToBus(a11y.arguments().first().toString(), QStringLiteral("vx-a11y"));
  ASSERT_TRUE(bus.isConnected());

  // The desktop lists the program once its bridge has registered; then the
  // whole tree, breadth first.
  const AtspiObject desktop{QStringLiteral("org.a11y.atspi.Registry"),
                            QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
  const QStringList wanted = {QStringLiteral("Paragraph: Dear diary, block 1 of 2"),
                              QStringLiteral("Paragraph: Robins, block 2 of 2"), QStringLiteral("Heading"),
                              QStringLiteral("Sound"), QStringLiteral("Step 2: build your page"),
                              QStringLiteral("Step 4: send to the net")};
  QSet<QString> heard;
  for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(200)) {
    heard.clear();
    QList<AtspiObject> queue = children(bus, desktop);
    QSet<QString> seen;
    while (!queue.isEmpty() && seen.size() < 5000) {
      const AtspiObject o = queue.takeFirst();
      if (seen.contains(o.service + o.path.path())) continue;
      seen.insert(o.service + o.path.path());
      heard.insert(nameOf(bus, o));
      queue += children(bus, o);
    }
    bool all = true;
    for (const QString &name : wanted) all = all && heard.contains(name);
    if (all) break;
  }
  for (const QString &name : wanted) EXPECT_TRUE(heard.contains(name)) << name.toStdString();
}
