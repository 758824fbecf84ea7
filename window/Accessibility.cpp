/*
 * Gives screen readers names, descriptions and roles for the window's own controls, and lets the
 * keyboard reach them. The constructor does what is needed once: it installs the role factory,
 * pairs labels with their boxes and sets the focus rules and role properties. applyStrings() then
 * fills in the texts and queues describeFromHelp(), which runs later because it fills just the
 * descriptions still empty. nameCells() names the blocks on view from the page's present state,
 * and announce() has a sentence read out through a tiny widget of its own.
 */
#include "window/Accessibility.h"

#include "app/Strings.h"
#include "desktop/HelpEngine.h"
#include "desktop/HelpWindow.h"
#include "desktop/HtmlViewer.h"
#include "document/WebPage.h"
#include "window/BuildArea.h"
#include "window/BuildStep.h"
#include "window/ChooseStep.h"
#include "window/FocusRing.h"
#include "window/MainWindow.h"
#include "window/PageCommands.h"
#include "window/PictureBox.h"
#include "window/SendStep.h"
#include "window/SendStepActions.h"
#include "window/ViewStep.h"
#include <QPlainTextEdit>
#include "window/WebBlock.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

namespace vx {

namespace {

// The longest text a cell's name carries; the rest is in the panel.
constexpr qsizetype kSummaryLength = 60;

// The roles of the program's picture controls.
constexpr char kRoleProperty[] = "accessibleRole";

// "<b>Summer</b>   sale" gives "Summer sale". A field of nothing but tags and blanks gives an
// empty string, which the callers take as no words at all.
QString plainWords(const QByteArray &field) {
  // Fields may hold markup typed by hand: a screen reader reads the words.
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  QString text = QString::fromUtf8(field);
  text.remove(tags);
  return text.simplified();
}

// The order of the fields is the order of preference.
QString firstOf(std::initializer_list<QByteArray> fields) {
  for (const QByteArray &f : fields) {
    const QString words = plainWords(f);
    if (!words.isEmpty()) return words;
  }
  return {};
}

// A block of the column: a list item named after its block, selected when
// its block is the current one.
class TCellAccessible final : public QAccessibleWidget {
 public:
  explicit TCellAccessible(QWidget *cell) : QAccessibleWidget(cell, QAccessible::ListItem) {}

  QAccessible::State state() const override {
    // Worked out from the page at each query, so a change of the current block needs no update
    // here.
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    // The cast is unchecked: roleFactory() makes this class for a TWebBlock and nothing else.
    const auto *cell = static_cast<const TWebBlock *>(widget());
    // Null when the cell does not stand in the main window; it then counts as not selected.
    const auto *window = qobject_cast<const TfrmMain *>(cell->window());
    s.selected = window && window->page.Current == cell->BlockIndex;
    return s;
  }
};

// A step of the toolbar: a tab of the window's steps, selected while its
// step is shown, pressed to go there.
class TStepAccessible final : public QAccessibleWidget {
 public:
  explicit TStepAccessible(QWidget *step) : QAccessibleWidget(step, QAccessible::PageTab) {}

