/*
 * Leads the user through adding, changing or deleting server entries, page by page, on a copy of
 * the list that goes into m_servers only for saving. The box handlers write straight into
 * current(): the entry picked on the list page, or m_new while none is picked. Code that fills
 * boxes just for display sets m_filling, which keeps those handlers from storing the text. The
 * mode and the page shown decide what Next and Back do; Finish appends a new entry, then asks
 * whether to save.
 */
#include "publish/ui/ServerWizard.h"

#include "app/Helpers.h"
#include "app/Strings.h"
#include "app/ui/DialogLook.h"
#include "desktop/HelpEngine.h"
#include "desktop/MessageBox.h"
#include "ftp/FtpSettings.h"
#include "platform/Resources.h"
#include "publish/ServerAddress.h"
#include "publish/ServerPasswords.h"
#include "publish/UploadTransport.h"
#include "ui_serverwizard.h"
#include "desktop/ArtPicture.h"

#include <QMouseEvent>
#include <QPixmap>
#include <QScopedValueRollback>

namespace vx {

namespace {

constexpr int kHelpTopic = 79;
constexpr int kProviderHelp = 105;
const QString kPublicHtml = QStringLiteral("public_html");

QString replaceNoCase(const QString &text, const char *placeholder, const QString &value) {
  return ReplaceAllNoCase(text, QString::fromLatin1(placeholder), value);
}

// The host of an address for a web address, and that without "ftp.".
QString hostOf(const QString &address) { return ServerAddressHost(address); }
// "FTP.example.org" gives "example.org", as four characters go whatever their case;
// "files.example.org" stays whole.
QString domainOf(const QString &address) {
  const QString host = hostOf(address);
  return host.startsWith(QLatin1String("ftp."), Qt::CaseInsensitive) ? host.mid(4) : host;
}

// The rows of the protocol choice.
enum ProtocolRow { kFtpRow, kFtpsRow, kSftpRow };

int protocolRowOf(const tWWWServerType &e) {
  if (IsSftpEntry(e)) return kSftpRow;
  const TlsMode mode = EntrySecurity(e);
  return mode == TlsMode::Require || mode == TlsMode::Implicit ? kFtpsRow : kFtpRow;
}

// The ports a protocol takes without being told: an address that names one
// of them names no port of its own.
bool defaultPortOf(int row, quint16 port) {
  if (row == kSftpRow) return port == kDefaultSftpPort;
  // The plain FTP port counts for the FTPS row too, because a session there can start unencrypted
  // and then switch to TLS.
  return port == kDefaultFtpPort || (row == kFtpsRow && port == kImplicitTlsPort);
}

// FTPS shares the FTP port here, so the implicit TLS port is written out in an address when it is
// chosen.
quint16 plainPortOf(int row) { return row == kSftpRow ? kDefaultSftpPort : kDefaultFtpPort; }

// An address as typed again: no "ftp://", "ftps://" or "sftp://" in front
// (the protocol choice says it now), and the port only when it is not the
// protocol's own.
QString addressText(const TServerAddress &a, std::optional<quint16> port) {
  // An IPv6 host has colons of its own, and brackets keep them apart from the port: "::1" with
  // port 2121 becomes "[::1]:2121".
  QString host = a.Host.contains(QLatin1Char(':')) ? QLatin1Char('[') + a.Host + QLatin1Char(']') : a.Host;
  return port ? host + QLatin1Char(':') + QString::number(*port) : host;
}

// A box the user cannot change looks like the window behind it.
void setReadOnlyLook(QLineEdit *box, bool readOnly) {
  box->setReadOnly(readOnly);
  QPalette pal = box->palette();
  pal.setColor(QPalette::Base, readOnly ? QColor(0xE4, 0xE4, 0xE4) : QColor(Qt::white));
  box->setPalette(pal);
}

}  // namespace

TfrmServerWizard::TfrmServerWizard(TServerList &servers, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::TfrmServerWizard>()),
      m_servers(servers) {
  Ui::TfrmServerWizard &u = *m_ui;
  u.setupUi(this);
  SetDialogLook(this);
  setFixedSize(417, 287);
  setWindowTitle(LoadStr(699));

  // Texts and pictures (FormCreate).
  u.butHelp->setText(LoadStr(8));
  u.BackButt->setText(LoadStr(1));
  u.NextButt->setText(LoadStr(0));
  u.FinishButt->setText(LoadStr(3));
  u.CancelButt->setText(LoadStr(7));
  u.lblWelcome1->setText(LoadStr(600));
  u.lblWelcome2->setText(LoadStr(601));
  u.lblWelcome3->setText(LoadStr(602));
  u.RadioButton1->setText(LoadStr(603));
  u.RadioButton2->setText(LoadStr(604));
  u.RadioButton3->setText(LoadStr(605));
  u.lblISPDesc1->setText(LoadStr(627));
  u.lblISPDesc2->setText(LoadStr(628));
  u.lblISP->setText(LoadStr(610));
  u.lblServer->setText(LoadStr(606));
  u.lblKeyNote->setText(LoadStr(653));
  u.lblName->setText(LoadStr(607));
  u.butAdvanced->setText(LoadStr(2));
  u.grpAdvanced->setTitle(LoadStr(611));
  u.lblProtocol->setText(LoadStr(645));
  // Row n is ProtocolRow n.
  for (int text : {646, 647, 648}) u.cmbProtocol->addItem(LoadStr(text));
  u.cmbProtocol->setToolTip(LoadStr(649));
  u.spnPort->setPrefix(LoadStr(650));
  u.spnPort->setToolTip(LoadStr(651));
  u.lblSecurity->setText(LoadStr(640));
  // Row n stands for the entry's TLS value n: auto (empty), "require", "off".
  for (int text : {641, 642, 643}) u.cmbSecurity->addItem(LoadStr(text));
  u.cmbSecurity->setToolTip(LoadStr(644));
  u.lblModDesc->setText(LoadStr(614));
  u.lblDelDesc->setText(LoadStr(615));
  u.lblDelete->setText(LoadStr(616));
  u.lblModify->setText(LoadStr(617));
  u.butDelete->setText(LoadStr(9));
  for (QLabel *img : {u.imgSide1, u.imgSide2, u.imgSide3, u.imgSide4, u.imgSide5})
    ShowArt(img, QStringLiteral("Wizard_Server"));
  const QIcon up = ArtIcon(QStringLiteral("Arrow_Up"));
  const QIcon down = ArtIcon(QStringLiteral("Arrow_Down"));
  u.spbUp->setIcon(up.isNull() ? style()->standardIcon(QStyle::SP_ArrowUp) : up);
  u.spbDown->setIcon(down.isNull() ? style()->standardIcon(QStyle::SP_ArrowDown) : down);

  {
    QScopedValueRollback filling(m_filling, true);
    // All edits go to this copy. HasUnsavedWork() compares it with the list in m_servers, so that
    // one must stay as it was until the user decides to save.
    m_working = m_servers.ServerList;
    m_new = tWWWServerType{};
    m_current = -1;
    m_mode = wmAdd;
    showPage(u.tab1);
    LoadWWWList();
    FillISPChoice();
    u.cmbServerType->setCurrentIndex(0);
    m_advancedShown = false;
    m_changed = false;
  }
  u.FinishButt->hide();
  u.lblModify->hide();
  u.lblDelete->hide();
  u.lblModDesc->hide();
  u.lblDelDesc->hide();
  u.butDelete->hide();

  // Connected only after the first fill, so setting up the boxes runs none of these handlers.
  connect(u.NextButt, &QPushButton::clicked, this, &TfrmServerWizard::NextButtClick);
  connect(u.BackButt, &QPushButton::clicked, this, &TfrmServerWizard::BackButtClick);
  connect(u.FinishButt, &QPushButton::clicked, this, &TfrmServerWizard::FinishButtClick);
  connect(u.CancelButt, &QPushButton::clicked, this, &TfrmServerWizard::CancelButtClick);
  connect(u.butHelp, &QPushButton::clicked, this, &TfrmServerWizard::butHelpClick);
  connect(u.butAdvanced, &QPushButton::clicked, this, &TfrmServerWizard::butAdvancedClick);
  connect(u.butDelete, &QPushButton::clicked, this, &TfrmServerWizard::butDeleteClick);
  connect(u.spbUp, &QToolButton::clicked, this, &TfrmServerWizard::spbUpClick);
  connect(u.spbDown, &QToolButton::clicked, this, &TfrmServerWizard::spbDownClick);
  // activated comes only when the user picks a row; the setCurrentIndex() calls elsewhere do not
  // lead here.
  connect(u.cmbServerType, &QComboBox::activated, this, &TfrmServerWizard::cmbServerTypeChange);
  connect(u.lstServers, &QListWidget::itemClicked, this, &TfrmServerWizard::lstServersClick);
  connect(u.lstServers, &QListWidget::itemDoubleClicked, this, &TfrmServerWizard::lstServersDblClick);
  // toggled comes from the button going off as well as from the one going on, and only the latter
  // may set the mode.
  connect(u.RadioButton1, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonClick(wmAdd); });
  connect(u.RadioButton2, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonClick(wmModify); });
  connect(u.RadioButton3, &QRadioButton::toggled, this, [this](bool on) { if (on) RadioButtonClick(wmDelete); });

  // Every change of a box goes into the entry being edited; what the user
  // typed is not thrown away by a Cancel without asking.
  auto onText = [this](QLineEdit *box, auto store) {
    // textChanged also comes for text set by code. Without m_filling such text is stored as if
    // typed, which is how leaveProviderPage() gets a preset's name and address into the entry.
    // textEdited comes from the user's editing alone, so m_typed tells the two apart.
    connect(box, &QLineEdit::textChanged, this, [this, store](const QString &text) {
      if (m_filling) return;
      store(current(), text);
      m_changed = true;
    });
    connect(box, &QLineEdit::textEdited, this, [this] { m_typed = true; });
  };
  onText(u.txtName, [](tWWWServerType &e, const QString &t) { e.Name = t; });
  onText(u.txtAddress, [](tWWWServerType &e, const QString &t) { e.Address = t; });
  onText(u.txtLogin, [](tWWWServerType &e, const QString &t) { e.UserName = t; });
  onText(u.txtPassword, [](tWWWServerType &e, const QString &t) { e.Password = t; });
  // With the geocities preset these two boxes hold what fills %neighbourhood% and %geonumber% in
  // its web address, so the text goes to ExtendedA and ExtendedB and leaves the entry's Directory
  // and URL alone.
  onText(u.txtDirectory, [this](tWWWServerType &e, const QString &t) { (geoCitiesChosen() ? e.ExtendedA : e.Directory) = t; });
  onText(u.txtURL, [this](tWWWServerType &e, const QString &t) { (geoCitiesChosen() ? e.ExtendedB : e.URL) = t; });
  connect(u.chkDir, &QCheckBox::toggled, this, [this](bool on) {
    if (m_filling) return;
    current().FlatDir = on;
    m_changed = true;
  });
  for (QComboBox *choice : {u.cmbServerType, u.cmbProtocol, u.cmbSecurity})
    connect(choice, &QComboBox::activated, this, [this] { m_typed = true; });
  // clicked comes from the user alone, while toggled above also follows setChecked().
  connect(u.chkDir, &QCheckBox::clicked, this, [this] { m_typed = true; });
  connect(u.cmbSecurity, &QComboBox::activated, this, [this](int row) {
    static const char *const values[] = {"", "require", "off"};
    if (m_filling || row < 0 || row > 2) return;
    QString &tls = current().TLS;
    // Implicit TLS is a way of requiring it: choosing "Require TLS" again keeps it.
    if (row == 1 && tls.compare(QLatin1String("implicit"), Qt::CaseInsensitive) == 0) return;
    // Modes are compared, not spellings, and a value that names no mode counts as Auto. Choosing
    // the row that already applies thus leaves the stored text alone and does not set m_changed.
    if (TlsModeFromName(tls).value_or(TlsMode::Auto) == TlsModeFromName(QLatin1String(values[row])).value_or(TlsMode::Auto))
      return;
    tls = QLatin1String(values[row]);
    m_changed = true;
    // The protocol row depends on the TLS value: "require" moves an FTP entry to the FTPS row, and
    // "off" moves it back.
    showProtocol();
  });
  connect(u.cmbProtocol, &QComboBox::activated, this, &TfrmServerWizard::cmbProtocolChange);
  connect(u.spnPort, &QSpinBox::valueChanged, this, &TfrmServerWizard::spnPortChange);
  // The port box follows the address, whoever changes it.
  connect(u.txtAddress, &QLineEdit::textChanged, this, [this] { updatePortBox(); });

  for (QWidget *w : std::initializer_list<QWidget *>{u.tabISP, u.lblISPDesc1, u.lblISPDesc2, u.lblISP})
    w->installEventFilter(this);
}

