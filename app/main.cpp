// Program entry of Vornix Express.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Vornix Express"));
  QTextStream(stdout) << "Vornix Express: the main window is not built yet; "
                         "only the core and its tests exist so far.\n";
  return 0;
}
