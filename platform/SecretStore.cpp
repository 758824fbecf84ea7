#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

namespace vx::SecretStore {

namespace {

const QString kHelperName = QStringLiteral("vxexpress-keyring");

// The helper that speaks to the keyring: beside the program, in the library
// folder of the tree it is installed in (bin/../lib/vxexpress), or where
// the build puts it, for the tests' programs.
QString helperPath() {
  const QString exeDir = QCoreApplication::applicationDirPath();
  QStringList folders{exeDir, QDir::cleanPath(exeDir + QStringLiteral("/../lib/vxexpress"))};
#ifdef VX_KEYRING_HELPER_BUILD_DIR
  folders << QStringLiteral(VX_KEYRING_HELPER_BUILD_DIR);
#endif
  for (const QString &folder : folders) {
    const QFileInfo helper(folder + QLatin1Char('/') + kHelperName);
    if (helper.isFile() && helper.isExecutable()) return helper.filePath();
  }
  return {};
}

// `answer` runs from the event loop, once, while `context` lives.
void later(QObject *context, std::function<void()> answer) {
  QObject *target = context ? context : QCoreApplication::instance();
  QPointer<QObject> guard(target);
  QMetaObject::invokeMethod(
      target,
      [guard, answer = std::move(answer)] {
        if (guard) answer();
      },
      Qt::QueuedConnection);
}

Result parse(const QByteArray &reply) {
  const QByteArray line = reply.trimmed();
  const qsizetype space = line.indexOf(' ');
  const QByteArray word = space < 0 ? line : line.left(space);
  const QString rest = space < 0 ? QString() : QString::fromUtf8(QByteArray::fromBase64(line.mid(space + 1)));
  if (word == "ok") return {Status::Ok, rest, {}};
  if (word == "notfound") return {Status::NotFound, {}, {}};
  if (word == "refused") return {Status::Refused, {}, {}};
  if (word == "nokeyring") return {Status::NoKeyring, {}, {}};
  return {Status::Failed, {}, word == "failed" ? rest : QString::fromUtf8(line)};
}

// Whether a session bus may be reached, where every keyring is: one named,
// the user's own at $XDG_RUNTIME_DIR/bus, or one a display may start.
bool sessionBusMayRun() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !qEnvironmentVariableIsEmpty("DISPLAY")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// One question to the helper; its answer when it has ended. Without the
// helper, as without a keyring (and without a session bus there can be
// none, so the helper is not started for nothing), the settings file keeps
// the secrets.
void ask(const char *what, const QStringList &input, QObject *context, Done done) {
  QPointer<QObject> guard(context);
  auto reply = [guard, context, done](const Result &r) {
    if (guard || !context) later(context, [done, r] { done(r); });
  };
  const QString helper = helperPath();
  if (helper.isEmpty() || !sessionBusMayRun()) {
    reply({Status::NoKeyring, {}, {}});
    return;
  }
  // Owned by the application, so a question still open when the program
  // ends (an unlock nobody answered) ends with it.
  auto *process = new QProcess(QCoreApplication::instance());
  process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QObject::connect(process, &QProcess::finished, process, [process, reply] {
    process->deleteLater();
    reply(process->exitStatus() == QProcess::NormalExit ? parse(process->readAllStandardOutput())
                                                        : Result{Status::Failed, {}, process->errorString()});
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, reply](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    process->deleteLater();
    reply({Status::NoKeyring, {}, {}});
  });
  process->start(helper, {QLatin1String(what)});
  QByteArray lines;
  for (const QString &text : input) lines += text.toUtf8().toBase64() + '\n';
  process->write(lines);
  process->closeWriteChannel();
}

}  // namespace

void Probe(QObject *context, std::function<void(bool running)> done) {
  ask("probe", {}, context, [done](const Result &r) { done(r.status == Status::Ok); });
}

void Read(const QString &name, QObject *context, Done done) { ask("read", {name}, context, std::move(done)); }

void Write(const QString &name, const QString &secret, QObject *context, Done done) {
  ask("write", {name, secret}, context, std::move(done));
}

void Remove(const QString &name, QObject *context, Done done) { ask("remove", {name}, context, std::move(done)); }

}  // namespace vx::SecretStore
