#include "app/Settings.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace vx;

namespace {

// Each test starts with no settings file at all.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { QFile::remove(Registry::defaultFilePath()); }
};

}  // namespace

// Without the product key nothing is written and reads give empty text.
TEST_F(Settings, NoProductKey) {
  EXPECT_FALSE(WriteSetting("General", "PlaySounds", "Yes"));
  EXPECT_EQ(ReadSetting("General", "PlaySounds"), QString());
  EXPECT_FALSE(Registry().keyExists(kProductKey));
  // a false default does not create the key; a true one does
  EXPECT_FALSE(ReadSettingBool("General", "X", false));
  EXPECT_FALSE(Registry().keyExists(kProductKey));
  EXPECT_TRUE(ReadSettingBool("General", "X", true));
  EXPECT_TRUE(Registry().keyExists(kProductKey));
}

// With the product key: a missing section or value reads "ERROR", a written
// value is seen by the next read at once.
TEST_F(Settings, ErrorAndRoundTrip) {
  TVornixReg reg;
  ASSERT_TRUE(reg.OpenSection(QString(), false));
  EXPECT_EQ(ReadSetting("General", "PlaySounds"), QStringLiteral("ERROR"));
  ASSERT_TRUE(WriteSetting("General", "PlaySounds", "Yes"));
  EXPECT_EQ(ReadSetting("General", "PlaySounds"), QStringLiteral("Yes"));
  EXPECT_EQ(ReadSetting("General", "SaveInfo"), QStringLiteral("ERROR"));
  EXPECT_EQ(ReadSetting("Nowhere", "PlaySounds"), QStringLiteral("ERROR"));
  ASSERT_TRUE(WriteSetting("General", "PlaySounds", ""));
  EXPECT_EQ(ReadSetting("General", "PlaySounds"), QString());
}

// A number where text is expected raises the registry error.
TEST_F(Settings, WrongTypeRaises) {
  TVornixReg reg;
  ASSERT_TRUE(reg.OpenSection("WWWServers\\Home", true));
  reg.WriteInteger("FlatDir", 1);
  EXPECT_THROW(ReadSetting("WWWServers\\Home", "FlatDir"), ERegistryException);
}

// The program's own reader gives nothing for whatever is not a text it
// could have written: no key, no section, no value, or a number.
TEST_F(Settings, ReadSettingTextGivesNothingButText) {
  EXPECT_EQ(ReadSettingText("General", "PlaySounds"), std::nullopt);
  TVornixReg reg;
  ASSERT_TRUE(reg.OpenSection("General", true));
  EXPECT_EQ(ReadSettingText("General", "PlaySounds"), std::nullopt);
  EXPECT_EQ(ReadSettingText("Nowhere", "PlaySounds"), std::nullopt);
  reg.WriteInteger("PlaySounds", 1);
  EXPECT_EQ(ReadSettingText("General", "PlaySounds"), std::nullopt);
  EXPECT_FALSE(ReadSettingBool("General", "PlaySounds", false));
  ASSERT_TRUE(WriteSetting("General", "PlaySounds", ""));
  EXPECT_EQ(ReadSettingText("General", "PlaySounds"), QString());
  ASSERT_TRUE(WriteSetting("General", "PlaySounds", "No"));
  EXPECT_EQ(ReadSettingText("General", "PlaySounds"), QStringLiteral("No"));
}

// ReadSettingBool reads decimal numbers; any other text gives the default,
// so "No" does not mean false.
TEST_F(Settings, ReadSettingBoolRules) {
  TVornixReg().OpenSection(QString(), false);
  struct Case {
    const char *stored;  // nullptr: not there
    bool def, want;
  } cases[] = {{"1", false, true}, {"0", true, false},  {"-3", false, true}, {"No", false, false},
               {"No", true, true}, {"Yes", false, false}, {"", true, true},  {nullptr, true, true},
               {nullptr, false, false}};
  for (const Case &c : cases) {
    TVornixReg reg;
    reg.OpenSection("General", true);
    reg.DeleteValue("Flag");
    if (c.stored) WriteSetting("General", "Flag", QString::fromLatin1(c.stored));
    EXPECT_EQ(ReadSettingBool("General", "Flag", c.def), c.want) << (c.stored ? c.stored : "(missing)") << c.def;
  }
}

// OpenSection creates the product key always, the section only on request.
TEST_F(Settings, OpenSection) {
  TVornixReg reg;
  EXPECT_FALSE(reg.OpenSection("WWWServers", false));
  EXPECT_TRUE(Registry().keyExists(kProductKey));
  EXPECT_TRUE(reg.OpenSection("WWWServers", true));
  EXPECT_EQ(reg.CurrentPath(), kProductKey + QStringLiteral("\\WWWServers"));
  EXPECT_TRUE(reg.OpenSection(QString(), false));
  EXPECT_EQ(reg.CurrentPath(), kProductKey);
}

// The program's folders follow VX_APP_FOLDER, without a trailing separator.
TEST(Folders, AppAndHtmlFolder) {
  const QString dir = vxtest::scratchDir() + QStringLiteral("/appfolder");
  QDir().mkpath(dir);
  qputenv("VX_APP_FOLDER", QFile::encodeName(dir + QStringLiteral("/")));
  EXPECT_EQ(AppFolder(), dir);
  EXPECT_EQ(HTMLFolder(), dir + QStringLiteral("/HTMLFiles"));
  qunsetenv("VX_APP_FOLDER");
}
