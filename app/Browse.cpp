#include "app/Browse.h"

#include "app/Helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace vx {

namespace {

QByteArray attributeText(const QString &text) {
  QByteArray out;
  for (const char32_t c : text.toUcs4()) {
    if (c == u'&')
      out += "&amp;";
    else if (c == u'"')
      out += "&quot;";
    else if (c == u'<')
      out += "&lt;";
    else if (c == u'>')
      out += "&gt;";
    else if (c < 32 || c >= 127)
      out += "&#" + QByteArray::number(static_cast<quint32>(c)) + ';';  // no charset is declared: keep the page ASCII
    else
      out += static_cast<char>(c);
  }
  return out;
}

}  // namespace

QByteArray RedirectPage(const QString &address) {
  QByteArray page;
  page += "<html>\r\n";
  page += "<head><meta http-equiv=\"refresh\" content=\"0; URL=" + attributeText(address) + "\">\r\n";
  page += "<title>Preview</title>\r\n";
  page += "</head>\r\n";
  page += "<BODY>\r\n";
  page += "</body>\r\n";
  page += "</html>\r\n";
  page += "\r\n";
  return page;
}

bool WriteRedirectPage(const QString &address) {
  // A new file in the same folder, renamed over the old name: a link
  // planted under that name in a shared temporary folder is replaced, not
  // followed, and a half-written page is never opened.
  const QString target = PreviewRedirectFileName();
  QTemporaryFile file(QFileInfo(target).absolutePath() + QStringLiteral("/~vxxpreview-XXXXXX.tmp"));
  if (!file.open()) return false;
  const QByteArray page = RedirectPage(address);
  if (file.write(page) != page.size() || !file.flush()) return false;
  file.close();
  if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
    return false;
  file.setAutoRemove(false);
  return true;
}

}  // namespace vx
