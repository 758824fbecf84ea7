#pragma once

// A file an upload sends, opened once: checked to be a regular file inside
// the HTML folder by where the opened file really lies (every link
// followed), then digested and sent from that same opening. A name swapped
// for a link to a file outside the folder between the plan and the sending
// is refused; swapped after the opening, it changes nothing of what goes.

#include "platform/SafeFile.h"
#include "publish/FileDigest.h"

#include <QByteArray>
#include <QString>

namespace vx {

class TOpenedFile final {
 public:
  // `canonicalFolder`: the HTML folder with every link resolved.
  TOpenedFile(const QString &path, const QString &canonicalFolder);

  bool ok() const { return m_refusal.isEmpty(); }
  // Why it is not sent (a text of the string table); empty when it is.
  const QString &refusal() const { return m_refusal; }
  // A path that opens this very file whatever becomes of its name, for
  // components that open by path: /proc/self/fd/N.
  QString path() const;
  TFileDigest digest(bool text) const;
  // The whole file, from its start; empty on a read error (ok() stays).
  QByteArray bytes() const;

 private:
  RegularFile m_file;
  QString m_refusal;
};

}  // namespace vx