TfrmServerWizard::~TfrmServerWizard() = default;

// ---- state ----

tWWWServerType &TfrmServerWizard::current() {
  // An index outside the list falls back to m_new, so the boxes have an entry to write to at any
  // time. The reference may point into m_working: take it again after the list has gained or lost
  // an entry.
  return m_current >= 0 && m_current < m_working.size() ? m_working[m_current] : m_new;
}

const tWWWServerType &TfrmServerWizard::CurrentServer() const {
  return m_current >= 0 && m_current < m_working.size() ? m_working[m_current] : m_new;
}

bool TfrmServerWizard::geoCitiesChosen() const {
  return m_ui->cmbServerType->currentText().toLower() == QLatin1String("geocities");
}

// Row 0 is the choice without a preset; -1, when nothing is chosen, counts as none too.
bool TfrmServerWizard::presetChosen() const { return m_ui->cmbServerType->currentIndex() > 0; }

const ISPDetails *TfrmServerWizard::chosenRowPreset() const {
  const int row = m_ui->cmbServerType->currentIndex();
  // Presets start at row 1, so row 3 stands for ISPList[2]. Row 0 and a row past the end of the
  // list give nullptr, which callers have to check.
  return row >= 1 && row - 1 < m_servers.ISPList.size() ? &m_servers.ISPList[row - 1] : nullptr;
}

