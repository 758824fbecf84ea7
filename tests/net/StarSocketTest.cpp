// The socket component: its notifications over POSIX sockets, and errors
// as errno values.
#include "net/StarSocket.h"
#include "tests/net/support/NetTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cerrno>
#include <memory>
#include <netdb.h>

using namespace vx;
using nettest::closedPort;
using nettest::pumpFor;
using nettest::pumpUntil;

namespace {

// Counts the notifications of one socket, and keeps the errors they carry
// (each the socket's last error as its handler runs).
struct Events {
  int connected = 0, closed = 0, read = 0, write = 0, accept = 0, resolved = 0;
  int connectError = -1, closeError = -1, resolveError = -1;
  bool errorsAgree = true;
  void attach(TStarSocket &s) {
    auto agree = [this, &s](int error) { errorsAgree = errorsAgree && error == s.LastError(); };
    QObject::connect(&s, &TStarSocket::OnConnected, [this, agree](int error) {
      ++connected;
      connectError = error;
      agree(error);
    });
    QObject::connect(&s, &TStarSocket::OnClosed, [this, agree](int error) {
      ++closed;
      closeError = error;
      agree(error);
    });
    QObject::connect(&s, &TStarSocket::OnDataAvailable, [this] { ++read; });
    QObject::connect(&s, &TStarSocket::OnSendReady, [this] { ++write; });
    QObject::connect(&s, &TStarSocket::OnAccept, [this] { ++accept; });
    QObject::connect(&s, &TStarSocket::OnHostResolved, [this, agree](int error) {
      ++resolved;
      resolveError = error;
      agree(error);
    });
  }
};

// A listener on 127.0.0.1 and a client connected to it, with the accepted end.
struct Pair {
  TStarSocket listener, client, server;
  Events l, c, s;

  bool open() {
    l.attach(listener);
    c.attach(client);
    s.attach(server);
    listener.SetAddress(QStringLiteral("127.0.0.1"));
    listener.SetPort(0);
    listener.CreateSocket();
    listener.Listen();
    if (listener.LastError() != 0) return false;
    client.CreateSocket();
    client.SetAddress(QStringLiteral("127.0.0.1"));
    client.SetPort(listener.LocalPort());
    client.Connect();
    if (client.LastError() != 0) return false;
    if (!pumpUntil([&] { return l.accept > 0 && c.connected > 0; })) return false;
    server.Accept(listener);
    return server.LastError() == 0 && server.IsConnected();
  }
};

}  // namespace

// Errors read as the system words them.
TEST(StarSocket, ErrorTextInTheSystemsWords) {
  EXPECT_EQ(SocketErrorText(0), QString());
  EXPECT_EQ(SocketErrorText(ECONNREFUSED), QStringLiteral("Connection refused"));
  EXPECT_EQ(SocketErrorText(EAI_NONAME), QString::fromLocal8Bit(::gai_strerror(EAI_NONAME)));
}

TEST(StarSocket, OperationsWithoutSocketOrPeer) {
  TStarSocket s;
  s.Close();  // nothing to close
  EXPECT_FALSE(s.HasSocket());
  EXPECT_EQ(s.LastError(), 0);
  EXPECT_EQ(s.LocalAddress(), QString());
  EXPECT_EQ(s.LocalPort(), 0);

  s.CreateSocket();
  ASSERT_TRUE(s.HasSocket());
  s.SetAddress(QStringLiteral("127.0.0.1"));
  s.SetPort(0);
  s.Listen();
  ASSERT_EQ(s.LastError(), 0);
  const quint16 port = s.LocalPort();
  EXPECT_NE(port, 0);
  // A second CreateSocket keeps the socket and leaves the last error alone.
  s.SetLastError(ECONNRESET);
  s.CreateSocket();
  EXPECT_EQ(s.LocalPort(), port);
  EXPECT_EQ(s.LastError(), ECONNRESET);

  // Without a socket, a send or receive fails saying so.
  TStarSocket none;
  char byte = 0;
  EXPECT_EQ(none.Send(&byte, 1), 0);
  EXPECT_EQ(none.LastError(), ENOTSOCK);

  s.SetAddress(QStringLiteral("10.1.2.3"));
  EXPECT_EQ(s.AddressText(), QStringLiteral("10.1.2.3"));
}

TEST(StarSocket, ConnectReadAndWriteNotifications) {
  Pair p;
  ASSERT_TRUE(p.open());
  pumpFor(50);
  EXPECT_EQ(p.c.connected, 1);  // once
  EXPECT_EQ(p.c.connectError, 0);
  EXPECT_EQ(p.c.write, 1);  // after connect
  EXPECT_EQ(p.s.write, 1);  // after accept
  EXPECT_EQ(p.server.TargetAddress(), QHostAddress(QHostAddress::LocalHost));
  EXPECT_EQ(p.server.AddressText(), QStringLiteral("127.0.0.1"));

  // Nothing waiting: nothing read, and no error.
  char buffer[64];
  EXPECT_EQ(p.server.Receive(buffer, sizeof buffer), 0);
  EXPECT_EQ(p.server.LastError(), 0);
  EXPECT_EQ(p.s.read, 0);

  // OnDataAvailable while data waits; again only after a read leaves some.
  EXPECT_EQ(p.client.Send("hello", 5), 5);
  ASSERT_TRUE(pumpUntil([&] { return p.s.read == 1; }));
  pumpFor(30);
  EXPECT_EQ(p.s.read, 1);
  EXPECT_EQ(p.server.Receive(buffer, 2), 2);
  ASSERT_TRUE(pumpUntil([&] { return p.s.read == 2; }));
  EXPECT_EQ(p.server.Receive(buffer, sizeof buffer), 3);
  pumpFor(30);
  EXPECT_EQ(p.s.read, 2);

  // Sends that go through tell no OnSendReady; one that would block does,
  // once the peer has made room.
  EXPECT_EQ(p.c.write, 1);
  QByteArray chunk(1 << 16, 'x');
  int guard = 0;
  while (p.client.Send(chunk.constData(), static_cast<int>(chunk.size())) > 0 && ++guard < 100000) {
  }
  EXPECT_TRUE(p.client.SendWouldBlock());
  EXPECT_EQ(p.client.LastError(), 0);
  pumpFor(30);
  EXPECT_EQ(p.c.write, 1);
  std::vector<char> sink(1 << 16);
  ASSERT_TRUE(pumpUntil([&] {
    while (p.server.Receive(sink.data(), static_cast<int>(sink.size())) > 0) {
    }
    return p.c.write == 2;
  }));
  EXPECT_FALSE(p.client.SendWouldBlock());
}

