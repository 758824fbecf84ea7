#pragma once

// The page that hands a web address to the user's browser: a local HTML file
// that sends the browser on to the address at once.

#include <QByteArray>
#include <QString>

namespace vx {

// The redirect page for `address`, lines ending in CR LF. The address is
// written as an attribute value, so the characters that would end or break
// the attribute are written as character references (the browser reads
// them back as the same address).
QByteArray RedirectPage(const QString &address);

// Writes the redirect page to PreviewRedirectFileName(), replacing the file
// (never writing through whatever that name points to). False when it could
// not be written.
bool WriteRedirectPage(const QString &address);

}  // namespace vx