void TfrmServerWizard::setBox(QLineEdit *box, const QString &text) {
  // The same text is no change, and runs no handler.
  if (box->text() != text) box->setText(text);
}

void TfrmServerWizard::showPage(QWidget *page) {
  m_ui->pgcWizard->setCurrentWidget(page);
  // Back is only turned off here; NextButtClick() turns it on again when the user leaves the first
  // page.
  if (page == m_ui->tab1) m_ui->BackButt->setEnabled(false);
}

void TfrmServerWizard::ShowFinish() {
  m_ui->NextButt->hide();
  m_ui->FinishButt->show();
}

void TfrmServerWizard::ClearFields() {
  // Under m_filling the boxes are emptied without a trace in any entry, unlike in ClearServer(),
  // whose changes are stored in current().
  QScopedValueRollback filling(m_filling, true);
  Ui::TfrmServerWizard &u = *m_ui;
  for (QLineEdit *box : {u.txtName, u.txtAddress, u.txtLogin, u.txtPassword, u.txtURL}) setBox(box, QString());
  u.txtPassword->setPlaceholderText(QString());
  setBox(u.txtDirectory, kPublicHtml);
}

void TfrmServerWizard::ClearServer() {
  Ui::TfrmServerWizard &u = *m_ui;
  // These changes are stored in current(), so the caller first makes that a fresh m_new; otherwise
  // a saved entry would lose its name, address and login.
  for (QLineEdit *box : {u.txtName, u.txtAddress, u.txtLogin, u.txtPassword}) setBox(box, QString());
  u.txtPassword->setPlaceholderText(QString());
  // Comes before the directory and the web address are set: while geocities is still chosen, their
  // handlers would store the text in ExtendedA and ExtendedB.
  u.cmbServerType->setCurrentIndex(0);
  setBox(u.txtDirectory, kPublicHtml);
  setBox(u.txtURL, QString());
  showProtocol();
}

