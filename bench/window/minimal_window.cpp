// The yardstick for the start-up benchmark: a Qt window of the main
// window's size that reports its first paint the way the program does.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTextStream>
#include <QWidget>

namespace {
class Window : public QWidget {
 public:
  explicit Window(const QElapsedTimer &clock) : m_clock(clock) { resize(633, 438); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter(this).fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
    if (m_done) return;
    m_done = true;
    QTextStream(stdout) << "first-paint-ms " << m_clock.elapsed() << "\nsplash-wait-ms 0" << Qt::endl;
    QCoreApplication::exit(0);
  }

 private:
  const QElapsedTimer &m_clock;
  bool m_done = false;
};
}  // namespace

int main(int argc, char **argv) {
  QElapsedTimer clock;
  clock.start();
  QApplication app(argc, argv);
  Window w(clock);
  w.show();
  return app.exec();
}
