#include "window/ViewStep.h"

#include "ui_viewstep.h"

#include "app/Strings.h"
#include "window/CutNames.h"
#include "window/StepLook.h"

#include <QEvent>
#include <QListView>
#include <QScopedValueRollback>

namespace vx {

TViewStep::TViewStep(QWidget *parent) : QWidget(parent), m_ui(std::make_unique<Ui::ViewStep>()) {
  m_ui->setupUi(this);
  setStepLook(this);
  setPixelFont(m_ui->pnlTitle, 21, true);
  setPixelFont(m_ui->lblPreStyle, 19, true);

  // The style list flows down and then across, in six equal columns of rows
  // 14 pixels high, and scrolls sideways when it holds more.
  QListWidget *list = m_ui->lstStyles;
  list->setFlow(QListView::TopToBottom);
  list->setWrapping(true);
  list->setResizeMode(QListView::Adjust);
  list->setUniformItemSizes(true);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int inner = list->width() - 2 * list->frameWidth();
  list->setGridSize(QSize(inner / kStyleColumns, kStyleItemHeight));
  // Qt's own "as needed" reserves the sideways scroll bar before it knows it
  // is needed and so loses a row; show it only when the entries overflow.
  const auto fitScrollBar = [list] {
    const int rows = qMax(1, (list->height() - 2 * list->frameWidth()) / kStyleItemHeight);
    list->setHorizontalScrollBarPolicy(list->count() > rows * kStyleColumns ? Qt::ScrollBarAlwaysOn
                                                                             : Qt::ScrollBarAlwaysOff);
  };
  fitScrollBar();
  // A long name does not fit its column: the whole of it on hovering.
  ShowCutNamesInToolTips(list);
  connect(list->model(), &QAbstractItemModel::rowsInserted, this, fitScrollBar);
  connect(list->model(), &QAbstractItemModel::rowsRemoved, this, fitScrollBar);
  connect(list->model(), &QAbstractItemModel::modelReset, this, fitScrollBar);

  m_ui->memHTML->installEventFilter(this);
  connect(m_ui->memHTML, &QPlainTextEdit::textChanged, this, [this] {
    if (m_fillingBox) return;
    m_boxEdited = true;
    emit htmlEdited();
  });

  // The preview-size button keeps its hint text but shows it only once the
  // window turns hints on for it.
  m_ui->imgView->installEventFilter(this);
  m_ui->imgView->setFocusPolicy(Qt::NoFocus);
}

void TViewStep::applyStrings() {
  const QString family = LoadStr(32);
  // The page display keeps a browser's own fonts: the page is shown as its
  // visitors will see it, not in the window's lettering.
  setStepFontName(this, family);
  m_ui->lblPreDesc->setText(LoadStr(5054));
  m_ui->pagePreview->setTabText(m_ui->pagePreview->indexOf(m_ui->tabWebView), LoadStr(5055));
  m_ui->pagePreview->setTabText(m_ui->pagePreview->indexOf(m_ui->tabHTML), LoadStr(5056));
  m_ui->lblPreStyle->setText(LoadStr(5081));
  m_ui->lblPreStyle->adjustSize();
  m_ui->btnEditStyle->setText(LoadStr(5057));
  m_ui->pnlTitle->setText(LoadStr(5058));
  m_ui->imgView->setToolTip(LoadStr(5059));
}

void TViewStep::applyPictures() { drawPictures({{m_ui->imgView, "Max_Dis"}}); }

QByteArray TViewStep::htmlText() const {
  if (m_boxEdited) {
    // The box keeps lines apart by LF alone; the page's HTML ends its lines
    // in CR LF.
    QByteArray text = m_ui->memHTML->toPlainText().toUtf8();
    text.replace("\r\n", "\n");
    text.replace("\n", "\r\n");
    m_html = text;
    m_boxEdited = false;
  }
  return m_html;
}

void TViewStep::setHtmlText(const QByteArray &html) {
  m_html = html;
  m_boxEdited = false;
  m_boxBehind = true;
  if (m_ui->memHTML->isVisible()) fillBox();
}

void TViewStep::fillBox() {
  if (!m_boxBehind) return;
  const QScopedValueRollback filling(m_fillingBox, true);
  m_ui->memHTML->setPlainText(QString::fromUtf8(m_html));
  m_boxBehind = false;
}

bool TViewStep::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_ui->memHTML && event->type() == QEvent::Show) fillBox();
  if (watched == m_ui->imgView && event->type() == QEvent::ToolTip && !m_imgViewShowHint) return true;
  return QWidget::eventFilter(watched, event);
}

TViewStep::~TViewStep() = default;

ViewControls TViewStep::controls() const {
  const Ui::ViewStep &f = *m_ui;
  return {f.pagePreview, f.tabWebView, f.tabHTML, f.ctlHTML, f.memHTML, f.txtTitle, f.panStyles, f.lstStyles,
          f.btnEditStyle, f.imgView};
}

}  // namespace vx
