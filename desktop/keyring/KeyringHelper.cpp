// vxexpress-keyring: one question to the desktop's keyring, for the
// program and the command line (platform/SecretStore), which link neither
// D-Bus nor QtKeychain themselves. Its argument says what to do (probe,
// read, write, remove); the standard input gives the secret's name and, for
// a write, the secret, one line each in base64; the one line it prints is
// the answer: "ok" (and the secret read, in base64), "notfound", "refused"
// (locked, and not unlocked: the user said no), "nokeyring", or "failed"
// and the keyring's words in base64. The desktop's prompts to unlock the
// keyring come while it waits for its answer.
#include "platform/SecretStore.h"
#include "platform/UserProtection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <cstdio>
#include <functional>

using namespace vx::SecretStore;

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
// What QtKeychain speaks to: the Secret Service, or KWallet on a KDE desktop.
const QStringList kKeyringNames{kSecretService, QStringLiteral("org.kde.kwalletd5"),
                                QStringLiteral("org.kde.kwalletd6")};

// `done` with the reply of an asynchronous call on the session bus.
void callBus(const QDBusMessage &call, std::function<void(const QDBusMessage &reply)> done) {
  auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [watcher, done = std::move(done)] {
                     watcher->deleteLater();
                     done(watcher->reply());
                   });
}

QDBusMessage busCall(const char *method) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                        QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
}

bool namesAKeyring(const QDBusMessage &reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return false;
  const QStringList names = reply.arguments().first().toStringList();
  for (const QString &name : kKeyringNames)
    if (names.contains(name)) return true;
  return false;
}

// A keyring runs when it owns its name on the session bus, or the bus
// would start it on the first call (as a desktop session's bus does).
void probe(std::function<void(bool)> done) {
  if (!QDBusConnection::sessionBus().isConnected()) {
    done(false);
    return;
  }
  callBus(busCall("ListNames"), [done](const QDBusMessage &running) {
    if (namesAKeyring(running)) {
      done(true);
      return;
    }
    callBus(busCall("ListActivatableNames"), [done](const QDBusMessage &startable) { done(namesAKeyring(startable)); });
  });
}

// Whether the Secret Service's default collection is locked: a read that
// found nothing in it may have been refused its unlock, as libsecret then
// answers as if nothing were there.
void defaultCollectionLocked(std::function<void(bool)> done) {
  QDBusMessage get = QDBusMessage::createMethodCall(kSecretService, QStringLiteral("/org/freedesktop/secrets/aliases/default"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
  callBus(get, [done](const QDBusMessage &reply) {
    done(reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool());
  });
}

enum class Op { Read, Write, Remove };

// Makes the job once a keyring is known to run, and turns its end into a
// Result.
void run(Op op, std::function<QKeychain::Job *()> makeJob, Done reply) {
  probe([op, makeJob, reply](bool running) {
    if (!running) {
      reply({Status::NoKeyring, {}, {}});
      return;
    }
    QKeychain::Job *job = makeJob();
    job->setAutoDelete(false);
    job->setInsecureFallback(false);  // never in clear beside the settings
    QObject::connect(job, &QKeychain::Job::finished, job, [op, job, reply] {
      job->deleteLater();
      Result r{Status::Failed, {}, job->errorString()};
      switch (job->error()) {
        case QKeychain::NoError:
          r = {Status::Ok, {}, {}};
          if (op == Op::Read) r.secret = static_cast<QKeychain::ReadPasswordJob *>(job)->textData();
          break;
        case QKeychain::EntryNotFound:
          if (op == Op::Remove) {
            r = {Status::Ok, {}, {}};
            break;
          }
          defaultCollectionLocked([reply](bool locked) { reply({locked ? Status::Refused : Status::NotFound, {}, {}}); });
          return;
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser: r.status = Status::Refused; break;
        case QKeychain::NoBackendAvailable: r.status = Status::NoKeyring; break;
        default: break;
      }
      reply(r);
    });
    job->start();
  });
}

QByteArray line(const QString &text) { return text.toUtf8().toBase64(); }

void answer(const Result &r) {
  QByteArray out;
  switch (r.status) {
    case Status::Ok: out = "ok " + line(r.secret); break;
    case Status::NotFound: out = "notfound"; break;
    case Status::Refused: out = "refused"; break;
    case Status::NoKeyring: out = "nokeyring"; break;
    case Status::Failed: out = "failed " + line(r.detail); break;
  }
  std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  QCoreApplication::exit(0);
}

QString readLine() {
  char buffer[64 * 1024];
  if (!std::fgets(buffer, sizeof buffer, stdin)) return {};
  return QString::fromUtf8(QByteArray::fromBase64(QByteArray(buffer).trimmed()));
}

// Asks the keyring what the argument says, with what the standard input
// gives; false for an argument it does not know.
bool start(const QString &op) {
  const QString service = QLatin1String(kService);
  if (op == QLatin1String("probe")) {
    probe([](bool running) { answer({running ? Status::Ok : Status::NoKeyring, {}, {}}); });
  } else if (op == QLatin1String("read")) {
    const QString name = readLine();
    run(Op::Read, [service, name]() -> QKeychain::Job * {
      auto *job = new QKeychain::ReadPasswordJob(service);
      job->setKey(name);
      return job;
    }, answer);
  } else if (op == QLatin1String("write")) {
    const QString name = readLine();
    const QString secret = readLine();
    run(Op::Write, [service, name, secret]() -> QKeychain::Job * {
      auto *job = new QKeychain::WritePasswordJob(service);
      job->setKey(name);
      job->setTextData(secret);
      return job;
    }, answer);
  } else if (op == QLatin1String("remove")) {
    const QString name = readLine();
    run(Op::Remove, [service, name]() -> QKeychain::Job * {
      auto *job = new QKeychain::DeletePasswordJob(service);
      job->setKey(name);
      return job;
    }, answer);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  // It holds a secret in clear for a moment.
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  QCoreApplication app(argc, argv);
  const QString op = argc == 2 ? QString::fromLatin1(argv[1]) : QString();
  if (op != QLatin1String("probe") && op != QLatin1String("read") && op != QLatin1String("write") &&
      op != QLatin1String("remove")) {
    std::fprintf(stderr, "usage: vxexpress-keyring probe|read|write|remove (names and secrets on the standard input)\n");
    return 2;
  }
  // Started from the event loop, so an answer known at once (no session
  // bus) still ends it.
  QTimer::singleShot(0, &app, [op] { start(op); });
  return app.exec();
}
