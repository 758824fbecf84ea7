#include "window/ChooseStep.h"

#include "ui_choosestep.h"

#include "app/Strings.h"
#include "desktop/ArtPicture.h"
#include "platform/Resources.h"
#include "window/CutNames.h"
#include "window/StepLook.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace vx {

namespace {

// Bitmaps for the tree's node images; without them the desktop's own folder
// and file pictures stand in, so the tree never shows bare names.
const char *const kTreeBitmaps[2] = {"Tree_Template", "Tree_Page"};

QIcon treeIconFor(int index) {
  const QIcon icon = ArtIcon(QString::fromLatin1(kTreeBitmaps[index]));
  if (!icon.isNull()) return icon;
  return QApplication::style()->standardIcon(index == TChooseStep::imgTemplate ? QStyle::SP_DirIcon
                                                                                : QStyle::SP_FileIcon);
}

}  // namespace

TChooseStep::TChooseStep(QWidget *parent) : QWidget(parent), popFiles(this), m_ui(std::make_unique<Ui::ChooseStep>()) {
  m_ui->setupUi(this);
  setStepLook(this);
  setWhiteBackground(m_ui->Panel2);
  // Long names are shown whole, with a sideways scroll bar, not cut short.
  m_ui->TreeView1->header()->setStretchLastSection(false);
  m_ui->TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_ui->TreeView1->setTextElideMode(Qt::ElideNone);
  // What the scroll bar hides of a name shows in its tool tip, and the
  // rename box ends where the tree can be seen.
  ShowCutNamesInToolTips(m_ui->TreeView1);
  KeepEditorsInView(m_ui->TreeView1);

  Delete1 = popFiles.addAction(tr("&Delete"));
  Delete1->setObjectName(QStringLiteral("Delete1"));
  Rename1 = popFiles.addAction(tr("Re&name"));
  Rename1->setObjectName(QStringLiteral("Rename1"));
  popFiles.addSeparator();
  WhatsThis1 = popFiles.addAction(tr("What's This?"));
  WhatsThis1->setObjectName(QStringLiteral("WhatsThis1"));

  for (int i = 0; i < 2; ++i) m_treeImages[i] = treeIconFor(i);
}

void TChooseStep::applyStrings() {
  setStepFontName(this, LoadStr(32));
  m_ui->lblChooseDesc1->setText(LoadStr(5007));
  m_ui->lblChooseDesc2->setText(LoadStr(5008));
  m_ui->lblChoosePages->setText(LoadStr(5009));
  m_ui->lblChoosePages->adjustSize();
  m_ui->lblChoosePreview->setText(LoadStr(5010));
  m_ui->lblChoosePreview->adjustSize();
  m_ui->TreeView1->setToolTip(LoadStr(5011));
  Delete1->setText(LoadStr(5074));
  Rename1->setText(LoadStr(5076));
  // The pop-up's "What's This?" keeps its own caption.
}

void TChooseStep::applyPictures() {
  // Icons that treeImage() handed out earlier are copies and keep their old picture.
  for (int i = 0; i < 2; ++i) m_treeImages[i] = treeIconFor(i);
  drawPictures({{m_ui->imgFrontDog, "Preview"}});
}

// A null thumbnail leaves the preview as it was.
void TChooseStep::ShowThumbnail(const QImage &thumbnail) {
  if (thumbnail.isNull()) return;
  TPictureBox *box = m_ui->imgPreView;
  QImage shown(box->size(), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::white);
  QPainter painter(&shown);
  // A thumbnail larger than the box gets a negative offset: 140 high in a box of 100 gives -20, so
  // 20 rows are lost at each end.
  painter.drawImage((shown.width() - thumbnail.width()) / 2, (shown.height() - thumbnail.height()) / 2, thumbnail);
  painter.end();
  box->setPicture(shown);
  m_ui->imgFrontDog->hide();
  box->show();
  m_ui->lblChoosePreview->show();
}

void TChooseStep::ShowPlaceholder() {
  m_ui->imgFrontDog->show();
  m_ui->imgPreView->hide();
}

// Defined here because unique_ptr needs the complete Ui::ChooseStep to delete it.
TChooseStep::~TChooseStep() = default;

QTreeWidget *TChooseStep::tree() const { return m_ui->TreeView1; }

// isHidden() reads the box's own flag; isVisible() would also be false while the whole step is
// hidden.
bool TChooseStep::ShowsThumbnail() const { return !m_ui->imgPreView->isHidden(); }

// Any index but imgDocument gives the template image, so none reads outside the array.
QIcon TChooseStep::treeImage(int index) const {
  return index == imgDocument ? m_treeImages[imgDocument] : m_treeImages[imgTemplate];
}

}  // namespace vx
