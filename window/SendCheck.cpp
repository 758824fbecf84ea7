#include "window/SendCheck.h"

#include "app/Strings.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "publish/UploadPlan.h"
#include "window/Accessibility.h"
#include "window/BuildArea.h"
#include "window/DetailPanels.h"
#include "window/MainWindow.h"
#include "window/PageCommands.h"
#include "window/PictureBox.h"
#include "window/SendStep.h"
#include "window/ViewStep.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>

namespace vx {

namespace {

// Over the web, between its two arrows and clear of the flashing page, down
// to the magnifier's caption.
const QRect kPlace(247, 73, 260, 190);
// Also the whole height of the folded card. Open, the card is 190 high, which leaves 190 - 24 - 1
// = 165 for the list.
constexpr int kHeaderHeight = 24;

// The card, its one-line header in the colour of what it says, and its rows.
const char kLook[] = R"(
#sendCheck { background: white; border: 1px solid #7f9db9; border-radius: 4px; }
#sendCheckHeader { background: #ffe2b8; border: none; border-bottom: 1px solid #e0a860;
                   border-top-left-radius: 4px; border-top-right-radius: 4px; }
#sendCheckHeader[clean="true"] { background: #dff2dc; border-bottom: 1px solid #8cc084; }
#sendCheckRows { background: white; }
#sendCheckRow { border: none; border-bottom: 1px solid #dde3ea; }
#sendCheckPlace { color: #40506a; }
#sendCheckNote { color: #5a6472; font-style: italic; }
)";

// Gives the string table entry of a finding's title. The switch has no default, so a compiler can
// warn about a kind left out; the return after it covers values outside the enumeration.
int titleOf(FindingKind kind) {
  switch (kind) {
    case FindingKind::PictureWithoutDescription: return 7150;
    case FindingKind::HeadingSkipsLevel: return 7151;
    case FindingKind::VagueLinkText: return 7152;
    case FindingKind::EmptyBlock: return 7153;
    case FindingKind::LowContrast: return 7154;
    case FindingKind::ScriptElement: return 7155;
    case FindingKind::EventAttribute: return 7156;
    case FindingKind::ScriptAddress: return 7157;
    case FindingKind::FileNotSent: return 7158;
  }
  return 7153;
}

// The box that mends a finding of a block of `kind`; nothing for the
// block's first box.
std::optional<TBlockField> fieldToMend(FindingKind finding, TBlockKind kind) {
  switch (finding) {
    case FindingKind::PictureWithoutDescription:
      // A picture typed into a text is mended in that text, the first box.
      if (kind == bkImage) return TBlockField::ImageDescription;
      return std::nullopt;
    case FindingKind::HeadingSkipsLevel: return TBlockField::HeadingSize;
    case FindingKind::FileNotSent:
      if (kind == bkImage) return TBlockField::ImageFile;
      if (kind == bkSound) return TBlockField::SoundFile;
      return std::nullopt;
    case FindingKind::VagueLinkText:
    case FindingKind::EmptyBlock:
      if (kind == bkLink) return TBlockField::LinkText;
      if (kind == bkEmail) return TBlockField::EmailText;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Line (from 0) and column of a byte offset of a text with CR LF line ends,
// as the HTML box shows the text.
std::pair<int, int> lineAndColumn(const QByteArray &html, qsizetype offset) {
  const QByteArray before = html.left(offset);
  const int line = static_cast<int>(before.count('\n'));
  QByteArray last = before.mid(before.lastIndexOf('\n') + 1);
  last.replace("\r", "");
  // Columns count QString characters, not bytes, because a text cursor moves by those: an "é"
  // takes two bytes in UTF-8 but one column.
  return {line, static_cast<int>(QString::fromUtf8(last).size())};
}

}  // namespace

// The card is a child of the send step and is deleted with it. The header comes before the title
// and the button because it is their parent, and m_rows before the layout set on it.
TSendCheck::TSendCheck(TfrmMain &window)
    : QFrame(window.pnlSend),
      m_window(window),
      m_header(new QFrame(this)),
      m_title(new QLabel(m_header)),
      m_toggle(new QPushButton(m_header)),
      m_scroll(new QScrollArea(this)),
      m_rows(new QWidget),
      m_rowLayout(new QVBoxLayout(m_rows)) {
  setObjectName(QStringLiteral("sendCheck"));
  m_header->setObjectName(QStringLiteral("sendCheckHeader"));
  m_rows->setObjectName(QStringLiteral("sendCheckRows"));
  setStyleSheet(QString::fromLatin1(kLook));
  setGeometry(kPlace);

  auto *headerLayout = new QHBoxLayout(m_header);
  headerLayout->setContentsMargins(6, 0, 3, 0);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  headerLayout->addWidget(m_title, 1);
  m_toggle->setFixedSize(60, 19);
  m_toggle->setFocusPolicy(Qt::TabFocus);
  headerLayout->addWidget(m_toggle);
  connect(m_toggle, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });

  m_rowLayout->setContentsMargins(0, 0, 0, 0);
  m_rowLayout->setSpacing(0);
  // m_rows was made without a parent; from here the scroll area owns it. The area is not told to
  // resize its widget, so the size that layOutRows sets is the one that counts.
  m_scroll->setWidget(m_rows);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scroll->setFocusPolicy(Qt::NoFocus);

  // As the page flies into the web, the card makes way.
  connect(window.pnlSend->controls().imgUpload, &TPictureBox::clicked, this, [this] { setExpanded(false); });
  // Tab comes to the list after the step's own boxes.
  QWidget::setTabOrder(window.pnlSend->controls().chkLogo, m_toggle);
  // With no findings yet this only gives the header and the card their folded sizes; the card
  // stays hidden until the first refresh.
  setExpanded(false);
  hide();
}

