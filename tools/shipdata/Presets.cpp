// The ISP presets installed in "Servers": the set-ups people meet, each as
// that set-up works. An empty address is the user's own server, typed in the
// wizard; "%host%", "%domain%" and "%login%" are filled in from the boxes.

#include "ShippedData.h"

namespace vx::shipdata {

// Comment texts leave out the "; " of their first line, which PresetFileText adds, but carry it
// after each line break, since a line without it would not read as a comment. The file name also
// decides what stays in "Servers": after a rename, the next WriteShippedData removes the file with
// the old name.
std::vector<Preset> Presets() {
  return {
      {QStringLiteral("10-own-domain.inf"),
       "Web hosting on your own domain, managed with a control panel: the FTP\r\n"
       "; server is \"ftp.\" and the domain, pages go into public_html, and the site\r\n"
       "; is the domain itself. Type the server as ftp.your-domain.",
       {true, true, QStringLiteral("Hosting on your own domain"), QString(), QStringLiteral("public_html"),
        QStringLiteral("http://%domain%/")}},
      {QStringLiteral("20-personal-folder.inf"),
       "A university or company web server with a folder for each person: pages\r\n"
       "; go into public_html in your home folder and appear under /~ and your login.",
       {true, true, QStringLiteral("University or company server"), QString(), QStringLiteral("public_html"),
        QStringLiteral("http://%host%/~%login%/")}},
      {QStringLiteral("30-local-test.inf"),
       "An FTP server on this computer, for trying out publishing without an account.",
       {true, true, QStringLiteral("Local test server"), QStringLiteral("127.0.0.1:2121"), QString(), QString()}},
      {QStringLiteral("90-geocities.inf"),
       "The GeoCities member pages. The service has closed; the preset stays so that\r\n"
       "; entries made with it keep their neighbourhood and address number.",
       {false, true, QStringLiteral("GeoCities"), QStringLiteral("ftp.geocities.com"), QString(),
        QStringLiteral("http://www.geocities.com/%neighbourhood%/%geonumber%/")}},
  };
}

// Values go out as UTF-8 just as they stand, with no quoting, so none may hold a line break. An
// empty value keeps its key: the local test preset ends in "Directory=" and "URL=" with nothing
// after them.
QByteArray PresetFileText(const Preset &p) {
  const ISPDetails &d = p.details;
  QByteArray t = "; " + p.comment + "\r\n";
  t += "[Server Options]\r\n";
  // The QByteArray around the choice is needed: "+" cannot join two plain C strings.
  t += "CreateDir=" + QByteArray(d.CreateDir ? "1" : "0") + "\r\n";
  t += "Login=" + QByteArray(d.Login ? "1" : "0") + "\r\n";
  t += "\r\n[Server Details]\r\n";
  t += "Name=" + d.Name.toUtf8() + "\r\n";
  t += "Address=" + d.Address.toUtf8() + "\r\n";
  t += "Directory=" + d.Directory.toUtf8() + "\r\n";
  t += "URL=" + d.URL.toUtf8() + "\r\n";
  return t;
}

}  // namespace vx::shipdata