  QString text(QAccessible::Text t) const override {
    // Read from the button each time, so the name follows its text without a call to setName().
    if (t == QAccessible::Name) return step()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.selectable = true;
    s.selected = step()->isChecked();
    return s;
  }
  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  void doAction(const QString &action) override {
    if (action == pressAction())
      step()->click();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  QAbstractButton *step() const { return static_cast<QAbstractButton *>(widget()); }
};

// Qt calls this with the name of the object's class, then of its base classes, until an interface
// comes back; null leaves the object to the next factory. The keys are plain strings with the
// namespace, so a renamed class must be renamed here too, or it loses its role with no compile
// error. Qt owns the interface returned.
QAccessibleInterface *roleFactory(const QString &key, QObject *object) {
  auto *widget = qobject_cast<QWidget *>(object);
  if (!widget) return nullptr;
  if (key == QLatin1String("vx::TWebBlock")) return new TCellAccessible(widget);
  if (key == QLatin1String("vx::TStepButton")) return new TStepAccessible(widget);
  if (key == QLatin1String("vx::TAnnouncer")) return new QAccessibleWidget(widget, QAccessible::Notification);
  if (key == QLatin1String("vx::TPictureBox")) {
    // Read just once, when the interface is made, and Qt keeps that interface for the widget's
    // life. The property must therefore be set before anything asks about the picture; a later
    // change has no effect.
    const QVariant role = widget->property(kRoleProperty);
    return new QAccessibleWidget(widget, role.isValid() ? static_cast<QAccessible::Role>(role.toInt())
                                                        : QAccessible::Graphic);
  }
  return nullptr;
}

// Sets a text only when it differs, so a screen reader hears of a change
// only when there is one.
void setName(QWidget *w, const QString &name) {
  // Null is allowed, so the result of named() can be passed on unchecked.
  if (w && w->accessibleName() != name) w->setAccessibleName(name);
}
void setDescription(QWidget *w, const QString &description) {
  if (w && w->accessibleDescription() != description) w->setAccessibleDescription(description);
}

// Searches all descendants by object name. Null when there is none of that name, or when it is not
// a T.
template <typename T = QWidget>
T *named(const QWidget *parent, const char *name) {
  return parent->findChild<T *>(QString::fromLatin1(name));
}

// The label that names each control, by the names in the forms.
struct Buddy {
  const char *label, *control;
};
// Object names looked up at run time, so a control renamed in its form drops out without a compile
// error: an unknown label is skipped, and an unknown control leaves its label without a buddy.
constexpr Buddy kBuildBuddies[] = {
    {"lblParaPara", "txtParagraph"},     {"lblLinkURL", "txtLinkURL"},        {"lblLinkPre", "txtLinkPre"},
    {"lblLinkLink", "txtLinkLink"},      {"lblLinkPost", "txtLinkPost"},      {"lblImgFilename", "txtImgFileName"},
    {"lblImgHeight", "txtImgHeight"},    {"lblImgWidth", "txtImgWidth"},      {"lblImgAlt", "txtImgDesc"},
    {"lblImgURL", "txtImgLink"},         {"lblHeadHeading", "txtHeading"},    {"lblHeadSize", "cmbHeadSize"},
    {"lblEmailAddr", "txtEmail"},        {"lblEmailPre", "txtEmailPre"},      {"lblEmailLink", "txtEmailLink"},
    {"lblEmailPost", "txtEmailPost"},    {"lblLineWidth", "txtLineWidth"},    {"lblLineThick", "cmbLineThick"},
    {"Label1", "txtSoundFileName"},
};
constexpr Buddy kOtherBuddies[] = {
    {"pnlTitle", "txtTitle"}, {"lblPreStyle", "lstStyles"}, {"lblUpServer", "cmbServers"},
    {"lblUploadFiles", "lstFiles"}, {"lblChoosePages", "TreeView1"},
};

// Each detail panel, by kind, and the labels that say what it is for.
struct PanelWords {
  const char *first, *second;
};
// Indexed by block kind, so the rows must keep the order of TBlockKind. A null second means that
// one label says it all.
constexpr PanelWords kPanelWords[kBlockKindCount] = {
    {"lblPara", "lblParaDesc"}, {"lblLInkDesc", nullptr}, {"lblImg", "lblImgLink"}, {"lblHeadDesc", "lblHead2"},
    {"lblEmailDesc", nullptr},  {"lblLine", "lblLineDesc1"}, {"Label7", nullptr},
};

QString labelText(const QWidget *parent, const char *name) {
  // A null name or a label not found gives an empty text, which applyStrings() leaves out of the
  // description.
  const QLabel *label = name ? named<QLabel>(parent, name) : nullptr;
  return label ? label->text().simplified() : QString();
}

}  // namespace

void installAccessibleRoles() {
  // The initialiser of a local static runs once, so the factory is installed a single time however
  // often this is called.
  static const bool installed = [] {
    QAccessible::installFactory(roleFactory);
    return true;
  }();
  (void)installed;
}

QString blockSummary(const TWebChunk &block) {
  QString words;
  block.peekRecord([&](const TBlockRecord &record) {
    std::visit(
        [&](const auto &r) {
          using R = std::decay_t<decltype(r)>;
          // Chosen at compile time, because each record type has fields of its own and the
          // branches for other types would not compile. A type without a branch leaves the words
          // empty. A link falls back on the text around it, with a blank between so that the two
          // parts do not run together.
          if constexpr (std::is_same_v<R, TBlockPara> || std::is_same_v<R, TBlockHeading>)
            words = plainWords(r.Text);
          else if constexpr (std::is_same_v<R, TBlockLink>)
            words = firstOf({r.LinkText, r.PreText + ' ' + r.PostText});
          else if constexpr (std::is_same_v<R, TBlockImage>)
            words = firstOf({r.Description, r.FileName});
          else if constexpr (std::is_same_v<R, TBlockEmail>)
            words = firstOf({r.LinkText, r.Address});
          else if constexpr (std::is_same_v<R, TBlockSound>)
            words = plainWords(r.FileName);
        },
        record);
  });
  // A text of 75 characters is cut to its first 60, loses a blank at the cut and gets the
  // ellipsis, so the result has at most 61.
  if (words.size() > kSummaryLength) words = words.left(kSummaryLength).trimmed() + QChar(0x2026);
  return words;
}

// Positions count from 0 and are told from 1: position 2 on a page of 5 blocks is read as 3 and 5.
// A position outside the page gives an empty name.
QString cellName(const TWebPage &page, int position) {
  if (position < 0 || position >= page.Count()) return {};
  const TWebChunk &block = page.Block(position);
  const QString kind = kindName(block.Kind);
  const QString words = blockSummary(block);
  const QString place = QString::number(position + 1), count = QString::number(page.Count());
  // All texts go in with one arg() call. With chained calls, a "%1" typed into the block would be
  // taken for a place to fill.
  return words.isEmpty() ? LoadStr(7101).arg(kind, place, count) : LoadStr(7100).arg(kind, words, place, count);
}

// ------------------------------------------------------------- announcer

TAnnouncer::TAnnouncer(QWidget *parent) : QWidget(parent) {
  // The widget has to be visible for announce() to work, so it is kept out of the way instead: a
  // single pixel that takes neither clicks nor focus.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 1, 1);
}

void TAnnouncer::announce(const QString &sentence) {
  // Set without the comparison setName() makes, and before the widget is shown again, so that the
  // new sentence is the one read. The same sentence twice in a row is read twice.
  setAccessibleName(sentence);
  // Emitted whether or not the widget is visible, so listeners hear of sentences that are not read
  // out as well.
  emit said(sentence);
  // Shown again, the notification is read out again.
  if (isVisible()) {
    hide();
    show();
  }
}

// --------------------------------------------------------- the window

TAccessibility::TAccessibility(TfrmMain &window)
    : QObject(&window), m_window(window), m_announcer(new TAnnouncer(window.centralWidget())) {
  // Before anything else here, since a widget whose interface exists already would keep the role
  // Qt gave it.
  installAccessibleRoles();
  TBuildStep &build = *window.pnlBuild;
  // A box without a name of its own takes its buddy label's text as its name. describeFromHelp()
  // also follows these pairs to find a help topic.
  for (const Buddy &b : kBuildBuddies)
    if (QLabel *label = named<QLabel>(&build, b.label)) label->setBuddy(named(&build, b.control));
  // The table does not say which step a pair belongs to, so each panel is tried. The control is
  // looked for in the panel that has the label.
  for (const Buddy &b : kOtherBuddies) {
    for (QWidget *panel : {static_cast<QWidget *>(window.pnlView), static_cast<QWidget *>(window.pnlSend),
                           static_cast<QWidget *>(window.pnlChoose)})
      if (QLabel *label = named<QLabel>(panel, b.label)) label->setBuddy(named(panel, b.control));
  }
  for (TPictureBox *brick : build.bricks()) brick->setProperty(kRoleProperty, QAccessible::Button);

  // Flat buttons take no focus from a click, so typing goes on where it
  // was; Tab reaches them, so a page can be built without the mouse.
  for (const AlignRow &row : {build.para().row, build.link().row, build.image().row, build.heading().row,
                              build.email().row, build.sound().row})
    for (QToolButton *button : {row.left, row.center, row.right, row.newLine}) {
      button->setFocusPolicy(Qt::TabFocus);
      TFocusFrame::mark(button);
    }
  for (QToolButton *button : {build.image().spdImgFile, build.sound().SpeedButton1}) {
    button->setFocusPolicy(Qt::TabFocus);
    TFocusFrame::mark(button);
  }
  // The multi-line text boxes draw no focus of their own (a one-line box
  // does): the ring shows where the typing goes.
  for (QPlainTextEdit *box : build.findChildren<QPlainTextEdit *>()) TFocusFrame::mark(box);
  new TFocusFrame(&window);
  window.pnlSend->controls().spdEditWWW->setFocusPolicy(Qt::TabFocus);
  // The two settings belong together: the role tells a screen reader that this is a button, and
  // the first call makes it answer the keyboard like one.
  window.pnlView->controls().imgView->setKeyboardButton(true);
  window.pnlView->controls().imgView->setProperty(kRoleProperty, QAccessible::Button);

  // The send step's pictures that do something answer the keyboard too.
  const SendControls send = window.pnlSend->controls();
  for (TPictureBox *picture : {send.imgUpload, send.imgUploadLeft, send.imgUploadRight, send.imgYourPage,
                               send.imgPartnerPage1, send.imgPartnerPage2, send.imgVantPage}) {
    picture->setKeyboardButton(true);
    picture->setProperty(kRoleProperty, QAccessible::Button);
  }
}

// Can run again whenever the texts change. It reads labels and tool tips from the controls, so
// those must have their texts in the wanted language before this is called.
void TAccessibility::applyStrings() {
  TBuildStep &build = *m_window.pnlBuild;
  const QList<TPictureBox *> bricks = build.bricks();
  // The index is taken as the block kind, so bricks() must list them in the order of TBlockKind.
  for (int kind = 0; kind < bricks.size(); ++kind) {
    setName(bricks[kind], kindName(static_cast<TBlockKind>(kind)));
    setDescription(bricks[kind], LoadStr(7111));
  }
  setName(build.column(), LoadStr(7118));
  for (const char *shredder : {"imgShredderBack", "imgShredder"}) {
    setName(named(&build, shredder), LoadStr(7113));
    setDescription(named(&build, shredder), LoadStr(7114));
  }

  // Each panel says what it is for; its icon buttons say what they do.
  const QList<QFrame *> panels = build.detailPanels();
  // detailPanels() must hold a panel for each kind, in the order of TBlockKind: there is no check
  // on the index.
  for (int kind = 0; kind < kBlockKindCount; ++kind) {
    QFrame *panel = panels[kind];
    setName(panel, LoadStr(7115).arg(kindName(static_cast<TBlockKind>(kind))));
    const QString first = labelText(panel, kPanelWords[kind].first);
    const QString second = labelText(panel, kPanelWords[kind].second);
    setDescription(panel, second.isEmpty() ? first : first + QLatin1Char(' ') + second);
  }
  // These buttons show an icon and no text, so the tool tip is the one text they have to be named
  // by.
  for (const AlignRow &row : {build.para().row, build.link().row, build.image().row, build.heading().row,
                              build.email().row, build.sound().row})
    for (QToolButton *button : {row.left, row.center, row.right, row.newLine}) setName(button, button->toolTip());
  setName(build.image().spdImgFile, LoadStr(7116));
  setName(build.sound().SpeedButton1, LoadStr(7117));

  const ViewControls view = m_window.pnlView->controls();
  setName(view.ctlHTML, LoadStr(7130));
  setName(view.memHTML, LoadStr(5056));
  setName(view.imgView, view.imgView->toolTip());

  const SendControls send = m_window.pnlSend->controls();
  setName(send.imgUpload, LoadStr(7126));
  setDescription(send.imgUpload, send.lblUpDesc->text());
  setName(send.imgUploadLeft, LoadStr(7127));
  setName(send.imgUploadRight, LoadStr(7128));
  setName(send.imgYourPage, LoadStr(7129));
  setName(send.imgPartnerPage1, TSendStepActions::PartnerName(1));
  setName(send.imgPartnerPage2, TSendStepActions::PartnerName(2));
  setName(send.imgPartnerPage3, TSendStepActions::PartnerName(3));
  setName(send.imgVantPage, QStringLiteral("Vantrel"));
  // Reading the help topics waits until the window is up.
  QTimer::singleShot(0, this, &TAccessibility::describeFromHelp);
  // Cell names are made from the string table too, so they have to be renewed along with the rest.
  nameCells();
}

void TAccessibility::describeFromHelp() {
  // A control with a help topic is described by the topic's first words:
  // what F1 and "What's This?" would tell about it. A box without a topic
  // of its own takes its label's.
  const auto topicOf = [](const QWidget *w) {
    // A topic of the control's own wins; its tag counts as a topic only where rightHelp is set.
    // With helpContext 0, rightHelp true and tag 210 the topic is 210; with rightHelp false it is
    // 0, which means none. A property that is not there reads as 0 or false.
    const int own = w->property("helpContext").toInt();
    return own > 0 ? own : w->property("rightHelp").toBool() ? w->property("tag").toInt() : 0;
  };
  // Gathered first, because a box cannot be asked for the label that points to it. Where several
  // labels with a topic share a box, the last one found counts.
  QHash<const QWidget *, int> labelled;
  for (const QLabel *label : m_window.findChildren<QLabel *>())
    if (label->buddy() && topicOf(label) > 0) labelled.insert(label->buddy(), topicOf(label));
  // Texts by topic, so that a topic shared by several controls is looked up and read once.
  QHash<int, QString> said;
  for (QWidget *control : m_window.findChildren<QWidget *>()) {
    // Descriptions set by applyStrings() are more exact than a help topic and stay as they are.
    if (!control->accessibleDescription().isEmpty()) continue;
    const int topic = topicOf(control) > 0 ? topicOf(control) : labelled.value(control);
    if (topic <= 0) continue;
    auto known = said.constFind(topic);
    if (known == said.constEnd()) {
      const QString file = HelpTopicFile(topic);
      // A topic without a file is remembered as an empty text, so it is not looked for again at
      // the next control.
      known = said.insert(topic, file.isEmpty() ? QString() : ReadHelpTopicSummary(file).shortText);
    }
    if (!known->isEmpty()) control->setAccessibleDescription(*known);
  }
}

// Each name holds the block's words, its place and the number of blocks. Adding or removing one
// block therefore changes the names of the others too, and this has to run again after such a
// change, as after an edit.
void TAccessibility::nameCells() {
  const TBuildArea &area = *m_window.buildArea;
  const QString description = LoadStr(7112);
  for (TWebBlock *cell : area.VisibleCells) {
    setName(cell, cellName(m_window.page, cell->BlockIndex));
    setDescription(cell, description);
  }
}

void TAccessibility::announce(const QString &sentence) {
  // An empty sentence would wipe the announcer's name and show a notification with nothing to
  // read.
  if (!sentence.isEmpty()) m_announcer->announce(sentence);
}

}  // namespace vx