void TSendCheck::refresh() {
  // Kept because the findings' offsets are byte positions in exactly this text, and placeOf turns
  // them into line numbers later.
  m_html = m_window.htmlText();
  // With the files the upload would leave behind: each a broken picture or
  // sound on the live page.
  m_findings = CheckPageToSend(m_window.page, m_html);
  // The rows must be rebuilt before setExpanded, which measures them and takes the title set by
  // fill into the button's accessible name.
  fill();
  show();
  raise();
  setExpanded(!m_findings.empty());
}

void TSendCheck::setExpanded(bool open) {
  // A request to open is ignored while there is nothing to list, so m_expanded is true only with
  // findings.
  m_expanded = open && !m_findings.empty();
  m_header->setGeometry(0, 0, width(), kHeaderHeight);
  // One pixel stays free at the left, right and bottom, so that the list does not cover the card's
  // border.
  m_scroll->setGeometry(1, kHeaderHeight, width() - 2, kPlace.height() - kHeaderHeight - 1);
  m_scroll->setVisible(m_expanded);
  resize(kPlace.width(), m_expanded ? kPlace.height() : kHeaderHeight);
  // Has to follow the new geometry of m_scroll, from which the rows take their width and height.
  layOutRows();
  m_toggle->setVisible(!m_findings.empty());
  m_toggle->setText(LoadStr(m_expanded ? 7144 : 7145));
  m_toggle->setAccessibleName(m_toggle->text() + QStringLiteral(": ") + m_title->text());
}

