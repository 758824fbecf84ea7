#include "app/Strings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

// Texts come back exactly, blanks and all; a missing number is empty.
TEST(Strings, LookUpByNumber) {
  EXPECT_EQ(vx::LoadStr(5000), QStringLiteral("Vornix Express"));
  EXPECT_EQ(vx::LoadStr(5002), QStringLiteral(" WWW Server to Upload to:"));
  EXPECT_EQ(vx::LoadStr(0), QStringLiteral("Next >&>"));
  EXPECT_EQ(vx::LoadStr(33), QStringLiteral("Untitled"));
  EXPECT_EQ(vx::LoadStr(999999), QString());
  EXPECT_FALSE(vx::HasStr(999999));
}

// Every string number that the program's code asks for is in the table. The
// numbers are read from the sources themselves, so a new LoadStr call with a
// number the table lacks fails here.
TEST(Strings, EveryNumberTheCodeUsesExists) {
  static const QRegularExpression call(QStringLiteral("\\bLoadStr\\(\\s*(\\d+)\\s*\\)"));
  QSet<int> used;
  for (const char *folder : {"app", "platform", "document", "window", "publish", "ftp", "tools"}) {
    QDirIterator it(vxtest::sourceDir() + QLatin1Char('/') + QLatin1String(folder),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QString text = QString::fromUtf8(f.readAll());
      for (auto m = call.globalMatch(text); m.hasNext();) {
        const int id = m.next().captured(1).toInt();
        used.insert(id);
        EXPECT_TRUE(vx::HasStr(id)) << "string " << id << " used in " << f.fileName().toStdString();
      }
    }
  }
  RecordProperty("numbers_used", static_cast<int>(used.size()));
}
