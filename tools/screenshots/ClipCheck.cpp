#include "tools/screenshots/ClipCheck.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractScrollArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace vx {

namespace {

// A line is a little taller than its letters (the leading below them), so
// a box that cuts only into that leading cuts no letter.
constexpr int kLeading = 2;
// Nor does one that cuts the faint edge of a letter's smoothing.
constexpr int kFringe = 1;

QString path(const QWidget *w, const QWidget *root) {
  QStringList names;
  for (const QWidget *p = w; p; p = p->parentWidget()) {
    names.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    if (p == root) break;
  }
  return names.join(QLatin1Char('/'));
}

QString plain(const QString &text) {
  QString t = text;
  t.replace(QLatin1String("&&"), QStringLiteral("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return t;
}

QSize labelNeeds(const QLabel *label, const QRect &box) {
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  if (rich) {
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(label->text());
    if (label->wordWrap()) doc.setTextWidth(box.width());
    return QSize(qCeil(label->wordWrap() ? doc.idealWidth() : doc.size().width()), qCeil(doc.size().height()));
  }
  int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0);
  QString text = label->text();
  if (label->buddy()) {
    flags |= Qt::TextShowMnemonic;
    text = plain(text);
  }
  QSize size = label->fontMetrics().boundingRect(QRect(0, 0, box.width(), 1 << 20), flags, text).size();
  // The room a one-line text's last letter leaves after its ink (the
  // space after a full stop) may lie outside the box.
  if (!label->wordWrap() && !text.contains(QLatin1Char('\n')) && !text.isEmpty())
    size.rwidth() -= std::max(0, label->fontMetrics().rightBearing(text.back()));
  return size;
}

void check(std::vector<ClippedText> &out, const QWidget *w, const QWidget *root, const QString &text, QSize needed,
           QSize box) {
  if (needed.width() > box.width() + kFringe || needed.height() > box.height() + kLeading)
    out.push_back({path(w, root), text, needed, box});
}

// Widgets a label's text must not run into: those that show or take text
// (a label may lie over a picture, as the toolbox's caption does).
bool holdsText(const QWidget *w) {
  if (const auto *label = qobject_cast<const QLabel *>(w)) return !label->text().trimmed().isEmpty();
  return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
         qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractScrollArea *>(w) ||
         qobject_cast<const QGroupBox *>(w);
}

QRect labelBox(const QLabel *label) {
  const int m = label->margin();
  return label->contentsRect().adjusted(m, m, -m, -m);
}

// Where a label's text lies, in its parent's coordinates.
QRect inkOf(const QLabel *label) {
  const QRect box = labelBox(label);
  return QStyle::alignedRect(label->layoutDirection(), label->alignment(), labelNeeds(label, box).boundedTo(box.size()),
                             box)
      .translated(label->pos());
}

void checkLabel(std::vector<ClippedText> &out, const QLabel *label, const QWidget *root) {
  if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) return;
  const QRect box = labelBox(label);
  check(out, label, root, label->text(), labelNeeds(label, box), box.size());
  // A caption that grew to hold its lines (or that a text outgrows) must
  // not cover its neighbours: their text, or the box that takes it; nor
  // leave the part of a picture it is written on ("textRoom", in its
  // parent's coordinates).
  const QRect ink = inkOf(label);
  const QRect room = label->property("textRoom").toRect();
  if (room.isValid() && !room.contains(ink))
    out.push_back({path(label, root) + QStringLiteral(" outside its room"), label->text(), ink.size(), room.size()});
  if (!label->parentWidget()) return;
  for (const QObject *o : label->parentWidget()->children()) {
    const auto *other = qobject_cast<const QWidget *>(o);
    if (!other || other == label || !other->isVisible() || !holdsText(other)) continue;
    const auto *otherLabel = qobject_cast<const QLabel *>(other);
    if (ink.intersects(otherLabel ? inkOf(otherLabel) : other->geometry()))
      out.push_back({path(label, root) + QStringLiteral(" over ") + other->objectName(), label->text(), ink.size(),
                     other->geometry().size()});
  }
}

void checkButton(std::vector<ClippedText> &out, const QAbstractButton *b, const QWidget *root) {
  // A button of the program's own drawing (the toolbar's steps) shows its
  // text to a screen reader only.
  if (!qobject_cast<const QPushButton *>(b) && !qobject_cast<const QCheckBox *>(b) &&
      !qobject_cast<const QRadioButton *>(b) && !qobject_cast<const QToolButton *>(b))
    return;
  if (b->text().trimmed().isEmpty()) return;
  if (const auto *tool = qobject_cast<const QToolButton *>(b); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                                                              !tool->icon().isNull())
    return;
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox *>(b)) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton *>(b)) contents = QStyle::SE_RadioButtonContents;
  QRect box = qobject_cast<const QToolButton *>(b) ? b->rect().adjusted(3, 3, -3, -3)
                                                   : b->style()->subElementRect(contents, &opt, b);
  QSize needed = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
  if (!b->icon().isNull() && contents == QStyle::SE_PushButtonContents) needed.rwidth() += b->iconSize().width() + 4;
  // A push button's text needs a little air on either side of its frame.
  if (contents == QStyle::SE_PushButtonContents) needed.rwidth() += 4;
  check(out, b, root, b->text(), needed, box.size());
}

void checkGroupBox(std::vector<ClippedText> &out, const QGroupBox *g, const QWidget *root) {
  if (g->title().isEmpty()) return;
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  opt.textAlignment = g->alignment();
  const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  const int room = g->width() - std::max(0, label.left()) - 4;
  check(out, g, root, g->title(), QSize(g->fontMetrics().size(Qt::TextShowMnemonic, g->title()).width(), 0),
        QSize(room, 0));
}

void checkCombo(std::vector<ClippedText> &out, const QComboBox *c, const QWidget *root) {
  if (c->isEditable()) return;
  QStyleOptionComboBox opt;
  opt.initFrom(c);
  opt.editable = false;
  opt.frame = c->hasFrame();
  const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
  for (int i = 0; i < c->count(); ++i) {
    const QString item = c->itemText(i);
    check(out, c, root, item, QSize(c->fontMetrics().horizontalAdvance(item), 0), QSize(field.width(), 0));
  }
}

void checkTabs(std::vector<ClippedText> &out, const QTabBar *bar, const QWidget *root) {
  for (int i = 0; i < bar->count(); ++i) {
    const QString text = bar->tabText(i);
    // The style pads a tab's text on either side.
    const int padding = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    check(out, bar, root, text, QSize(bar->fontMetrics().size(Qt::TextShowMnemonic, text).width() + padding, 0),
          QSize(bar->tabRect(i).width(), 0));
  }
}

}  // namespace

std::vector<ClippedText> FindClippedTexts(QWidget *root) {
  std::vector<ClippedText> out;
  QList<QWidget *> widgets = root->findChildren<QWidget *>();
  widgets.prepend(root);
  for (QWidget *w : widgets) {
    if (!w->isVisible() || w->width() <= 0) continue;
    if (const auto *label = qobject_cast<QLabel *>(w))
      checkLabel(out, label, root);
    else if (const auto *button = qobject_cast<QAbstractButton *>(w))
      checkButton(out, button, root);
    else if (const auto *group = qobject_cast<QGroupBox *>(w))
      checkGroupBox(out, group, root);
    else if (const auto *combo = qobject_cast<QComboBox *>(w))
      checkCombo(out, combo, root);
    else if (const auto *tabs = qobject_cast<QTabBar *>(w))
      checkTabs(out, tabs, root);
  }
  return out;
}

}  // namespace vx
