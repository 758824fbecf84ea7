// The ISP presets installed beside the program, in resources/data/Servers.
// The committed files must be what the code below makes; run with
// VX_REGENERATE_DATA=1 to write them again after changing it.
#include "publish/ServerList.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vx;

namespace {

QString presetDir() { return vxtest::sourceDir() + "/resources/data/Servers"; }
bool regenerate() { return qEnvironmentVariable("VX_REGENERATE_DATA") == "1"; }

struct Preset {
  const char *file;
  const char *comment;  // why the preset is as it is, for whoever reads the file
  ISPDetails details;
};

// Set-ups people meet, each as that set-up works. An empty address is the
// user's own server, typed in the wizard.
const Preset kPresets[] = {
    {"10-own-domain.inf",
     "Web hosting on your own domain, managed with a control panel: the FTP\r\n"
     "; server is \"ftp.\" and the domain, pages go into public_html, and the site\r\n"
     "; is the domain itself. Type the server as ftp.your-domain.",
     {true, true, "Hosting on your own domain", "", "public_html", "http://%domain%/"}},
    {"20-personal-folder.inf",
     "A university or company web server with a folder for each person: pages\r\n"
     "; go into public_html in your home folder and appear under /~ and your login.",
     {true, true, "University or company server", "", "public_html", "http://%host%/~%login%/"}},
    {"30-local-test.inf",
     "An FTP server on this computer, for trying out publishing without an account.",
     {true, true, "Local test server", "127.0.0.1:2121", "", ""}},
    {"90-geocities.inf",
     "The GeoCities member pages. The service has closed; the preset stays so that\r\n"
     "; entries made with it keep their neighbourhood and address number.",
     {false, true, "GeoCities", "ftp.geocities.com", "", "http://www.geocities.com/%neighbourhood%/%geonumber%/"}},
};

QByteArray presetText(const Preset &p) {
  const ISPDetails &d = p.details;
  QByteArray t = "; " + QByteArray(p.comment) + "\r\n";
  t += "[Server Options]\r\n";
  t += "CreateDir=" + QByteArray(d.CreateDir ? "1" : "0") + "\r\n";
  t += "Login=" + QByteArray(d.Login ? "1" : "0") + "\r\n";
  t += "\r\n[Server Details]\r\n";
  t += "Name=" + d.Name.toUtf8() + "\r\n";
  t += "Address=" + d.Address.toUtf8() + "\r\n";
  t += "Directory=" + d.Directory.toUtf8() + "\r\n";
  t += "URL=" + d.URL.toUtf8() + "\r\n";
  return t;
}

}  // namespace

// Each committed preset file is the one made here, reads back as its
// details, and the list comes in the order above with nothing else in it.
TEST(PresetFiles, CommittedPresetsAreTheGeneratedOnes) {
  if (regenerate()) {
    ASSERT_TRUE(QDir().mkpath(presetDir()));
    for (const Preset &p : kPresets) ASSERT_TRUE(vxtest::writeFile(presetDir() + '/' + p.file, presetText(p)));
  }
  for (const Preset &p : kPresets) {
    const QString file = presetDir() + '/' + p.file;
    EXPECT_EQ(vxtest::readFile(file), presetText(p)) << p.file << ": run with VX_REGENERATE_DATA=1";
    EXPECT_EQ(TServerList::ReadISPDetails(file), p.details) << p.file;
  }
  TServerList list(presetDir());
  list.LoadISPList();
  ASSERT_EQ(list.ISPList.size(), std::size(kPresets));
  for (size_t i = 0; i < std::size(kPresets); ++i) EXPECT_EQ(list.ISPList[i], kPresets[i].details);
  const int geo = list.FindISP("GeoCities");
  ASSERT_GE(geo, 0);
  EXPECT_TRUE(list.ISPList[geo].URL.contains("%neighbourhood%"));
  EXPECT_TRUE(list.ISPList[geo].URL.contains("%geonumber%"));
}
