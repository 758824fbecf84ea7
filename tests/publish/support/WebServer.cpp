/*
 * Runs a python3 child process that serves one folder over loopback HTTP; start() learns the port
 * from the first line the child prints, so url() is useful only once start() has returned true.
 */
#include "tests/publish/support/WebServer.h"

#include "tests/support/TestSupport.h"

#include <QStandardPaths>

namespace publishtest {

WebServer::WebServer(QString folder) : m_folder(std::move(folder)) {}

WebServer::~WebServer() {
  // Destroying a QProcess that still runs kills it with a warning, so the child first gets three
  // seconds to end on SIGTERM.
  if (!m_process || m_process->state() == QProcess::NotRunning) return;
  m_process->terminate();
  if (!m_process->waitForFinished(3000)) {
    m_process->kill();
    m_process->waitForFinished(3000);
  }
}

bool WebServer::start(QString &why) {
  // Debian's interpreter first, as for the FTP servers.
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")}).isEmpty()
                             ? QStandardPaths::findExecutable(QStringLiteral("python3"))
                             : QStringLiteral("/usr/bin/python3");
  if (python.isEmpty()) {
    why = QStringLiteral("python3 is not installed");
    return false;
  }
  m_process = std::make_unique<QProcess>();
  // Keeps stderr out of the port line and free for the failure message.
  m_process->setProcessChannelMode(QProcess::SeparateChannels);
  m_process->start(python, {vxtest::sourceDir() + QStringLiteral("/tests/publish/fixtures/http_server.py"), m_folder});
  if (!m_process->waitForStarted(5000)) {
    why = QStringLiteral("cannot start ") + python;
    return false;
  }
  // toUInt() gives 0 for empty or non-numeric text, which the next check treats as a failed start.
  m_port = static_cast<quint16>(vxtest::firstOutputLine(*m_process).toUInt());
  if (m_port == 0) {
    why = QStringLiteral("the web server did not start: ") + QString::fromLocal8Bit(m_process->readAllStandardError());
    return false;
  }
  return true;
}

QString WebServer::url(const QString &path) const {
  // The path is joined after arg(), so escapes such as %20 in it stay untouched; it needs no
  // leading slash.
  return QStringLiteral("http://127.0.0.1:%1/").arg(m_port) + path;
}

}  // namespace publishtest