void TfrmServerWizard::showProtocol() {
  {
    QScopedValueRollback filling(m_filling, true);
    m_ui->cmbProtocol->setCurrentIndex(protocolRowOf(current()));
  }
  updatePortBox();
}

void TfrmServerWizard::updatePortBox() {
  Ui::TfrmServerWizard &u = *m_ui;
  QScopedValueRollback filling(m_filling, true);
  // The address comes from the box because, while m_filling is set, the entry may not have it yet.
  // EntryPort() then gives the port typed, or the protocol's own: "example.org:2121" shows 2121,
  // and "example.org" shows 22 for SFTP. The guard above keeps spnPortChange() from writing the
  // shown number back into the address.
  tWWWServerType shown = current();
  shown.Address = u.txtAddress->text();
  u.spnPort->setValue(EntryPort(shown));
  // A port belongs to a host: typed first, and not a preset's to change.
  u.spnPort->setEnabled(ParseServerAddress(shown.Address).Valid && !u.txtAddress->isReadOnly());
}

void TfrmServerWizard::cmbProtocolChange(int row) {
  if (m_filling || row < kFtpRow || row > kSftpRow) return;
  tWWWServerType &e = current();
  const int was = protocolRowOf(e);
  if (row == was) return;
  e.Protocol = row == kSftpRow ? QLatin1String(kSftpProtocol) : QString();
  const TlsMode mode = TlsModeFromName(e.TLS).value_or(TlsMode::Auto);
  const bool required = mode == TlsMode::Require || mode == TlsMode::Implicit;
  // Implicit TLS already counts as required, so it is kept and not weakened to the general value.
  if (row == kFtpsRow && !required) e.TLS = TlsModeName(TlsMode::Require);
  if (row == kFtpRow && required) e.TLS.clear();  // TLS when the server offers it
  m_changed = true;
  // The old protocol's own port goes with it, and so does the new one's,
  // which needs no saying; a port of the user's stays.
  const TServerAddress a = ParseServerAddress(m_ui->txtAddress->text());
  if (a.Valid && !m_ui->txtAddress->isReadOnly()) {
    // From FTPS to SFTP, "example.org:990" loses its port as the old row's own, while
    // "example.org:2222" keeps it. From FTP to SFTP, "example.org:22" loses it because 22 goes
    // without saying there.
    const bool own = a.PortGiven && !defaultPortOf(was, a.Port) && a.Port != plainPortOf(row);
    setBox(m_ui->txtAddress, addressText(a, own ? std::optional<quint16>(a.Port) : std::nullopt));
  }
  // Needed even when the address text stays the same, since "example.org" means port 21 under FTP
  // but 22 under SFTP.
  updatePortBox();
}

void TfrmServerWizard::spnPortChange(int port) {
  if (m_filling) return;
  m_typed = true;
  const TServerAddress a = ParseServerAddress(m_ui->txtAddress->text());
  if (!a.Valid) return;
  const quint16 p = static_cast<quint16>(port);
  // On the FTP row, 2121 turns "example.org" into "example.org:2121", and going back to 21 takes
  // the port out again. The new text reaches the entry through the address box's own handler.
  setBox(m_ui->txtAddress,
         addressText(a, p == plainPortOf(protocolRowOf(current())) ? std::nullopt : std::optional<quint16>(p)));
}

void TfrmServerWizard::LoadWWWList() {
  m_ui->lstServers->clear();
  // Entries without a name get no row but stay in m_working. A row number is therefore no index
  // into that list, and the methods that start from a row count the named entries to find theirs.
  for (const tWWWServerType &e : m_working)
    if (!e.Name.isEmpty()) m_ui->lstServers->addItem(e.Name);
}

void TfrmServerWizard::FillISPChoice() {
  m_ui->cmbServerType->clear();
  m_ui->cmbServerType->addItem(LoadStr(629));
  for (const ISPDetails &p : m_servers.ISPList) m_ui->cmbServerType->addItem(p.Name);
}

