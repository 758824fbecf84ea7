// The ISP presets installed beside the program, in resources/data/Servers.
// The committed files must be what tools/shipdata makes; run with
// VX_REGENERATE_DATA=1 (or vx_shipdata --write resources/data) to write them
// again after changing that code.
#include "publish/ServerList.h"
#include "tests/support/TestSupport.h"
#include "tools/shipdata/ShippedData.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vx;

namespace {

QString presetDir() { return vxtest::sourceDir() + "/resources/data/Servers"; }

}  // namespace

// Each committed preset file is the one made by the code, reads back as
// its details, and the wizard's list holds them in that order and nothing
// else; GeoCities keeps its placeholders.
TEST(ServerPresets, CommittedPresetsAreTheGeneratedOnes) {
  const std::vector<shipdata::Preset> presets = shipdata::Presets();
  if (qEnvironmentVariable("VX_REGENERATE_DATA") == "1") {
    ASSERT_TRUE(QDir().mkpath(presetDir()));
    for (const shipdata::Preset &p : presets)
      ASSERT_TRUE(vxtest::writeFile(presetDir() + '/' + p.file, shipdata::PresetFileText(p)));
  }
  for (const shipdata::Preset &p : presets) {
    const QString file = presetDir() + '/' + p.file;
    EXPECT_EQ(vxtest::readFile(file), shipdata::PresetFileText(p)) << p.file.toStdString()
                                                                    << ": run with VX_REGENERATE_DATA=1";
    EXPECT_EQ(TServerList::ReadISPDetails(file), p.details) << p.file.toStdString();
  }
  TServerList list(presetDir());
  list.LoadISPList();
  ASSERT_EQ(list.ISPList.size(), presets.size());
  for (size_t i = 0; i < presets.size(); ++i) EXPECT_EQ(list.ISPList[i], presets[i].details);
  const int geo = list.FindISP("GeoCities");
  ASSERT_GE(geo, 0);
  EXPECT_TRUE(list.ISPList[geo].URL.contains("%neighbourhood%"));
  EXPECT_TRUE(list.ISPList[geo].URL.contains("%geonumber%"));
}
