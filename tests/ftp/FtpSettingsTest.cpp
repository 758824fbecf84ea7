// The FTP settings the user can change, and what server text becomes before
// it is shown.
#include "app/Settings.h"
#include "ftp/FtpSettings.h"
#include "net/ServerText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(FtpSettings, IdleTimeOutIsReadInSecondsWithADefault) {
  EXPECT_EQ(ReadIdleTimeOutMs(), 30000);  // no settings at all yet
  TVornixReg reg;
  ASSERT_TRUE(reg.OpenSection(QStringLiteral("FTP"), true));
  // The text is the stored value in seconds, ms the result expected from it. Blanks around a
  // number are ignored, and 0 stays 0 instead of giving the default. Negative, fractional, empty
  // and non-numeric text gives 30000. 999999 seconds is cut to 86400000 ms, which is 24 hours.
  const struct {
    const char *text;
    int ms;
  } cases[] = {{"10", 10000}, {" 45 ", 45000},      {"0", 0},      {"-5", 30000}, {"ten", 30000},
               {"", 30000},   {"999999", 86400000}, {"2.5", 30000}};
  for (const auto &c : cases) {
    reg.WriteString(QStringLiteral("IdleTimeOut"), QString::fromLatin1(c.text));
    EXPECT_EQ(ReadIdleTimeOutMs(), c.ms) << c.text;
  }
  // A value stored as a registry number reads the same.
  reg.WriteInteger(QStringLiteral("IdleTimeOut"), 7);
  EXPECT_EQ(ReadIdleTimeOutMs(), 7000);
  reg.DeleteValue(QStringLiteral("IdleTimeOut"));
  EXPECT_EQ(ReadIdleTimeOutMs(), 30000);
}

TEST(FtpSettings, ConnectionModeNames) {
  for (const ConnectionMode m : {ConnectionMode::Auto, ConnectionMode::Passive, ConnectionMode::Active})
    EXPECT_EQ(ConnectionModeFromName(ConnectionModeName(m)), m);
  EXPECT_EQ(ConnectionModeName(ConnectionMode::Passive), QStringLiteral("passive"));
  // The capital letter is accepted. An unknown or empty name gives nullopt and not a mode, so the
  // caller must choose what to use then.
  EXPECT_EQ(ConnectionModeFromName(QStringLiteral("Active")), ConnectionMode::Active);
  EXPECT_EQ(ConnectionModeFromName(QStringLiteral("pasv")), std::nullopt);
  EXPECT_EQ(ConnectionModeFromName(QString()), std::nullopt);
}

TEST(ServerText, ControlCharactersAreShownOrDropped) {
  // EscapeControls writes a control character as \x and two hex digits and doubles a real
  // backslash, so a typed "\x1b" cannot pass for an escaped ESC. DropControls leaves a single
  // space where CR parted two words, and none at the ends. U+009B counts as a control too, while
  // U+00E9 is kept as a letter.
  const struct {
    QString text, escaped, dropped;
  } cases[] = {
      {QStringLiteral("550 plain"), QStringLiteral("550 plain"), QStringLiteral("550 plain")},
      {QStringLiteral("550 \x1b]0;title\x07 x"), QStringLiteral("550 \\x1b]0;title\\x07 x"),
       QStringLiteral("550 ]0;title x")},
      {QStringLiteral("550 a\rdone"), QStringLiteral("550 a\\x0ddone"), QStringLiteral("550 a done")},
      {QStringLiteral("a\\x1b"), QStringLiteral("a\\\\x1b"), QStringLiteral("a\\x1b")},
      {QStringLiteral("\t tab\n"), QStringLiteral("\\x09 tab\\x0a"), QStringLiteral("tab")},
      {QString(QChar(0x9B)) + QStringLiteral("2J caf\u00e9"), QStringLiteral("\\x9b2J caf\u00e9"),
       QStringLiteral("2J caf\u00e9")},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(EscapeControls(c.text), c.escaped) << c.text.toStdString();
    EXPECT_EQ(DropControls(c.text), c.dropped) << c.text.toStdString();
  }
}