void TfrmServerWizard::ShowMyDetails() {
  QScopedValueRollback filling(m_filling, true);
  Ui::TfrmServerWizard &u = *m_ui;
  const tWWWServerType &e = current();
  setBox(u.txtName, e.Name);
  setBox(u.txtAddress, e.Address);
  setBox(u.txtDirectory, e.Directory);
  setBox(u.txtLogin, e.UserName);
  setBox(u.txtPassword, e.Password);
  // A password the keyring keeps is not read to be shown: what is typed
  // here replaces it, and an empty box keeps it.
  u.txtPassword->setPlaceholderText(PasswordPlaceOf(e) == PasswordPlace::Keyring ? LoadStr(388) : QString());
  // The preset at index n is on row n + 1; a result of -1 would give row 0, the one without a
  // preset.
  u.cmbServerType->setCurrentIndex(m_servers.FindISP(e.ISP) + 1);
  // The address the entry was saved with; it changes only when edited.
  setBox(u.txtURL, e.URL);
  u.chkDir->setChecked(e.FlatDir);
  // Comes after the address is in its box, because the port is worked out from the box.
  showProtocol();
}

bool TfrmServerWizard::CheckFields() {
  Ui::TfrmServerWizard &u = *m_ui;
  // The number of the message to show, 0 when all is well. The first gap found wins, so the user
  // gets one message at a time, in the order of the tests.
  int text = 0;
  if (u.txtName->text().trimmed().isEmpty())
    text = 620;
  else if (!ParseServerAddress(u.txtAddress->text()).Valid)
    text = 621;
  else if (u.txtLogin->isEnabled() && u.txtLogin->text().trimmed().isEmpty())
    text = 622;  // a provider without logins needs none
  if (text == 0) return true;
  MessageDlg(LoadStr(text), MsgType::Warning, mbOK);
  return false;
}

QString TfrmServerWizard::BuildURL() const {
  const Ui::TfrmServerWizard &u = *m_ui;
  if (const ISPDetails *p = presetChosen() ? chosenRowPreset() : nullptr) {
    const QString address = u.txtAddress->text();
    if (p->Name.toLower() == QLatin1String("geocities")) {
      QString url = replaceNoCase(p->URL, "%neighbourhood%", u.txtDirectory->text());
      return replaceNoCase(url, "%geonumber%", u.txtURL->text());
    }
    QString url = replaceNoCase(p->URL, "%login%", u.txtLogin->text());
    url = replaceNoCase(url, "%domain%", domainOf(address));
    return replaceNoCase(url, "%host%", hostOf(address));
  }
  const tWWWServerType &e = CurrentServer();
  // A web address names the host without the FTP port.
  return QStringLiteral("http://") + hostOf(e.Address) + QStringLiteral("/~") + e.UserName + QLatin1Char('/');
}

void TfrmServerWizard::CompleteGeoCities() {
  if (!m_chosenISP || *m_chosenISP >= m_servers.ISPList.size()) return;
  tWWWServerType &e = current();
  // Goes by the entry's name, which leaveProviderPage() set to the preset's when adding; an entry
  // the user has renamed is left as it is.
  if (e.Name.toLower() != QLatin1String("geocities")) return;
  // The directory comes from the preset, because the directory box holds the neighbourhood here.
  // BuildURL() then puts both box texts into the preset's web address.
  e.Directory = m_servers.ISPList[*m_chosenISP].Directory;
  e.ExtendedA = m_ui->txtDirectory->text();
  e.ExtendedB = m_ui->txtURL->text();
  e.URL = BuildURL();
}

int TfrmServerWizard::AskForSave() {
  // mrNone stands for "nothing to save": FinishButtClick() then closes without a question.
  if (!m_changed) return mrNone;
  return MessageDlg(LoadStr(618), MsgType::Confirmation, mbYesNoCancel, 0, LoadStr(619));
}

void TfrmServerWizard::setButtonsEnabled(bool on) {
  Ui::TfrmServerWizard &u = *m_ui;
  for (QWidget *w : std::initializer_list<QWidget *>{u.FinishButt, u.CancelButt, u.NextButt, u.pgcWizard})
    w->setEnabled(on);
  // Back must stay off on the first page, even when everything else is turned on again after a
  // failed save.
  u.BackButt->setEnabled(on && u.pgcWizard->currentWidget() != u.tab1);
}

void TfrmServerWizard::WriteServerInfo() {
  // The save answers through a callback, perhaps after this method has returned. Until then
  // m_saving makes reject() do nothing and the disabled pages take no edits, so the dialog and its
  // list stay as they were when the save began.
  m_saving = true;
  setButtonsEnabled(false);
  const QList<tWWWServerType> before = m_servers.ServerList;
  // The save works on m_servers, so the edited list has to be there first. If the save fails, the
  // old list goes back, while m_working keeps the edits for another try.
  m_servers.ServerList = m_working;
  SaveServerListKeepingPasswords(m_servers, this, [this, before](const TListSaved &saved) {
    m_saving = false;
    setButtonsEnabled(true);
    if (!saved.Saved) {
      m_servers.ServerList = before;
      // A damaged key is what stops a new password being sealed, not the
      // disk: the user is told so.
      const QString key = KeyProblemText();
      MessageDlg(key.isEmpty() ? LoadStr(222) : key, MsgType::Error, mbOK);
      return;
    }
    // Takes over whatever the save left in the entries, so that the two lists agree again.
    m_working = m_servers.ServerList;
    m_changed = false;
    if (!saved.Problem.isEmpty()) MessageDlg(saved.Problem, MsgType::Warning, mbOK);
    if (!saved.Notice.isEmpty()) ShowMessage(saved.Notice);
    // accept() does not pass through reject(), so m_typed, still set from the user's edits, raises
    // no question here.
    accept();
  });
}

