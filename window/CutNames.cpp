#include "window/CutNames.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace vx {

namespace {

// Wide enough for a dozen letters at the program's size.
constexpr int kMinEditorWidth = 90;

class CutNameTips final : public QObject {
 public:
  explicit CutNameTips(QAbstractItemView *view) : QObject(view), m_view(view) {}

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::ToolTip) return false;
    const auto *help = static_cast<QHelpEvent *>(event);
    const QModelIndex index = m_view->indexAt(help->pos());
    if (!index.isValid()) return false;
    const QRect shown = m_view->visualRect(index) & m_view->viewport()->rect();
    const QString name = index.data(Qt::DisplayRole).toString();
    // A name shown whole keeps the view's own tip.
    if (name.isEmpty() || m_view->sizeHintForIndex(index).width() <= shown.width()) return false;
    QToolTip::showText(help->globalPos(), name, m_view->viewport(), shown);
    return true;
  }

 private:
  QAbstractItemView *m_view;
};

class InViewDelegate final : public QStyledItemDelegate {
 public:
  explicit InViewDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}

  void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const override {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The editor lives in the viewport: its right end is the viewport's.
    const QRect visible = m_view->viewport()->rect();
    QRect r = editor->geometry();
    r.setRight(std::min(r.right(), visible.right()));
    // Too narrow beside the icon: over the icon too, rather than half of it.
    if (r.width() < kMinEditorWidth) r.setLeft(std::max(visible.left(), m_view->visualRect(index).left()));
    editor->setGeometry(r);
  }

 private:
  QAbstractItemView *m_view;
};

}  // namespace

void ShowCutNamesInToolTips(QAbstractItemView *view) {
  view->viewport()->installEventFilter(new CutNameTips(view));
}

void KeepEditorsInView(QAbstractItemView *view) { view->setItemDelegate(new InViewDelegate(view)); }

}  // namespace vx
