// The desktop's prompter as a user who says no: it takes the name GNOME
// Keyring asks to show its prompts (org.gnome.keyring.SystemPrompter) on the
// session bus and answers every prompt with "no", as a click on Cancel in
// the unlock dialog does. It prints "ready" once it has the name, then one
// line per prompt it was shown: "prompt TYPE: DESCRIPTION".
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QTimer>

#include <cstdio>

namespace {

const QString kCallback = QStringLiteral("org.gnome.keyring.internal.Prompter.Callback");

class RefusingPrompter final : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.gnome.keyring.internal.Prompter")

 public slots:
  Q_SCRIPTABLE void BeginPrompting(const QDBusObjectPath &callback) { answer(callback, "PromptReady", QString()); }
  Q_SCRIPTABLE void PerformPrompt(const QDBusObjectPath &callback, const QString &type, const QVariantMap &properties,
                                  const QString &) {
    std::printf("prompt %s: %s\n", qPrintable(type),
                qPrintable(properties.value(QStringLiteral("description")).toString().simplified()));
    std::fflush(stdout);
    answer(callback, "PromptReady", QStringLiteral("no"));
  }
  Q_SCRIPTABLE void StopPrompting(const QDBusObjectPath &callback) { answer(callback, "PromptDone", QString()); }

 private:
  // The caller's callback object is called once this call has returned. A
  // refusal needs no secret exchange: its text stays empty.
  void answer(const QDBusObjectPath &callback, const char *method, const QString &reply) {
    const QString caller = message().service();
    const QString path = callback.path();
    QTimer::singleShot(0, this, [caller, path, method, reply] {
      QDBusMessage m = QDBusMessage::createMethodCall(caller, path, kCallback, QLatin1String(method));
      if (QLatin1String(method) == QLatin1String("PromptReady")) m << reply << QVariantMap() << QString();
      QDBusConnection::sessionBus().asyncCall(m);
    });
  }
};

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  RefusingPrompter prompter;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/org/gnome/keyring/Prompter"), &prompter,
                          QDBusConnection::ExportScriptableSlots) ||
      !bus.registerService(QStringLiteral("org.gnome.keyring.SystemPrompter"))) {
    std::fprintf(stderr, "fake prompter: %s\n", qPrintable(bus.lastError().message()));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}

#include "FakePrompter.moc"
