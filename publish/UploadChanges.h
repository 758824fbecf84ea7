#pragma once

// Which files of a planned upload the server already has: each file is
// read once for its digest and compared with what the entry's journal says
// was stored under its remote name.

#include "publish/FileDigest.h"
#include "publish/PublishJournal.h"
#include "publish/UploadPlan.h"

#include <QHash>

namespace vx {

// The digest of the bytes that go for `item`: the file itself, or for the
// page in flat mode the text of its flat copy.
TFileDigest DigestToSend(const TUploadItem &item, bool isPage, bool flat);

// Marks every item that can be sent New, Changed or Unchanged; one that
// cannot be read becomes refused. `journal` may be null (nothing known:
// everything is new). The digests, by remote name, go to `digests`.
void MarkChanges(TUploadPlan &plan, const TPublishJournal *journal, bool flat,
                 QHash<QString, TFileDigest> *digests = nullptr);

// The plan with its marks, against the entry's journal as it is now: what
// the send step lists.
TUploadPlan PlanUploadWithChanges(const QString &pageFile, const QList<ResourceDetail> &resources,
                                  const QString &htmlFolder, const tWWWServerType &entry);

}  // namespace vx
