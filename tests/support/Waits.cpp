/*
 * Turns waits that might hang into test failures. One kind runs the event loop itself until its
 * condition holds; the other is a timer its owner polls, listed from construction until finished
 * or destroyed. Whatever is still listed when the test ends is deleted.
 */
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>

namespace vxtest {

bool waitUntil(const std::function<bool()> &done, const std::string &what, int ms) {
  QDeadlineTimer deadline(ms);
  QTimer tick;
  tick.start(20);  // wakes the loop so the deadline is seen
  while (!done()) {
    if (deadline.hasExpired()) {
      ADD_FAILURE() << "waited " << ms / 1000.0 << " s for " << what;
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

namespace {

QElapsedTimer &clock() {
  static QElapsedTimer c = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return c;
}

QList<QPointer<PendingWait>> &pendingWaits() {
  static QList<QPointer<PendingWait>> list;
  return list;
}

}  // namespace

PendingWait::PendingWait(std::string what, int ms) : m_what(std::move(what)) {
  setDeadline(ms);
  pendingWaits().append(this);
  start(5);
}

PendingWait::~PendingWait() { pendingWaits().removeAll(this); }

void PendingWait::setDeadline(int ms) {
  m_ms = ms;
  // Counts from this call, not from construction: 10000 set at clock 2500 expires at 12500.
  m_deadlineMs = clock().elapsed() + ms;
}

bool PendingWait::failIfExpired() {
  if (m_finished || m_ms < 0 || clock().elapsed() < m_deadlineMs) return false;
  ADD_FAILURE() << "waited " << m_ms / 1000.0 << " s for " << m_what;
  finish();
  return true;
}

void PendingWait::finish() {
  m_finished = true;
  stop();
  pendingWaits().removeAll(this);
  // Deferred, so a slot of this very timer can call finish() and still use the object afterwards.
  deleteLater();
}

void PendingWait::endAll() {
  // Loops over a copy, since each delete runs the destructor, which edits the shared list.
  const QList<QPointer<PendingWait>> left = pendingWaits();
  pendingWaits().clear();
  for (const QPointer<PendingWait> &w : left) {
    if (!w) continue;
    if (w->m_reportAtEnd && !w->m_finished) ADD_FAILURE() << "the test ended while waiting for " << w->m_what;
    delete w.data();
  }
}

}  // namespace vxtest