void TfrmServerWizard::RemoveWWWServer(int row) {
  int seen = -1;
  for (int i = 0; i < m_working.size(); ++i) {
    // The order of the two tests matters: an entry without a name is skipped before seen is
    // raised, so seen counts only entries that have a row.
    if (m_working[i].Name.isEmpty() || ++seen != row) continue;
    m_working.removeAt(i);
    break;
  }
  // takeItem() takes the item out of the widget and hands over its ownership, so it has to be
  // deleted here.
  delete m_ui->lstServers->takeItem(row);
}

// ---- pages ----

void TfrmServerWizard::leaveProviderPage() {
  Ui::TfrmServerWizard &u = *m_ui;
  // Undoes what a preset chosen earlier did to the boxes, as the user can go back and choose
  // another provider.
  setReadOnlyLook(u.txtAddress, false);
  for (QWidget *w : std::initializer_list<QWidget *>{u.txtLogin, u.txtPassword, u.lblLogin, u.lblPassword})
    w->setEnabled(true);
  const bool geo = u.cmbServerType->currentText() == QLatin1String("GeoCities");
  // An SFTP host is rarely an "ftp." one, and its password may stay empty
  // when the user's SSH keys let the user in.
  const bool sftp = protocolRowOf(current()) == kSftpRow;
  u.lblServer->setText(LoadStr(sftp ? 652 : 606));
  u.lblLogin->setText(LoadStr(geo ? 623 : 609));
  u.lblPassword->setText(LoadStr(geo ? 624 : 608));
  u.lblKeyNote->setVisible(sftp);
  u.lblDir->setText(LoadStr(geo ? 625 : 612));
  u.lblURL->setText(LoadStr(geo ? 626 : 613));
  tWWWServerType &e = current();
  if (const ISPDetails *p = presetChosen() ? chosenRowPreset() : nullptr) {
    m_chosenISP = u.cmbServerType->currentIndex() - 1;
    e.ISP = p->Name;
    // Set without m_filling, so a changed text is stored in the entry too. When an existing entry
    // is modified it keeps its own name, and the preset's is only for a new one.
    setBox(u.txtName, m_mode == wmAdd ? p->Name : e.Name);
    // A preset without a host is for the user's own server, typed here.
    if (!p->Address.isEmpty()) {
      setBox(u.txtAddress, p->Address);
      setReadOnlyLook(u.txtAddress, true);
    }
    if (!p->Login)
      for (QWidget *w : std::initializer_list<QWidget *>{u.txtLogin, u.txtPassword, u.lblLogin, u.lblPassword})
        w->setEnabled(false);
  } else {
    // A copy, because each setBox() may run a handler that writes into the very entry e refers to.
    const tWWWServerType copy = e;
    setBox(u.txtName, copy.Name);
    setBox(u.txtAddress, copy.Address);
    setBox(u.txtDirectory, copy.Directory);
    setBox(u.txtURL, copy.URL);
  }
  // The port box is enabled by whether the address is read-only, and changing that sends no
  // signal, so it is brought up to date at the end.
  updatePortBox();
}

void TfrmServerWizard::NextButtClick() {
  Ui::TfrmServerWizard &u = *m_ui;
  QWidget *page = u.pgcWizard->currentWidget();
  // Sets the buttons and labels as most branches need them; each branch then changes only what
  // differs on its page, so these lines have to come first.
  u.BackButt->setEnabled(true);
  u.NextButt->show();
  u.FinishButt->hide();  // Next lies on top where both are shown
  u.butDelete->show();
  u.lblModify->hide();
  u.lblDelete->hide();
  if (page == u.tab1) {
    if (m_mode == wmAdd) {
      // A new entry: the boxes must not write into one picked before.
      m_current = -1;
      m_new = tWWWServerType{};
      m_chosenISP.reset();
      m_advancedShown = false;
      ClearServer();
      showPage(u.tabISP);
    } else if (m_mode == wmModify) {
      u.butDelete->hide();
      u.lblDelDesc->hide();
      u.lblModify->show();
      u.lblModDesc->show();
      showPage(u.tab4);
    } else {
      u.lblModDesc->hide();
      u.lblDelDesc->show();
      u.lblDelete->show();
      showPage(u.tab4);
      ShowFinish();
    }
  } else if (page == u.tabISP) {
    u.butDelete->hide();
    leaveProviderPage();
    showPage(u.tab2);
    u.txtName->setFocus();
    ShowFinish();
  } else if (page == u.tab4 && m_mode == wmModify) {
    u.butDelete->hide();
    {
      // Shows the picked entry's provider. No setBox() is involved, and the entry itself is first
      // changed when the provider page is left.
      QScopedValueRollback filling(m_filling, true);
      u.cmbServerType->setCurrentIndex(m_servers.FindISP(current().ISP) + 1);
    }
    showProtocol();
    showPage(u.tabISP);
  } else if (page == u.tab4) {
    // Delete mode: the list page is the last.
    u.lblDelDesc->show();
    u.lblDelete->show();
    ShowFinish();
  } else {
    u.butDelete->hide();
    ShowFinish();
  }
}

