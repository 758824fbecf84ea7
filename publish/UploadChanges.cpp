/*
 * Compares what an upload would send with what the entry's journal last recorded. PlanUpload
 * supplies the items, digests are taken of the bytes that would go, and MarkChanges writes the
 * outcome into the plan in place. An item refused by the plan is passed over, and one whose digest
 * fails becomes refused here.
 */
#include "publish/UploadChanges.h"

#include "app/Strings.h"
#include "platform/SafeFile.h"

#include <QFileInfo>

namespace vx {

TFileDigest DigestToSend(const TUploadItem &item, bool isPage, bool flat) {
  const bool text = IsTextFileName(item.LocalPath);
  if (!(isPage && flat)) return DigestFile(item.LocalPath, text);
  const FileContents page = ReadRegularFile(item.LocalPath);
  if (!page.ok()) return {};
  return DigestBytes(FlattenPageText(page.bytes), QFileInfo(item.LocalPath).lastModified().toUTC(), text);
}

void MarkChanges(TUploadPlan &plan, const TPublishJournal *journal, bool flat, QHash<QString, TFileDigest> *digests) {
  auto mark = [&](TUploadItem &item, const TFileDigest &digest) {
    if (!digest.Ok) {
      item.Refused = LoadStr(278);
      return;
    }
    if (digests) digests->insert(item.RemoteName, digest);
    // Without a journal this iterator stays default-made and must not be compared; the test below
    // looks at the pointer first for that reason.
    const auto known = journal ? journal->Files.constFind(item.RemoteName) : QMap<QString, TJournalFile>::const_iterator();
    if (!journal || known == journal->Files.cend())
      item.Change = TChange::New;
    else if (known->Sha256 == digest.Sha256 && known->Size == digest.Size)
      item.Change = TChange::Unchanged;
    else
      item.Change = TChange::Changed;
  };
  // The files the page uses are read side by side; the page (in flat mode
  // its flat text) alone.
  QList<std::pair<QString, bool>> files;
  for (const TUploadItem &item : std::as_const(plan.Resources))
    if (item.Refused.isEmpty()) files.append({item.LocalPath, IsTextFileName(item.LocalPath)});
  const QList<TFileDigest> read = DigestFiles(files);
  qsizetype next = 0;
  // The digests have no names, only the order of the first loop, so both loops must skip the same
  // items. With A, a refused B and C, read[0] is A's and read[1] is C's.
  for (TUploadItem &item : plan.Resources)
    if (item.Refused.isEmpty()) mark(item, read[next++]);
  if (plan.Page.Refused.isEmpty()) mark(plan.Page, DigestToSend(plan.Page, true, flat));
}

TUploadPlan PlanUploadWithChanges(const QString &pageFile, const QList<ResourceDetail> &resources,
                                  const QString &htmlFolder, const tWWWServerType &entry) {
  TUploadPlan plan = PlanUpload(pageFile, resources, htmlFolder, entry.FlatDir);
  TPublishJournal journal(entry);
  // Any result but Loaded passes no journal on, so each readable file is marked New.
  const bool known = journal.Load() == TPublishJournal::LoadResult::Loaded;
  MarkChanges(plan, known ? &journal : nullptr, entry.FlatDir);
  return plan;
}

}  // namespace vx