TEST(StarSocket, PeerCloseRaisesOnClosedBeforeClosingAfterData) {
  Pair p;
  ASSERT_TRUE(p.open());
  bool socketSeenInHandler = false;
  QObject::connect(&p.server, &TStarSocket::OnClosed,
                   [&] { socketSeenInHandler = p.server.HasSocket() && p.server.IsConnected(); });
  char buffer[16];
  p.client.Send("bye", 3);
  p.client.Close();
  // The data comes first; the close only once it has been read.
  ASSERT_TRUE(pumpUntil([&] { return p.s.read == 1; }));
  pumpFor(30);
  EXPECT_EQ(p.s.closed, 0);
  EXPECT_EQ(p.server.Receive(buffer, sizeof buffer), 3);
  ASSERT_TRUE(pumpUntil([&] { return p.s.closed == 1; }));
  EXPECT_TRUE(socketSeenInHandler);
  EXPECT_EQ(p.s.closeError, 0);
  EXPECT_EQ(p.server.LastError(), 0);
  EXPECT_FALSE(p.server.HasSocket());
  EXPECT_FALSE(p.server.IsConnected());
  pumpFor(30);
  EXPECT_EQ(p.s.closed, 1);
}

TEST(StarSocket, ResetByPeerCarriesItsError) {
  Pair p;
  ASSERT_TRUE(p.open());
  p.client.Close(true);
  ASSERT_TRUE(pumpUntil([&] { return p.s.closed == 1; }));
  EXPECT_EQ(p.s.closeError, ECONNRESET);
  EXPECT_TRUE(p.s.errorsAgree);
  // The error stays the socket's after it closed.
  EXPECT_EQ(p.server.LastError(), ECONNRESET);
}

TEST(StarSocket, DestructorClosesAnOpenSocket) {
  Pair p;
  ASSERT_TRUE(p.open());
  auto extra = std::make_unique<TStarSocket>();
  extra->CreateSocket();
  extra->SetAddress(QStringLiteral("127.0.0.1"));
  extra->SetPort(p.listener.LocalPort());
  extra->Connect();
  ASSERT_TRUE(pumpUntil([&] { return p.l.accept == 2; }));
  TStarSocket far;
  Events f;
  f.attach(far);
  far.Accept(p.listener);
  ASSERT_TRUE(far.IsConnected());
  extra.reset();
  EXPECT_TRUE(pumpUntil([&] { return f.closed == 1; }));
}

TEST(StarSocket, ConnectToClosedPortReportsRefusalOnce) {
  TStarSocket s;
  Events e;
  e.attach(s);
  s.CreateSocket();
  s.SetAddress(QStringLiteral("127.0.0.1"));
  s.SetPort(closedPort());
  s.Connect();
  EXPECT_EQ(s.LastError(), 0);  // the outcome comes as OnConnected
  ASSERT_TRUE(pumpUntil([&] { return e.connected == 1; }));
  pumpFor(30);
  EXPECT_EQ(e.connected, 1);
  EXPECT_EQ(e.connectError, ECONNREFUSED);
  EXPECT_TRUE(e.errorsAgree);
  EXPECT_EQ(e.write, 0);
  EXPECT_EQ(e.closed, 0);
}

TEST(StarSocket, LookupCanBeCancelledAndRestarted) {
  TStarSocket s;
  Events e;
  e.attach(s);
  s.ResolveHost(QStringLiteral("localhost"));
  EXPECT_TRUE(s.LookupPending());
  s.Close();
  EXPECT_FALSE(s.LookupPending());
  pumpFor(100);
  EXPECT_EQ(e.resolved, 0);

  s.ResolveHost(QStringLiteral("localhost"));
  ASSERT_TRUE(pumpUntil([&] { return e.resolved == 1; }));
  EXPECT_EQ(e.resolveError, 0);
  s.UseResolvedAddress();
  EXPECT_EQ(s.AddressText(), QStringLiteral("127.0.0.1"));

  // A name that cannot exist, longer than the classic 63-character limit:
  // the system's resolver refuses to put such a label into a query, so this
  // asks nothing of any server off this machine.
  s.ResolveHost(QString(70, QLatin1Char('a')) + QStringLiteral(".invalid"));
  ASSERT_TRUE(pumpUntil([&] { return e.resolved == 2; }, 10000));
  EXPECT_TRUE(e.resolveError == EAI_NONAME || e.resolveError == EAI_AGAIN || e.resolveError == EAI_FAIL ||
              e.resolveError == EAI_NODATA)
      << e.resolveError;
  EXPECT_TRUE(e.errorsAgree);
}
