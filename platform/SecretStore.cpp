#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>

#include <qt6keychain/keychain.h>


namespace vx::SecretStore {

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");
// What QtKeychain speaks to: the Secret Service, or KWallet on a KDE desktop.
const QStringList kKeyringNames{kSecretService, QStringLiteral("org.kde.kwalletd5"),
                                QStringLiteral("org.kde.kwalletd6")};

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
void run(Op op, std::function<QKeychain::Job *()> makeJob, QObject *context, Done done) {
  QPointer<QObject> guard(context);
  auto reply = [guard, context, done](const Result &r) {
    if (guard || !context) later(context, [done, r] { done(r); });
  };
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

}  // namespace

void Probe(QObject *context, std::function<void(bool running)> done) {
  QPointer<QObject> guard(context);
  probe([guard, context, done](bool running) {
    if (guard || !context) later(context, [done, running] { done(running); });
  });
}

void Read(const QString &name, QObject *context, Done done) {
  run(Op::Read, [name]() -> QKeychain::Job * {
    auto *job = new QKeychain::ReadPasswordJob(QLatin1String(kService));
    job->setKey(name);
    return job;
  }, context, std::move(done));
}

void Write(const QString &name, const QString &secret, QObject *context, Done done) {
  run(Op::Write, [name, secret]() -> QKeychain::Job * {
    auto *job = new QKeychain::WritePasswordJob(QLatin1String(kService));
    job->setKey(name);
    job->setTextData(secret);
    return job;
  }, context, std::move(done));
}

void Remove(const QString &name, QObject *context, Done done) {
  run(Op::Remove, [name]() -> QKeychain::Job * {
    auto *job = new QKeychain::DeletePasswordJob(QLatin1String(kService));
    job->setKey(name);
    return job;
  }, context, std::move(done));
}

}  // namespace vx::SecretStore
