#pragma once

// Pages for the tests that hold the program's pages against a browser: a
// copy of the installed HTML folder to write them into, so that the
// program's display and chromium find their pictures alike, and every
// shipped template in every shipped style as the view step generates it.

#include "document/StyleList.h"
#include "document/WebPage.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace vxtest {

struct ShownPage {
  QString name;  // "Club News / Chalkboard"
  QString file;  // where the HTML is, in pageFolder()
  QByteArray html;
  std::shared_ptr<vx::TWebPage> page;  // what the HTML was made from, if anything
};

// The copy of the installed HTML folder (made on first use).
QString pageFolder();
// `html` written to a file of its own in pageFolder().
ShownPage writePage(const QString &name, const QByteArray &html, std::shared_ptr<vx::TWebPage> page = {});
// The shipped style list.
const vx::TStyleList &shippedStyles();
// Every shipped template in every shipped style ("[None]" too), with the
// logo, as the view step generates it.
std::vector<ShownPage> shippedPages();

}  // namespace vxtest
