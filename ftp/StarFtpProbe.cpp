// A server that says nothing once connected may be no FTP server at all: a
// web server, on the port of the web address typed in the server's place,
// waits for a request. A second connection sends it one (the FTP
// connection itself stays untouched, so a slow FTP server still greets):
// an answer in HTTP, or a TLS alert, names what listens there.
#include "ftp/StarFtp.h"

#include <QLoggingCategory>
#include <QTimer>

namespace vx {

Q_DECLARE_LOGGING_CATEGORY(lcFtp)

namespace {

// Enough of an answer to tell HTTP from TLS from anything else.
constexpr qsizetype kProbeAnswer = 8;

}  // namespace

QString TStarFtp::notFtpText(bool web) const {
  if (web)
    return QStringLiteral("The server at %1 port %2 does not speak FTP: it answers like a web server (HTTP). Type "
                          "the name and port of your FTP server (the port is usually 21): your provider tells them, "
                          "and the name often differs from your web address.")
        .arg(FtpServer())
        .arg(FtpPort());
  return QStringLiteral("The server at %1 port %2 does not speak FTP as asked: it waits for TLS from the first byte. "
                        "If it is your FTP server, choose implicit TLS for it (ftps://, usually port 990); otherwise "
                        "type the port of its FTP service (usually 21).")
      .arg(FtpServer())
      .arg(FtpPort());
}

void TStarFtp::armGreetingProbe() {
  if (GreetingProbeMs <= 0) return;
  if (!m_probeTimer) {
    m_probeTimer = new QTimer(this);
    m_probeTimer->setSingleShot(true);
    connect(m_probeTimer, &QTimer::timeout, this, [this] { probeGreeting(); });
  }
  m_probeTimer->start(GreetingProbeMs);
}

void TStarFtp::probeGreeting() {
  if (m_state != State::Greeting || !m_ftpConnected) return;
  if (!m_probe) {
    m_probe = std::make_unique<TStarSocket>();
    connect(m_probe.get(), &TStarSocket::OnConnected, this, [this](int error) {
      if (error != 0) {
        endGreetingProbe();
        return;
      }
      static const char request[] = "HEAD / HTTP/1.0\r\n\r\n";
      m_probe->Send(request, sizeof request - 1);
    });
    connect(m_probe.get(), &TStarSocket::OnDataAvailable, this, [this] { probeAnswered(false); });
    connect(m_probe.get(), &TStarSocket::OnClosed, this, [this] { probeAnswered(true); });
  }
  qCDebug(lcFtp, "no greeting yet; asking a second connection what the server speaks");
  m_probeAnswer.clear();
  m_probe->Close();
  m_probe->SetTargetAddress(m_control.PeerAddress());
  m_probe->SetPort(m_ftpPort);
  m_probe->CreateSocket();
  if (m_probe->LastError() == 0) m_probe->Connect();
  if (m_probe->LastError() != 0) endGreetingProbe();
}

void TStarFtp::probeAnswered(bool closed) {
  char buffer[kProbeAnswer];
  const int n = m_probe->Receive(buffer, static_cast<int>(kProbeAnswer - m_probeAnswer.size()));
  if (n > 0) m_probeAnswer.append(buffer, n);
  if (m_probeAnswer.size() < kProbeAnswer && !closed && n > 0) return;
  const QByteArray answer = m_probeAnswer;
  endGreetingProbe();
  if (m_state != State::Greeting) return;
  // A TLS record of an alert or a handshake: 0x15 or 0x16, then version 3.x.
  const bool tls = answer.size() >= 2 && (answer.at(0) == 0x15 || answer.at(0) == 0x16) && answer.at(1) == 0x03;
  if (answer.startsWith("HTTP/") || (tls && m_securityMode != TlsMode::Implicit)) {
    qCDebug(lcFtp, "the server answered the probe with %s", answer.toHex().constData());
    m_control.SetLastError(0);
    fatal(errNotFtp, notFtpText(!tls));
    stopAll();
  }
}

void TStarFtp::endGreetingProbe() {
  if (m_probeTimer) m_probeTimer->stop();
  if (m_probe) m_probe->Close(true);
  m_probeAnswer.clear();
}

}  // namespace vx
