/*
 * Runs the send step: it lists what would go to the chosen server, plays the upload animation,
 * uploads, shows the result as clickable text and turns the web under the magnifier. A click on
 * the page starts a timer whose first nine ticks draw the flight and whose tenth calls
 * UploadFiles; on success the stored outcome is put into the description label. The file list is
 * planned from m_resources, so GatherResources must run first for it to be current. Both
 * animations keep their place in a frame counter between ticks, and WebPosition in the window says
 * which page the magnifier shows.
 */
#include "window/SendStepActions.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "app/Strings.h"
#include "app/ui/Browse.h"
#include "app/ui/Sounds.h"
#include "desktop/MessageBox.h"
#include "document/PageHTML.h"
#include "platform/Resources.h"
#include "publish/ServerPasswords.h"
#include "publish/UploadChanges.h"
#include "publish/UploadPlan.h"
#include "publish/ui/Joy.h"
#include "publish/ui/ServerWizard.h"
#include "publish/ui/StaleFiles.h"
#include "publish/ui/Upload.h"
#include "window/Cursors.h"
#include "window/MainWindow.h"
#include "window/SendStep.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolButton>

namespace vx {

namespace {

constexpr int kWebHelp = 75;
constexpr int kFilesHelp = 41;
constexpr int kPageHelp = 40;

// Where each frame of the page's flight is drawn on the web.
struct Frame {
  const char *name;
  int x, y;
};
// timUploadTimer tests for these nine entries by number before it goes on to the upload, so a
// frame added or removed here needs that test changed too.
constexpr Frame kUploadFrames[9] = {
    {"Web_Upload1", 297, 32}, {"Web_Upload2", 312, 81}, {"Web_Upload3", 309, 81},
    {"Web_Upload4", 308, 80}, {"Web_Upload5", 290, 80}, {"Web_Upload6", 274, 79},
    {"Web_Upload7", 271, 79}, {"Web_Upload8", 250, 80}, {"Web_Upload9", 209, 72},
};
// Played forwards for a right turn and backwards for a left one.
const char *const kTurnFrames[4] = {"Web_Rotate1", "Web_Rotate2", "Web_Rotate3", "Web_Rotate4"};

// The partners' names as their pictures show them.
const char *const kPartnerNames[3] = {"Web Friends", "Pixel Park", "Host Harbour"};

// Only the missing-resource exception is absorbed; anything else thrown while drawing reaches the
// caller.
void drawOn(Canvas &canvas, const QString &name, int x, int y) {
  try {
    DrawBitmapResource(canvas, name, x, y);
  } catch (const EResNotFound &) {
    // A missing picture leaves the web as it was; the step still works.
  }
}

}  // namespace

// The window is the QObject parent, so it owns this object and the connections end with it. The
// lambdas capture single pointers by value, because u is gone when the constructor returns.
TSendStepActions::TSendStepActions(TfrmMain &window)
    : QObject(&window), m_window(window), m_send(*window.pnlSend) {
  const SendControls u = m_send.controls();
  // Qt emits activated only for a choice made by the user, not when ShowServers sets the row.
  connect(u.cmbServers, &QComboBox::activated, this, &TSendStepActions::cmbServersChange);
  // Sending every file makes every row one that goes.
  connect(u.chkSendAll, &QCheckBox::toggled, this, [this] { UpdateFileList(); });
  u.lblUpDesc->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(u.lblUpDesc, &QLabel::linkActivated, this, &TSendStepActions::lblUpDescLinkActivated);
  connect(u.spdEditWWW, &QToolButton::clicked, this, &TSendStepActions::spdEditWWWClick);
  connect(u.imgUpload, &TPictureBox::clicked, this, &TSendStepActions::imgUploadClick);
  connect(&m_send.timUpload, &QTimer::timeout, this, &TSendStepActions::timUploadTimer);
  connect(&m_send.timFlashPage, &QTimer::timeout, this, &TSendStepActions::timFlashPageTimer);
  connect(&m_send.timWebAn, &QTimer::timeout, this, &TSendStepActions::timWebAnTimer);
  connect(u.imgUploadLeft, &TPictureBox::clicked, this, &TSendStepActions::imgUploadLeftClick);
  connect(u.imgUploadRight, &TPictureBox::clicked, this, &TSendStepActions::imgUploadRightClick);
  // The arrows show themselves pressed while the left button is held.
  auto pressable = [this](TPictureBox *arrow, const char *up, const char *down) {
    connect(arrow, &TPictureBox::mouseDown, this, [arrow, down](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &) {
      if (b == Qt::LeftButton) drawOn(*arrow, QLatin1String(down), 0, 0);
    });
    connect(arrow, &TPictureBox::mouseUp, this, [arrow, up](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &) {
      if (b == Qt::LeftButton) drawOn(*arrow, QLatin1String(up), 0, 0);
    });
  };
  pressable(u.imgUploadLeft, "Web_LeftUp", "Web_LeftDn");
  pressable(u.imgUploadRight, "Web_RightUp", "Web_RightDn");
  connect(u.imgYourPage, &TPictureBox::clicked, this, &TSendStepActions::imgYourPageClick);
  connect(u.imgPartnerPage1, &TPictureBox::clicked, this, &TSendStepActions::imgPartnerPage1Click);
  connect(u.imgPartnerPage2, &TPictureBox::clicked, this, &TSendStepActions::imgPartnerPage2Click);
  connect(u.imgVantPage, &TPictureBox::clicked, this, &TSendStepActions::imgVantPageClick);

  // Right clicks ask "What's This?".
  auto rightHelp = [this](TPictureBox *picture, int topic) {
    picture->setProperty("tag", topic);
    connect(picture, &TPictureBox::mouseUp, this,
            [this, picture](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint &pos) {
              if (b == Qt::RightButton) m_window.ShowWhatsThis(picture, pos.x(), pos.y());
            });
  };
  rightHelp(u.imgWebBack, kWebHelp);
  rightHelp(u.imgUpload, kPageHelp);
  u.lstFiles->setProperty("tag", kFilesHelp);
  // An item view receives its mouse events on the viewport, so a filter on the list itself would
  // miss clicks over the rows.
  u.lstFiles->viewport()->installEventFilter(this);
  // Shown only: nothing to pick, but readable, with the reasons in colour.
  u.lstFiles->setEnabled(true);
  u.lstFiles->setSelectionMode(QAbstractItemView::NoSelection);
  u.lstFiles->setFocusPolicy(Qt::NoFocus);
}

// Turns the release of the right button over the file list into a help request and swallows it;
// other events go on to QObject.
bool TSendStepActions::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_send.controls().lstFiles->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() == Qt::RightButton) {
      // The event's position counts from the viewport, which sits inside the list's frame. With a
      // frame of 1 pixel, (10, 5) becomes (11, 6) in the list.
      const QPoint at = m_send.controls().lstFiles->viewport()->mapTo(m_send.controls().lstFiles, mouse->position().toPoint());
      m_window.ShowWhatsThis(m_send.controls().lstFiles, at.x(), at.y());
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// ---- the server choice ----

void TSendStepActions::LoadServerList() { m_servers.LoadServerList(); }

// Refills the box and selects the server used last, ignoring case. Without a match row 0 is taken;
// without named entries the box stays empty, which imgUploadClick later reports.
void TSendStepActions::ShowServers() {
  QComboBox *choice = m_send.controls().cmbServers;
  // Stays true until the method returns, early return included, so cmbServersChange ignores the
  // refill.
  const QScopedValueRollback choosing(m_window.serverChoosing, true);
  choice->clear();
  for (int i : m_servers.NamedRows()) choice->addItem(m_servers.ServerList[i].Name);
  if (choice->count() == 0) return;
  const QString last = ReadLastServer();
  int row = -1;
  if (!last.isEmpty())
    for (int i = 0; i < choice->count() && row < 0; ++i)
      if (choice->itemText(i).compare(last, Qt::CaseInsensitive) == 0) row = i;
  choice->setCurrentIndex(row < 0 ? 0 : row);
}

void TSendStepActions::cmbServersChange(int row) {
  if (m_window.serverChoosing || row < 0) return;
  QCoreApplication::processEvents();
  // The server is remembered by name because its row can shift when entries come or go;
  // ShowServers looks the name up again.
  WriteLastServer(m_send.controls().cmbServers->itemText(row));
  QCoreApplication::processEvents();
  // The files the entry leaves out may differ.
  UpdateFileList();
}

// Rows of the box are not indices into ServerList, as only the named entries are listed. Callers
// must test for a negative result before they index with it.
int TSendStepActions::chosenEntry() const { return m_servers.EntryOfRow(m_send.controls().cmbServers->currentIndex()); }

void TSendStepActions::spdEditWWWClick() {
  // The wizard saves the whole list: it starts from the stored one, so an
  // entry another program added meanwhile (vxexpress-cli set-server,
  // scripts/demo-server) is kept.
  m_servers.LoadServerList();
  TfrmServerWizard wizard(m_servers, &m_window);
  wizard.ShowModal();
  // The box comes first, because UpdateFileList plans for whichever row it has selected.
  ShowServers();
  UpdateFileList();
}

// ---- the files ----

void TSendStepActions::GatherResources() { vx::GatherResources(m_window.page, m_resources); }

// Rebuilds the rows from a new plan over the resources gathered last. With no entry chosen a plan
// is still made, with flat false, so the files are listed before any server is set up.
void TSendStepActions::UpdateFileList() {
  QListWidget *list = m_send.controls().lstFiles;
  list->clear();
  const int entry = chosenEntry();
  const bool flat = entry >= 0 && m_servers.ServerList[entry].FlatDir;
  const bool all = m_send.controls().chkSendAll->isChecked();
  const QString page = PageHTMLFileName(m_window.page);
  // Against the entry's journal: what the server has already.
  const TUploadPlan plan = entry >= 0 ? PlanUploadWithChanges(page, m_resources, HTMLFolder(), m_servers.ServerList[entry])
                                      : PlanUpload(page, m_resources, HTMLFolder(), flat);
  // A refusal outranks the change state: the early return keeps its red colour and reason from
  // being overwritten by the switch.
  auto mark = [all](QListWidgetItem *row, const TUploadItem &item) {
    if (!item.Refused.isEmpty()) {
      // What will not be sent says so, and why.
      row->setText(UploadListLine(item));
      row->setForeground(QColor(0xB0, 0x00, 0x00));
      row->setToolTip(row->text());
      return;
    }
    switch (item.Change) {
      case TChange::New: row->setToolTip(LoadStr(293)); break;
      case TChange::Changed: row->setToolTip(LoadStr(294)); break;
      case TChange::Unchanged:
        // With every file going, an unchanged one is sent too, so its row keeps the normal look
        // and gets no tooltip.
        if (all) break;
        // Listed, but quieter: it stays as it is on the server.
        row->setForeground(QColor(0x6E, 0x6E, 0x6E));
        row->setToolTip(LoadStr(295));
        break;
      case TChange::Unknown: break;
    }
  };
  for (const TUploadItem &item : plan.Resources) mark(new QListWidgetItem(QString::fromUtf8(item.Reference), list), item);
  if (!m_window.page.DocumentName.isEmpty()) {
    auto *row = new QListWidgetItem(StripExtension(QFileInfo(m_window.page.DocumentName).fileName()) + QStringLiteral(".html"), list);
    // A copy, so that clearing the refusal affects this row only and not the plan.
    TUploadItem shown = plan.Page;
    shown.Refused.clear();  // a page not written yet is written before it goes
    mark(row, shown);
  }
}

// ---- the upload ----

void TSendStepActions::imgUploadClick() {
  // Both tests come before the animation, so the page never flies off without a server to go to or
  // a document name. If both are lacking, only the server is mentioned.
  if (m_send.controls().cmbServers->count() == 0) {
    MessageDlg(LoadStr(35), MsgType::Warning, mbOK);
    return;
  }
  if (m_window.page.DocumentName.isEmpty()) {
    MessageDlg(LoadStr(34), MsgType::Warning, mbOK);
    return;
  }
  UploadFrame = 0;
  m_send.timUpload.start();
}

// The whole web is repainted first, or the previous frame would stay visible beside the new one. A
// null name leaves the bare web, which is how a flight and a turn end.
void TSendStepActions::drawFrame(const char *name, int x, int y) {
  TPictureBox &web = *m_send.controls().imgWebBack;
  drawOn(web, QStringLiteral("Web_Back"), 0, 0);
  if (name) drawOn(web, QLatin1String(name), x, y);
}

// One tick of the flight. UploadFrame 0 to 8 each draw a frame and 9 starts the upload, so about
// 500 ms (ten ticks of 50 ms) pass between click and dialog. Every path must reach
// LockWindow(nullptr), the early return too.
void TSendStepActions::timUploadTimer() {
  m_window.LockWindow(m_send.controls().imgWebBack);
  if (UploadFrame < 9) {
    const Frame &f = kUploadFrames[UploadFrame];
    if (UploadFrame == 0) {
      // Hidden from the first frame on, so it cannot be clicked again during the flight. The
      // branch for an unsuccessful upload brings it back.
      m_send.controls().imgUpload->hide();
      PlaySoundResource(QStringLiteral("wavUpload"));
    }
    drawFrame(f.name, f.x, f.y);
    ++UploadFrame;
    m_send.controls().imgWebBack->update();
    m_window.LockWindow(nullptr);
    return;
  }
  // The upload proper; the window draws again before the dialog opens.
  drawFrame(nullptr, 0, 0);
  m_send.controls().imgWebBack->update();
  UploadFrame = 0;
  // Stopped before UploadFiles because a modal dialog runs its own event loop: a live timer would
  // tick on in there and, with UploadFrame at 0 again, begin a second flight.
  m_send.timUpload.stop();
  m_window.LockWindow(nullptr);
  if (UploadFiles()) {
    m_window.ShowRedPill(stepSent, [this] {
      if (TfrmJoy::Wanted()) {
        TfrmJoy joy(&m_window);
        joy.ShowModal();
      }
      // Must be set before DisplayMagnifier runs, which sends the last position back to 0 as long
      // as this is false.
      PageUploaded = true;
      m_window.WebPosition = MaxWebPosition;
      DisplayMagnifier();
      ShowPublishResult();
      // Everything sent is on the server now.
      UpdateFileList();
    });
  } else {
    m_send.controls().imgUpload->show();
    m_send.controls().imgUpload->raise();
  }
}

// Runs the dialog on a copy of the chosen entry and returns whether it succeeded; no chosen entry
// counts as failure. What comes back is matched to ServerList by name, so it does not depend on
// the entry keeping its index.
bool TSendStepActions::UploadFiles() {
  const int entry = chosenEntry();
  if (entry < 0) return false;
  TfrmUpload dialog(&m_window);
  dialog.ServerEntry = m_servers.ServerList[entry];
  dialog.PageFile = PageHTMLFileName(m_window.page);
  dialog.Resources = m_resources;
  dialog.HtmlFolder = HTMLFolder();
  dialog.run().SendAll = m_send.controls().chkSendAll->isChecked();
  const QString name = dialog.ServerEntry.Name;
  dialog.OnRememberPassword = [this, name](const QString &password) {
    // The list may have changed meanwhile only through this dialog. The
    // keyring answers while the upload goes on.
    for (tWWWServerType &e : m_servers.ServerList)
      if (e.Name == name) {
        e.Password = password;
        e.UnopenedPassword.clear();
      }
    // The answer can come while the dialog is still open, so both messages go through tellWhenIdle
    // and not straight to the screen.
    SaveServerListKeepingPasswords(m_servers, this, [this](const TListSaved &saved) {
      tellWhenIdle(saved.Problem);
      tellWhenIdle(saved.Notice);
    });
  };
  {
    // The inner braces end this guard with the dialog. m_uploading must be back to its old value
    // before tellWhenIdle is called below, or the messages would stay queued.
    QScopedValueRollback uploading(m_uploading, true);
    dialog.ShowModal();
  }
  // What the upload learnt about the entry (the connection mode that
  // worked, TLS once it has worked, the certificate the user trusts) stays
  // with it for the next upload and the next save of the list.
  if (dialog.run().ServerEntry.Name == name) {
    const tWWWServerType &learnt = dialog.run().ServerEntry;
    for (tWWWServerType &e : m_servers.ServerList)
      if (e.Name == name) {
        e.Connection = learnt.Connection;
        e.TLS = learnt.TLS;
        e.TrustedCertificate = learnt.TrustedCertificate;
        // A password the upload moved into the keyring is held there now.
        if (!learnt.KeyringItem.isEmpty() && e.Password == learnt.Password) {
          // The list's own copy is cleared only if it equals the password the upload used; a
          // different one has not been stored under this item and would be lost.
          e.KeyringItem = learnt.KeyringItem;
          e.Password.clear();
        }
      }
  }
  // Called even when the notice is empty, because this call also shows what was queued during the
  // upload.
  tellWhenIdle(dialog.Notice());
  // An unsuccessful upload leaves the result of the previous one in place.
  if (dialog.Succeeded)
    SetPublishResult(dialog.run().LiveCheck(), dialog.run().StaleFiles(), dialog.run().ServerEntry,
                     dialog.run().SummaryText());
  return dialog.Succeeded;
}

// Queues the text and, unless an upload is running, shows the queue in order. Each message is
// taken off before it is shown, so a call arriving meanwhile cannot show it twice.
void TSendStepActions::tellWhenIdle(const QString &text) {
  if (!text.isEmpty()) m_toTell.append(text);
  while (!m_uploading && !m_toTell.isEmpty()) ShowMessage(m_toTell.takeFirst());
}

void TSendStepActions::SetPublishResult(const TLiveCheckResult &check, const QStringList &stale,
                                        const tWWWServerType &entry, const QString &summary) {
  // Only stores the result; ShowPublishResult makes it visible. The entry is kept with the stale
  // names so that their dialog gets the server they were found on, even after another is chosen.
  m_summary = summary;
  m_liveCheck = check;
  m_stale = stale;
  m_lastEntry = entry;
}

// Joins whichever of summary, live check and stale files there are, one to a line, and falls back
// to the plain description when there are none. The label reads this as rich text, so texts from
// outside are escaped first.
void TSendStepActions::ShowPublishResult() {
  QStringList parts;
  if (!m_summary.isEmpty()) parts << m_summary.toHtmlEscaped();
  if (m_liveCheck.Result != TLiveCheckResult::Outcome::NotChecked) {
    // The address opens the page; everything else is text.
    const QString address = m_liveCheck.Address.toHtmlEscaped();
    // Text and address are escaped in the same way before the search. In an address ending in
    // a=1&b=2 the ampersand changes in both, so the address is still found.
    QString text = m_liveCheck.Text.toHtmlEscaped();
    text.replace(address, QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    // Both values go in through one arg call, which does not look for placeholders inside them; a
    // text containing %1 stays as it is.
    parts << QStringLiteral("<span style=\"color:%1\">%2</span>")
                 .arg(QLatin1String(m_liveCheck.Live() ? "#1b6e2c" : "#b00000"), text);
  }
  if (!m_stale.isEmpty()) {
    // One file has its own wording; from two on, the count is put into entry 297.
    const QString files = m_stale.size() == 1 ? LoadStr(296) : LoadStr(297).arg(m_stale.size());
    // The target #stale is a marker that lblUpDescLinkActivated compares with, so the two must
    // change together.
    parts << files.toHtmlEscaped() + QStringLiteral(" <a href=\"#stale\">") + LoadStr(298).toHtmlEscaped() +
                 QStringLiteral("</a>.");
  }
  if (parts.isEmpty())
    m_send.showDescription();
  else
    m_send.showResult(parts.join(QStringLiteral("<br>")));
}

// Follows only the two links ShowPublishResult writes; any other is ignored.
void TSendStepActions::lblUpDescLinkActivated(const QString &link) {
  if (link == QLatin1String("#stale"))
    ShowStaleFiles();
  else if (!m_liveCheck.Address.isEmpty() && link == m_liveCheck.Address.toHtmlEscaped())
    OpenInBrowser(m_liveCheck.Address);
}

// Takes over what the dialog left, then redraws. If two of three files are gone the line changes
// to its singular wording, and with none left it disappears.
void TSendStepActions::ShowStaleFiles() {
  if (m_stale.isEmpty()) return;
  TfrmStaleFiles dialog(&m_window);
  dialog.ServerEntry = m_lastEntry;
  dialog.StaleFiles = m_stale;
  dialog.ShowModal();
  m_stale = dialog.Remaining();
  m_lastEntry = dialog.ServerEntry;
  ShowPublishResult();
}

// The two pictures alternate, so a full blink takes two ticks, 1000 ms at the interval set.
void TSendStepActions::timFlashPageTimer() {
  m_flashOn = !m_flashOn;
  drawOn(*m_send.controls().imgUpload, m_flashOn ? QStringLiteral("Web_PageFlash") : QStringLiteral("Web_Page"), 0, 0);
}

// ---- turning the web ----

void TSendStepActions::startWebTurn(bool left) {
  // A click during a turn changes its direction but keeps the frame counter. After two frames to
  // the right, a click on the left arrow goes on with kTurnFrames[1] and the turn ends one
  // position to the left.
  RotateLeft = left;
  if (!m_send.timWebAn.isActive()) m_send.timWebAn.start();
  PlaySoundResource(QStringLiteral("wavWebTurn"));
}

void TSendStepActions::imgUploadLeftClick() { startWebTurn(true); }
void TSendStepActions::imgUploadRightClick() { startWebTurn(false); }

// A turn takes five ticks, 1250 ms in all: four frames, then one that restores the web, moves the
// position and shows the new page.
void TSendStepActions::timWebAnTimer() {
  m_window.LockWindow(m_send.controls().imgWebBack);
  if (RotateLeft)
    MoveWebLeft();
  else
    MoveWebRight();
  m_send.controls().imgWebBack->update();
  m_window.LockWindow(nullptr);
}

void TSendStepActions::MoveWebRight() {
  // The pages lie over the web and would cover the turning frames; DisplayMagnifier shows one
  // again at the end.
  if (RotateFrame == 0)
    for (TPictureBox *p : m_send.magnifierPictures()) p->hide();
  if (RotateFrame < 4) {
    drawOn(*m_send.controls().imgWebBack, QLatin1String(kTurnFrames[RotateFrame]), 72, 0);
    ++RotateFrame;
    return;
  }
  drawFrame(nullptr, 0, 0);
  m_send.timWebAn.stop();
  RotateFrame = 0;
  // This may step past the last page. DisplayMagnifier corrects it at once, so nothing may use it
  // as an index in between.
  ++m_window.WebPosition;
  DisplayMagnifier();
}

void TSendStepActions::MoveWebLeft() {
  if (RotateFrame == 0)
    for (TPictureBox *p : m_send.magnifierPictures()) p->hide();
  if (RotateFrame < 4) {
    // RotateFrame 0, 1, 2, 3 picks pictures 3, 2, 1, 0.
    drawOn(*m_send.controls().imgWebBack, QLatin1String(kTurnFrames[3 - RotateFrame]), 72, 0);
    ++RotateFrame;
    return;
  }
  drawFrame(nullptr, 0, 0);
  m_send.timWebAn.stop();
  RotateFrame = 0;
  --m_window.WebPosition;
  DisplayMagnifier();
}

// ---- the magnifier ----

QString TSendStepActions::PartnerName(int partner) {
  // Partners count from 1 to 3 while the built-in names count from 0, so partner 2 without a
  // setting is Pixel Park. A setting that is present but empty counts as not set.
  const std::optional<QString> set =
      ReadSettingText(QStringLiteral("General"), QStringLiteral("PartnerPage%1Name").arg(partner));
  return set && !set->isEmpty() ? *set : QString::fromLatin1(kPartnerNames[partner - 1]);
}

QString TSendStepActions::PartnerURL(int partner) {
  // No address is made up for a partner: without one set, its picture
  // opens nothing.
  return ReadSettingText(QStringLiteral("General"), QStringLiteral("PartnerPage%1URL").arg(partner)).value_or(QString());
}

void TSendStepActions::DisplayMagnifier() {
  // A reference, so the wrapped value goes back to the window and the next turn starts from it. A
  // left turn from 0 arrives as -1 and becomes the last position, or the one before it while
  // nothing has been uploaded.
  int &pos = m_window.WebPosition;
  if (pos < 0)
    pos = PageUploaded ? MaxWebPosition : MaxWebPosition - 1;
  else if (pos == MaxWebPosition && !PageUploaded)
    pos = 0;
  else if (pos > MaxWebPosition)
    pos = 0;
  const QList<TPictureBox *> pictures = m_send.magnifierPictures();
  for (TPictureBox *p : pictures) p->hide();
  TPictureBox *shown = pictures[pos];
  shown->show();
  shown->raise();
  const QString visit = LoadStr(5077) + QLatin1Char(' ');
  QString caption;
  if (pos < 3)
    caption = visit + PartnerName(pos + 1);
  else if (pos == 3)
    caption = visit + QStringLiteral("Vantrel");
  else
    caption = LoadStr(5078);
  m_send.controls().lblMag->setText(caption);
  // The pointing hand only where a click opens something.
  bool opens = pos >= 3;  // the maker's page, and the user's once uploaded
  if (pos < 2) opens = !PartnerURL(pos + 1).isEmpty();
  // applyCursors gives all five pictures the hand, so it has to be taken off one that opens
  // nothing.
  if (opens)
    shown->setCursor(ScreenCursor(crHandPoint));
  else
    shown->unsetCursor();
}

// Returns an empty string when there is no chosen entry, document name or server address, and the
// click then does nothing.
QString TSendStepActions::YourPageAddress() const {
  const int entry = chosenEntry();
  if (entry < 0 || m_window.page.DocumentName.isEmpty()) return {};
  const QString url = m_servers.ServerList[entry].URL.trimmed();
  if (url.isEmpty()) return {};
  // The extension is taken from the file name itself: a name without one
  // must not lose the address's own last dot.
  const QString page = StripExtension(QFileInfo(m_window.page.DocumentName).fileName()) + QStringLiteral(".html");
  // Blanks are removed from the whole joined address: a document called My Page.doc gives a name
  // ending in MyPage.html.
  return JoinURL(url, page).remove(QLatin1Char(' '));
}

void TSendStepActions::imgYourPageClick() {
  if (!PageUploaded) return;
  const QString address = YourPageAddress();
  if (!address.isEmpty()) OpenInBrowser(address);
}

void TSendStepActions::imgPartnerPage1Click() {
  if (const QString url = PartnerURL(1); !url.isEmpty()) OpenInBrowser(url);
}

void TSendStepActions::imgPartnerPage2Click() {
  if (const QString url = PartnerURL(2); !url.isEmpty()) OpenInBrowser(url);
}

void TSendStepActions::imgVantPageClick() { OpenInBrowser(MakerSiteURL()); }

}  // namespace vx
