/*
 * Builds a session for keyring tests out of child processes: a dbus-daemon, then a
 * gnome-keyring-daemon on its bus, and later a prompter that refuses. The bus comes first, since
 * the address it prints goes into this process's environment, which the later children inherit.
 * D-Bus calls drive the keyring, while secret-tool reads back what it holds. A step that fails
 * leaves its reason in m_why instead of throwing, so a test looks at why() before going on.
 */
#include "tests/publish/support/PrivateKeyring.h"

#include "platform/SecretStore.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

namespace publishtest {

namespace {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kLogin = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QByteArray kKeyringPassword = "vx-test-login";

QString runtimeDir() { return qEnvironmentVariable("XDG_RUNTIME_DIR"); }

// A session bus that starts no service of its own.
QByteArray busConfig() {
  // With unix:tmpdir the daemon picks a socket name of its own in that folder, so the address is
  // known only from what it prints. The policy lets any client own a name, which the keyring and
  // the prompter both need.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n  <type>session</type>\n  <listen>unix:tmpdir=" +
         QFile::encodeName(runtimeDir()) +
         "</listen>\n  <auth>EXTERNAL</auth>\n"
         "  <policy context=\"default\">\n    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n";
}

// Blocks for up to 10 s. A failure comes back as a message of another type than ReplyMessage, so
// callers check the type. Qt hands back the open connection of that name on later calls, so only
// the first call's address counts.
QDBusMessage call(const QString &address, const QString &service, const QString &path, const QString &interface,
                  const QString &method, const QVariantList &args = {}) {
  QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("vx-test-keyring"));
  QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
  m.setArguments(args);
  return bus.call(m, QDBus::Block, 10000);
}

// Gives standard output and error output together, and an empty string when the tool cannot start
// or takes over 10 s. The exit code is not looked at.
QString secretTool(const QStringList &args) {
  QProcess tool;
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(QStringLiteral("secret-tool"), args);
  if (!tool.waitForFinished(10000)) {
    tool.kill();
    tool.waitForFinished(1000);
    return {};
  }
  return QString::fromUtf8(tool.readAll());
}

void stop(QProcess &p) {
  // Covers a process that was never started, such as the keyring in NoKeyring mode.
  if (p.state() == QProcess::NotRunning) return;
  p.terminate();
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(2000);
  }
}

}  // namespace

PrivateKeyring::PrivateKeyring(Mode mode) {
  static bool once = false;
  if (once) {
    fail(QStringLiteral("a keyring test needs a process of its own: ctest runs each so; by hand, run one at a time"));
    return;
  }
  // Set before the checks below, so a first attempt that fails uses up the process's one turn too.
  once = true;
  for (const char *tool : {"dbus-daemon", "gnome-keyring-daemon", "secret-tool"})
    if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
      fail(QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(tool)));
      return;
    }
  const QString config = vxtest::scratchDir() + QStringLiteral("/session-bus.conf");
  if (!vxtest::writeFile(config, busConfig())) {
    fail(QStringLiteral("cannot write ") + config);
    return;
  }
  // --nofork keeps the daemon this object's own child, so that stop() reaches it.
  m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
  m_address = QString::fromUtf8(vxtest::firstOutputLine(m_bus));
  if (m_address.isEmpty()) {
    fail(QStringLiteral("the session bus did not start: ") + QString::fromUtf8(m_bus.readAllStandardError()));
    return;
  }
  // Must come before the keyring and secret-tool start, and before this process first uses its
  // session bus, which Qt connects once and then keeps.
  qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
  if (mode == Mode::NoKeyring) return;

  // A fresh login keyring, unlocked with the password given on the
  // standard input, as the desktop's log-in does.
  m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--unlock"), QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                   QStringLiteral("--control-directory=") + runtimeDir() + QStringLiteral("/keyring")});
  if (!m_keyring.waitForStarted(10000)) {
    fail(QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString());
    return;
  }
  m_keyring.write(kKeyringPassword);
  // The end of input marks the end of the password; a newline would count as part of it.
  m_keyring.closeWriteChannel();
  m_keyring.waitForBytesWritten(10000);
  waitForKeyring();
}

PrivateKeyring::~PrivateKeyring() {
  // The reverse of the starting order: the bus goes last, as the other two are its clients.
  stop(m_prompter);
  stop(m_keyring);
  stop(m_bus);
}

bool PrivateKeyring::fail(const QString &why) {
  // The first reason stays, as later failures may only follow from it.
  if (m_why.isEmpty()) m_why = why;
  return false;
}

// Up once the default collection is the login keyring, unlocked.
bool PrivateKeyring::waitForKeyring() {
  for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
    if (m_keyring.state() == QProcess::NotRunning) return fail(QStringLiteral("gnome-keyring-daemon ended"));
    const QDBusMessage alias = call(m_address, kSecrets, QStringLiteral("/org/freedesktop/secrets"),
                                    QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"),
                                    {QStringLiteral("default")});
    // Until the service is on the bus the call gives an error, and an alias that is not set gives
    // the path "/"; both mean another try.
    if (alias.type() == QDBusMessage::ReplyMessage && !alias.arguments().isEmpty() &&
        qvariant_cast<QDBusObjectPath>(alias.arguments().first()).path() == kLogin)
      return true;
  }
  return fail(QStringLiteral("waited 10 s for gnome-keyring-daemon's login keyring"));
}

bool PrivateKeyring::lockRefusingUnlock() {
  // The typed list goes out as an array of object paths, as Lock expects; a plain QVariantList
  // would go out as an array of variants.
  const QDBusMessage locked = call(m_address, kSecrets, QStringLiteral("/org/freedesktop/secrets"),
                                   QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"),
                                   {QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kLogin)})});
  if (locked.type() != QDBusMessage::ReplyMessage) return fail(QStringLiteral("Lock: ") + locked.errorMessage());
  m_prompter.start(QStringLiteral(VX_FAKE_PROMPTER), QStringList());
  // "ready" comes once the prompter owns its name, so no unlock asked for after this can miss it.
  if (vxtest::firstOutputLine(m_prompter) != "ready")
    return fail(QStringLiteral("the refusing prompter did not start: ") +
                QString::fromUtf8(m_prompter.readAllStandardError()));
  return true;
}

QStringList PrivateKeyring::prompts() {
  // Waits up to 2 s for a first line. Reading uses the output up, so a second call gives only
  // newer prompts.
  if (m_prompter.bytesAvailable() == 0) m_prompter.waitForReadyRead(2000);
  QStringList lines;
  for (const QByteArray &line : m_prompter.readAllStandardOutput().split('\n'))
    if (!line.trimmed().isEmpty()) lines.append(QString::fromUtf8(line.trimmed()));
  return lines;
}

QStringList PrivateKeyring::names() const {
  QStringList names;
  const QString out = secretTool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("server"),
                                  QLatin1String(vx::SecretStore::kService)});
  // The prefix is 17 characters long, so "attribute.user = Test" gives "Test".
  for (const QString &line : out.split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("attribute.user = "))) names.append(line.mid(17));
  return names;
}

QString PrivateKeyring::secret(const QString &name) const {
  return secretTool({QStringLiteral("lookup"), QStringLiteral("user"), name, QStringLiteral("server"),
                     QLatin1String(vx::SecretStore::kService)});
}

}  // namespace publishtest
