#include "platform/TextCodec.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Valid UTF-8 stays as it is; anything else is old Windows-1252 text.
TEST(TextCodec, DecidesBetweenUtf8And1252) {
  struct Case {
    QByteArray bytes;
    bool utf8;
    QString text;
  } cases[] = {
      {"", true, ""},
      {"plain", true, "plain"},
      {"\xc3\xa9t\xc3\xa9", true, QStringLiteral("été")},
      {"\xe2\x82\xac", true, QStringLiteral("€")},
      {"\xe9t\xe9", false, QStringLiteral("été")},
      {"\x80\x93\x99", false, QStringLiteral("€“™")},
      {"\xc3", false, QStringLiteral("Ã")},              // cut short
      {"\xc0\xaf", false, QStringLiteral("À¯")},         // overlong
      {"\xed\xa0\x80", false, QStringLiteral("í\u00a0\u20ac")},  // surrogate
  };
  for (const Case &c : cases) {
    EXPECT_EQ(vx::IsValidUtf8(c.bytes), c.utf8) << c.bytes.toHex().toStdString();
    EXPECT_EQ(vx::DecodeStoredText(c.bytes), c.text) << c.bytes.toHex().toStdString();
  }
}

// The direct conversion to UTF-8 gives what decoding and encoding again
// gives, for every byte.
TEST(TextCodec, Windows1252StraightToUtf8) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const QByteArray expected = vx::DecodeWindows1252(all).toUtf8();
  EXPECT_EQ(vx::Windows1252Utf8Size(all), expected.size());
  EXPECT_EQ(vx::StoredTextToUtf8(all), expected);
}