void TfrmServerWizard::BackButtClick() {
  Ui::TfrmServerWizard &u = *m_ui;
  QWidget *page = u.pgcWizard->currentWidget();
  u.NextButt->show();
  u.FinishButt->hide();
  u.butDelete->hide();
  for (QWidget *w : std::initializer_list<QWidget *>{u.lblModDesc, u.lblDelDesc, u.lblModify, u.lblDelete}) w->hide();
  if (page == u.tabISP) {
    // The list page comes before the provider page only when modifying; adding goes there straight
    // from the first page.
    if (m_mode == wmModify) {
      u.lblModDesc->show();
      u.lblModify->show();
      showPage(u.tab4);
    } else {
      showPage(u.tab1);
    }
  } else if (page == u.tab2) {
    showPage(u.tabISP);
  } else if (page == u.tab3) {
    showPage(u.tab2);
    u.txtName->setFocus();
    ShowFinish();
  } else if (page == u.tab4) {
    showPage(u.tab1);
  }
}

void TfrmServerWizard::butAdvancedClick() {
  Ui::TfrmServerWizard &u = *m_ui;
  // The web address filled in below is put together from the server and the login, so these have
  // to pass the check first.
  if (!CheckFields()) return;
  const std::initializer_list<QWidget *> advanced{u.grpAdvanced, u.lblDir, u.lblURL, u.txtDirectory, u.txtURL};
  for (QWidget *w : advanced) w->setEnabled(true);
  const tWWWServerType &e = current();
  if (presetChosen() && m_chosenISP && *m_chosenISP < m_servers.ISPList.size()) {
    const ISPDetails &p = m_servers.ISPList[*m_chosenISP];
    // An ordinary preset settles the folder and the web address: the boxes show them greyed, and
    // their handlers still store them in the entry. For geocities the boxes stay open, since the
    // user has to type both parts.
    if (!geoCitiesChosen()) {
      for (QWidget *w : advanced) w->setEnabled(false);
      setBox(u.txtDirectory, p.Directory);
      setBox(u.txtURL, BuildURL());
    } else {
      const tWWWServerType copy = e;
      setBox(u.txtDirectory, copy.ExtendedA);
      setBox(u.txtURL, copy.ExtendedB);
    }
    // The box means the opposite of CreateDir: a preset that has folders created leaves it
    // unticked. A change of the tick is stored as the entry's FlatDir.
    u.chkDir->setChecked(!p.CreateDir);
  } else {
    // Built only for a new entry whose box is empty, so a web address that was typed or saved is
    // not replaced.
    if (u.txtURL->text().isEmpty() && m_mode == wmAdd) setBox(u.txtURL, BuildURL());
    const tWWWServerType copy = current();
    // A new entry without a directory gets the usual one proposed; an existing entry shows its
    // own, even when that is empty.
    setBox(u.txtDirectory, !copy.Directory.isEmpty() || m_mode != wmAdd ? copy.Directory : kPublicHtml);
    u.chkDir->setChecked(copy.FlatDir);
  }
  // TLS is FTP's: SFTP is secured by SSH, and a greyed "Use TLS if the
  // server offers it" would read as if an SFTP upload could go unencrypted.
  const bool ftp = protocolRowOf(current()) != kSftpRow;
  u.lblSecurity->setVisible(ftp);
  u.cmbSecurity->setVisible(ftp);
  {
    // The box has three rows for four modes, so implicit TLS is shown on the row of required TLS.
    QScopedValueRollback filling(m_filling, true);
    switch (TlsModeFromName(current().TLS).value_or(TlsMode::Auto)) {
      case TlsMode::Require:
      case TlsMode::Implicit: u.cmbSecurity->setCurrentIndex(1); break;
      case TlsMode::Off: u.cmbSecurity->setCurrentIndex(2); break;
      case TlsMode::Auto: u.cmbSecurity->setCurrentIndex(0); break;
    }
  }
  u.butDelete->hide();
  showPage(u.tab3);
  ShowFinish();
  // From now on the user has seen the web address and may have changed it, so FinishButtClick()
  // must not build it anew.
  m_advancedShown = true;
}

void TfrmServerWizard::cmbServerTypeChange() {
  Ui::TfrmServerWizard &u = *m_ui;
  if (presetChosen()) {
    u.grpAdvanced->setEnabled(false);
    return;
  }
  u.grpAdvanced->setEnabled(true);
  // With geocities chosen before, the box held the neighbourhood, so its text is taken from the
  // entry again.
  const QString dir = current().Directory;
  setBox(u.txtDirectory, dir.isEmpty() ? kPublicHtml : dir);
}

