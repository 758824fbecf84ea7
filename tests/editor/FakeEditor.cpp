// A stand-in for the larger HTML editor, for the tests of plug-in mode: a
// top-level window of the class "TfrmMain" with the editor's title, and the
// editor's automation object on the session bus, whose GetAppPath answers
// with the text given.
//
//   vx_fake_editor ANSWER [TITLE]
//
// Prints "ready" once the window is shown and the object is on the bus.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

class TFakePlugin final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.vantrel.Vornix4.Plugin")

 public:
  explicit TFakePlugin(QString answer) : m_answer(std::move(answer)) {}

 public slots:
  Q_SCRIPTABLE QString GetAppPath() const { return m_answer; }

 private:
  QString m_answer;
};

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  // On X11 the class of every window is the application's name.
  QCoreApplication::setApplicationName(QStringLiteral("TfrmMain"));
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: vx_fake_editor ANSWER [TITLE]\n";
    return 2;
  }
  TFakePlugin plugin(args.at(1));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerObject(QStringLiteral("/Plugin"), &plugin, QDBusConnection::ExportScriptableSlots) ||
      !bus.registerService(QStringLiteral("org.vantrel.Vornix4"))) {
    QTextStream(stderr) << "vx_fake_editor: cannot serve the plug-in object: " << bus.lastError().message() << '\n';
    return 1;
  }
  QWidget window;
  window.setWindowTitle(args.value(2, QStringLiteral("Vornix Professional")));
  window.resize(320, 200);
  window.show();
  QTimer::singleShot(0, [] { QTextStream(stdout) << "ready" << Qt::endl; });
  return app.exec();
}

#include "FakeEditor.moc"
