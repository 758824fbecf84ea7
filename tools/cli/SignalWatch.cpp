// SIGINT and SIGTERM as Cancel for the commands that upload.
#include "tools/cli/Command.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vx::cli {

namespace {
volatile sig_atomic_t s_caught = 0;
int s_pipe = -1;

void handler(int sig) {
  // Storing to a sig_atomic_t and calling write() are both allowed inside a signal handler; Qt
  // calls are not.
  s_caught = sig;
  const char c = 1;
  if (s_pipe >= 0) (void)!::write(s_pipe, &c, 1);
}
}  // namespace

struct SignalWatch::Pipe {
  int fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
};

SignalWatch::SignalWatch(std::function<void()> onSignal) : m_pipe(std::make_unique<Pipe>()) {
  // Without a pipe no handler is installed, so onSignal never runs.
  if (::pipe2(m_pipe->fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  s_pipe = m_pipe->fds[1];
  struct sigaction sa {};
  sa.sa_handler = &handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal ends us at once
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  m_pipe->notifier = std::make_unique<QSocketNotifier>(m_pipe->fds[0], QSocketNotifier::Read);
  Pipe *pipe = m_pipe.get();
  QObject::connect(pipe->notifier.get(), &QSocketNotifier::activated, [pipe, onSignal = std::move(onSignal)] {
    char c;
    // The pipe is non-blocking, so this loop ends once it is empty instead of hanging the event
    // loop.
    while (::read(pipe->fds[0], &c, 1) > 0) {
    }
    // SIGINT followed by SIGTERM still calls onSignal only once.
    pipe->notifier->setEnabled(false);
    onSignal();
  });
}

SignalWatch::~SignalWatch() {
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  s_pipe = -1;
  // The notifier goes before its descriptor is closed, so it never watches a closed one.
  m_pipe->notifier.reset();
  for (int fd : m_pipe->fds)
    if (fd >= 0) ::close(fd);
}

// Keeps its value after the watch is destroyed.
int SignalWatch::caught() { return s_caught; }

}  // namespace vx::cli
