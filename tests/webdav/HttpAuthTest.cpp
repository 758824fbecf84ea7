// Logins the program computes itself: what a server's WWW-Authenticate asks
// for, which challenge is answered, and Digest's response against the
// worked examples servers are checked by.

#include "net/HttpAuth.h"

#include <gtest/gtest.h>

using vx::ChooseChallenge;
using vx::HttpChallenge;
using vx::HttpLogin;
using vx::ParseChallenges;

// The example of RFC 7616: the same login answered with MD5 and SHA-256.
TEST(HttpAuth, DigestAnswersTheWorkedExample) {
  const QByteArray header =
      "Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", algorithm=%1, "
      "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
      "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
  const struct {
    const char *algorithm;
    const char *response;
  } cases[] = {
      {"MD5", "8ca523f5e9506fed4657c9700eebdbec"},
      {"SHA-256", "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.algorithm);
    const QList<HttpChallenge> parsed = ParseChallenges({QByteArray(header).replace("%1", c.algorithm)});
    ASSERT_EQ(parsed.size(), 1);
    HttpLogin login;
    login.Take(ChooseChallenge(parsed));
    const QByteArray answer = login.Answer(QStringLiteral("Mufasa"), QStringLiteral("Circle of Life"), "GET",
                                           "/dir/index.html", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ");
    EXPECT_TRUE(answer.contains(QByteArray("response=\"") + c.response + '"')) << answer.toStdString();
    EXPECT_TRUE(answer.contains("nc=00000001")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\""));
    // The nonce's count goes up with each use.
    EXPECT_TRUE(login.Answer(QStringLiteral("Mufasa"), QStringLiteral("x"), "GET", "/", "c").contains("nc=00000002"));
  }
}

// Several challenges, in one header or in several: the strongest this
// program can answer is taken, and one it cannot (auth-int only, an unknown
// algorithm) is passed over for the next.
TEST(HttpAuth, ChoosesTheStrongestItCanAnswer) {
  const struct {
    QList<QByteArray> headers;
    HttpChallenge::Scheme scheme;
    const char *algorithm;
  } cases[] = {
      {{"Basic realm=\"a\", Digest realm=\"a\", nonce=\"n\", qop=\"auth\""}, HttpChallenge::Scheme::Digest, "MD5"},
      {{"Digest realm=\"a\", nonce=\"n\", algorithm=MD5, qop=auth",
        "Digest realm=\"a\", nonce=\"m\", algorithm=SHA-256, qop=auth"},
       HttpChallenge::Scheme::Digest,
       "SHA-256"},
      {{"Digest realm=\"a\", nonce=\"n\", qop=\"auth-int\"", "Basic realm=\"a\""}, HttpChallenge::Scheme::Basic, ""},
      {{"Digest realm=\"a\", nonce=\"n\", algorithm=SHA-512-256, qop=auth"}, HttpChallenge::Scheme::None, ""},
      {{"Negotiate, NTLM", "Bearer realm=\"x\""}, HttpChallenge::Scheme::None, ""},
      {{"Newauth realm=\"apps\", type=1, title=\"Login, please\", Basic realm=\"simple\""},
       HttpChallenge::Scheme::Basic,
       ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.headers.join(" | ").toStdString());
    const HttpChallenge chosen = ChooseChallenge(ParseChallenges(c.headers));
    EXPECT_EQ(chosen.scheme, c.scheme);
    if (c.scheme == HttpChallenge::Scheme::Digest) {
      EXPECT_EQ(chosen.algorithm, QByteArray(c.algorithm));
    }
  }
  // A quoted realm keeps its commas and escapes.
  const QList<HttpChallenge> quoted = ParseChallenges({"Basic realm=\"a, \\\"b\\\"\", charset=UTF-8"});
  ASSERT_EQ(quoted.size(), 1);
  EXPECT_EQ(quoted[0].realm, QStringLiteral("a, \"b\""));
}
