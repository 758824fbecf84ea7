#pragma once

// Waits in tests end: each has a bound of a few seconds and, past it, fails
// the test with a message that says what it waited for.

#include <QTimer>

#include <functional>
#include <string>

namespace vxtest {

// How long a test waits for a thing that takes milliseconds when all is
// well (a dialog, a window, an animation, a page read in the background),
// with room for a machine loaded by twice as many tests as it has cores.
constexpr int kWaitMs = 10000;

// Runs the event loop until `done` holds; past `ms`, fails the test
// ("waited 10 s for WHAT") and returns false.
bool waitUntil(const std::function<bool()> &done, const std::string &what, int ms = kWaitMs);

// A timer-driven wait that runs inside some other event loop (a dialog's
// exec(), say), armed for the test that makes it: its timer ticks every few
// milliseconds, and its owner checks on each tick. It deletes itself once
// finished; at the end of the test, one still pending is a failure (unless
// told otherwise) and is deleted. A negative `ms` never expires.
class PendingWait final : public QTimer {
 public:
  explicit PendingWait(std::string what, int ms = kWaitMs);
  ~PendingWait() override;

  void setDeadline(int ms);
  void setReportAtTestEnd(bool report) { m_reportAtEnd = report; }
  const std::string &what() const { return m_what; }
  // Past the deadline: fails the test, finishes, and returns true.
  bool failIfExpired();
  // Stops and deletes this wait later.
  void finish();

  // Called at each test's end by the test programs' main.
  static void endAll();

 private:
  std::string m_what;
  qint64 m_deadlineMs = 0;
  int m_ms = kWaitMs;
  bool m_reportAtEnd = true;
  bool m_finished = false;
};

}  // namespace vxtest