void TSendCheck::layOutRows() {
  // The rows as tall as their wrapped words, as wide as the card (less the
  // scroll bar when they are taller than it).
  const int height = m_scroll->height();
  int width = m_scroll->width();
  // The rows are measured at full width first. If they are too tall, the scroll bar takes part of
  // that width, the words wrap again, and the height is measured a second time at the narrower
  // width. The minimum height lets a short list fill the area, and also replaces the -1 that
  // heightForWidth gives when nothing in the layout wraps.
  const bool tall = m_rows->heightForWidth(width) > height;
  m_scroll->setVerticalScrollBarPolicy(tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (tall) width -= m_scroll->verticalScrollBar()->sizeHint().width();
  m_rows->setFixedSize(width, std::max(m_rows->heightForWidth(width), height));
}

QString TSendCheck::placeOf(const PageFinding &finding) const {
  const TWebPage &page = m_window.page;
  if (finding.block >= 0 && finding.block < page.Count()) return cellName(page, finding.block);
  // A colour typed into the HTML is the HTML's; the style's colours have no place in it.
  if (finding.htmlOffset >= 0) return LoadStr(7149).arg(lineAndColumn(m_html, finding.htmlOffset).first + 1);
  if (finding.kind == FindingKind::LowContrast) return LoadStr(7148).arg(QString::fromUtf8(page.StyleEntryText()));
  return {};
}

QWidget *TSendCheck::makeRow(const PageFinding &finding) {
  auto *row = new QFrame(m_rows);
  row->setObjectName(QStringLiteral("sendCheckRow"));
  auto *grid = new QGridLayout(row);
  grid->setContentsMargins(6, 4, 4, 5);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(1);
  grid->setColumnStretch(0, 1);

  auto *title = new QLabel(LoadStr(titleOf(finding.kind)), row);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setWordWrap(true);
  auto *place = new QLabel(placeOf(finding), row);
  place->setObjectName(QStringLiteral("sendCheckPlace"));
  place->setWordWrap(true);
  auto *message = new QLabel(finding.message, row);
  message->setWordWrap(true);
  // Left to itself, QLabel guesses the format, and a message containing tags could be rendered
  // instead of shown as written.
  message->setTextFormat(Qt::PlainText);

  auto *show = new QPushButton(LoadStr(7143), row);
  show->setFixedSize(50, 20);
  show->setFocusPolicy(Qt::TabFocus);
  // The visible caption is the same on every row, so the accessible name adds the place, or the
  // title when there is no place.
  show->setAccessibleName(LoadStr(7147).arg(place->text().isEmpty() ? title->text() : place->text()));
  show->setAccessibleDescription(title->text() + QStringLiteral(". ") + finding.message);
  // The click comes later, so the lambda holds its own copy; a reference into m_findings would
  // dangle once refresh replaces the list.
  const PageFinding copy = finding;
  connect(show, &QPushButton::clicked, this, [this, copy] { goTo(copy); });
  m_showButtons << show;

  grid->addWidget(title, 0, 0);
  grid->addWidget(show, 0, 1, Qt::AlignTop);
  if (!place->text().isEmpty()) grid->addWidget(place, 1, 0, 1, 2);
  grid->addWidget(message, 2, 0, 1, 2);
  row->setAccessibleName(title->text());
  row->setAccessibleDescription(finding.message);
  return row;
}

void TSendCheck::fill() {
  while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  m_showButtons.clear();
  const int count = static_cast<int>(m_findings.size());
  m_title->setText(count == 0 ? LoadStr(7142) : count == 1 ? LoadStr(7140) : LoadStr(7141).arg(count));
  m_header->setProperty("clean", count == 0);
  // The colour follows the property only when the style is asked again.
  m_header->setStyleSheet(QString());
  setAccessibleName(m_title->text());
  QWidget *before = m_toggle;
  for (const PageFinding &finding : m_findings) {
    m_rowLayout->addWidget(makeRow(finding));
    QWidget::setTabOrder(before, m_showButtons.last());
    before = m_showButtons.last();
  }
  if (count > 0) {
    auto *note = new QLabel(LoadStr(7146), m_rows);
    note->setObjectName(QStringLiteral("sendCheckNote"));
    note->setWordWrap(true);
    note->setContentsMargins(6, 4, 6, 6);
    m_rowLayout->addWidget(note);
  }
  m_rowLayout->addStretch(1);
  // Rows made while the card is on screen would only be shown once the
  // event loop comes round, and until then their layout counts them as
  // empty: the card would be measured without its words, cut to the rows'
  // first lines and left without its scroll bar. Shown now, they are
  // measured whole at every entry to the step.
  for (QWidget *row : m_rows->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) row->show();
  m_scroll->verticalScrollBar()->setValue(0);
}

void TSendCheck::goTo(const PageFinding &finding) {
  TfrmMain &w = m_window;
  if (finding.block >= 0 && finding.block < w.page.Count()) {
    w.ShowRedPill(stepBuild, [&w, finding] {
      // The page is the one checked: nothing changes it while the mascot walks.
      if (finding.block >= w.page.Count()) return;
      w.buildArea->selectBlockAt(finding.block);
      if (const auto field = fieldToMend(finding.kind, w.page.Block(finding.block).Kind))
        w.detailPanels->focusField(*field);
      else
        w.detailPanels->focusFirstBox();
    });
    return;
  }
  w.ShowRedPill(stepView, [&w, finding] {
    const ViewControls view = w.pnlView->controls();
    if (finding.htmlOffset < 0) {
      view.lstStyles->setFocus(Qt::OtherFocusReason);
      return;
    }
    view.pagePreview->setCurrentWidget(view.tabHTML);
    const auto [line, column] = lineAndColumn(w.htmlText(), finding.htmlOffset);
    QTextCursor cursor(view.memHTML->document()->findBlockByNumber(line));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    view.memHTML->setTextCursor(cursor);
    view.memHTML->ensureCursorVisible();
    view.memHTML->setFocus(Qt::OtherFocusReason);
  });
}

}  // namespace vx
