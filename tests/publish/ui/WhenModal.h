#pragma once

// Answers a modal dialog the way a user would, once it is up.

#include <QApplication>
#include <QTimer>

#include <functional>

namespace publishtest {

// Runs `act` on the first modal window of type W once it is up.
template <typename W>
void whenModal(std::function<void(W &)> act) {
  auto *poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (auto *w = qobject_cast<W *>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      act(*w);
    }
  });
  poll->start(5);
}

}  // namespace publishtest
