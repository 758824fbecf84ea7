#include "window/ViewStep.h"

#include "app/Helpers.h"
#include "app/Strings.h"
#include "window/StepLook.h"

#include <QEvent>
#include <QListView>

namespace vx {

TViewStep::TViewStep(QWidget *parent) : QWidget(parent) {
  ui.setupUi(this);
  setStepLook(this);
  setPixelFont(ui.pnlTitle, 21, true);
  setPixelFont(ui.lblPreStyle, 19, true);

  // The style list flows down and then across, in six equal columns of rows
  // 14 pixels high, and scrolls sideways when it holds more.
  QListWidget *list = ui.lstStyles;
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setUniformItemSizes(true);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  const int inner = list->width() - 2 * list->frameWidth();
  list->setGridSize(QSize(inner / kStyleColumns, kStyleItemHeight));

  // The preview-size button keeps its hint text but shows it only once the
  // window turns hints on for it.
  ui.imgView->installEventFilter(this);
  ui.imgView->setFocusPolicy(Qt::NoFocus);
}

void TViewStep::applyStrings() {
  const QString family = LoadStr(32);
  setStepFontName(this, family);
  ui.ctlHTML->setDefaultFontName(family);
  ui.lblPreDesc->setText(LoadStr(5054));
  ui.pagePreview->setTabText(ui.pagePreview->indexOf(ui.tabWebView), LoadStr(5055));
  ui.pagePreview->setTabText(ui.pagePreview->indexOf(ui.tabHTML), LoadStr(5056));
  ui.lblPreStyle->setText(LoadStr(5081));
  ui.lblPreStyle->adjustSize();
  ui.btnEditStyle->setText(LoadStr(5057));
  ui.pnlTitle->setText(LoadStr(5058));
  ui.imgView->setToolTip(LoadStr(5059));
}

void TViewStep::applyPictures() { DrawBitmapResource(*ui.imgView, QStringLiteral("Max_Dis"), 0, 0); }

bool TViewStep::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui.imgView && event->type() == QEvent::ToolTip && !m_imgViewShowHint) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace vx
