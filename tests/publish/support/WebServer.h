#pragma once

// python3's http.server on a free loopback port, serving one folder (with
// the few special addresses of tests/publish/fixtures/http_server.py),
// stopped by its process id when the object goes.

#include <QProcess>
#include <QString>

#include <memory>

namespace publishtest {

class WebServer {
 public:
  explicit WebServer(QString folder);
  ~WebServer();
  // False with the reason when it did not come up.
  bool start(QString &why);
  quint16 port() const { return m_port; }
  // "http://127.0.0.1:PORT/" followed by `path`.
  QString url(const QString &path = QString()) const;

 private:
  QString m_folder;
  quint16 m_port = 0;
  std::unique_ptr<QProcess> m_process;
};

}  // namespace publishtest
