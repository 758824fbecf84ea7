#pragma once

// Answers a modal dialog the way a user would, once it is up, and never
// waits without an end: a dialog still open after it was answered fails the
// test with what was waited for and is closed, instead of holding its exec()
// until ctest gives up.

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <string>
#include <type_traits>

namespace vxtest {

// Closes a modal that nobody closed: a dialog's own event loop ends as if it
// had been cancelled.
inline void forceClose(QWidget *w) {
  if (auto *d = qobject_cast<QDialog *>(w))
    d->done(QDialog::Rejected);
  else
    w->close();
}

inline std::string modalName(const QWidget *w) {
  std::string s = w->metaObject()->className();
  if (!w->windowTitle().isEmpty()) s += " \"" + w->windowTitle().toStdString() + '"';
  return s;
}

// Runs `act` on the first modal window of type W once it is up (from inside
// its own event loop); `act` takes a W& or a W*, and must close it. Armed
// for the test that calls it only: at the test's end it is dropped, come up
// or not (a test may arm it as a guard that must not fire), so it can never
// answer a dialog of the next test. One still open `ms` after `act` answered
// it fails the test and is closed.
template <typename W, typename F>
void whenModal(F act, int ms = kWaitMs) {
  auto *poll = new PendingWait(std::string("a modal ") + W::staticMetaObject.className() + " to come up", -1);
  poll->setReportAtTestEnd(false);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act, ms]() mutable {
    auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
    if (!w) return;
    poll->finish();
    QPointer<QWidget> answered(w);
    if constexpr (std::is_invocable_v<F &, W &>)
      act(*w);
    else
      act(w);
    if (!answered || !answered->isVisible()) return;
    // Still open: give its own close a moment (a button's click may close it
    // through a queued call), then end it.
    auto *watch = new PendingWait(modalName(answered) + " to close after it was answered", ms);
    watch->setReportAtTestEnd(false);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, answered] {
      if (!answered || !answered->isVisible())
        watch->finish();
      else if (watch->failIfExpired())
        forceClose(answered);
    });
  });
}

}  // namespace vxtest