void TfrmServerWizard::FinishButtClick() {
  Ui::TfrmServerWizard &u = *m_ui;
  if (m_mode == wmAdd && m_current < 0) {
    // An entry without a description would never be shown or stored:
    // say what is missing instead of dropping what was typed.
    if (!CheckFields()) {
      u.butDelete->hide();
      showPage(u.tab2);
      ShowFinish();
      return;
    }
    // This and CompleteGeoCities() write into m_new, so both have to run before append() copies it
    // into the list.
    if (!m_advancedShown) m_new.URL = BuildURL();
    CompleteGeoCities();
    m_working.append(m_new);
    m_current = static_cast<int>(m_working.size()) - 1;  // a second Finish does not add it again
    m_changed = true;
  }
  switch (AskForSave()) {
    // Yes does not close the wizard here: WriteServerInfo() accepts once the save has succeeded
    // and otherwise leaves it open with the edits.
    case mrYes: WriteServerInfo(); break;
    case mrNo: QDialog::reject(); break;  // the user has just said so
    case mrNone: accept(); break;
    default: break;  // Cancel: stay
  }
}

void TfrmServerWizard::CancelButtClick() { reject(); }

// m_typed covers input that is not in the list yet, such as a new entry before Finish; the
// comparison covers deleted and moved entries, which do not set m_typed. m_changed would not do,
// as text set by code raises it too.
bool TfrmServerWizard::HasUnsavedWork() const { return m_typed || m_working != m_servers.ServerList; }

void TfrmServerWizard::reject() {
  // Cancel, Esc (once no list is open: an open list takes its Esc itself)
  // and the close box all come here. While saving, the save decides.
  if (m_saving) return;
  if (HasUnsavedWork() &&
      MessageDlg(LoadStr(36), MsgType::Confirmation, mbYesNo | mbDefaultNo, 0, LoadStr(699)) != mrYes)
    return;
  QDialog::reject();
}

// ---- the list page ----

void TfrmServerWizard::lstServersClick() {
  const int row = m_ui->lstServers->currentRow();
  if (row < 0) return;
  // With the names "A", "" and "B", row 1 is "B": seen becomes 0 at index 0, index 1 is skipped,
  // and at index 2 it becomes 1, which makes m_current 2.
  int seen = -1;
  for (int i = 0; i < m_working.size(); ++i)
    if (!m_working[i].Name.isEmpty() && ++seen == row) {
      m_current = i;
      ShowMyDetails();
      return;
    }
}

void TfrmServerWizard::lstServersDblClick() {
  lstServersClick();
  // Next is the way on only while editing; deleting has no page after the list.
  if (m_mode == wmModify) NextButtClick();
}

void TfrmServerWizard::moveRow(int by) {
  QListWidget *list = m_ui->lstServers;
  const int row = list->currentRow();
  const int to = row + by;
  if (row < 0 || to < 0 || to >= list->count()) return;
  // Translates rows into indices. With "A", "" and "B", named is {0, 2}: moving "B" up swaps
  // entries 2 and 0, and the unnamed one stays where it is.
  QList<int> named;
  for (int i = 0; i < m_working.size(); ++i)
    if (!m_working[i].Name.isEmpty()) named.append(i);
  const int a = named[row], b = named[to];
  m_working.swapItemsAt(a, b);
  // The entry being edited may be one of the two; m_current follows it, or the boxes would write
  // into the other one.
  if (m_current == a)
    m_current = b;
  else if (m_current == b)
    m_current = a;
  // The item is taken out before the insertion, so the index is right in both directions: moving
  // row 0 down inserts at 1 in a list that is one shorter. Taking it out disturbs the current row,
  // which is therefore set again.
  list->insertItem(to, list->takeItem(row));
  list->setCurrentRow(to);
  m_changed = true;
}

void TfrmServerWizard::spbUpClick() { moveRow(-1); }
void TfrmServerWizard::spbDownClick() { moveRow(+1); }

void TfrmServerWizard::butDeleteClick() {
  const int row = m_ui->lstServers->currentRow();
  // A row can be current without being selected; requiring both means that only an entry the user
  // sees marked is deleted.
  if (row < 0 || !m_ui->lstServers->currentItem()->isSelected()) return;
  RemoveWWWServer(row);
  // After the removal the old index may name another entry, so editing goes back to an empty
  // m_new.
  m_current = -1;
  m_new = tWWWServerType{};
  ClearFields();
  m_changed = true;
}

void TfrmServerWizard::butHelpClick() { HelpEngine::instance().showTopic(kHelpTopic); }

void TfrmServerWizard::RadioButtonClick(Mode mode) { m_mode = mode; }

bool TfrmServerWizard::eventFilter(QObject *watched, QEvent *event) {
  // A right click on the watched widgets of the provider page opens the help popup when the button
  // is released. Returning true ends the event there; everything else takes its normal way.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
    HelpEngine::instance().showPopup(kProviderHelp, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmServerWizard::showEvent(QShowEvent *event) {
  CentreOnScreen(this);
  QDialog::showEvent(event);
}

}  // namespace vx
