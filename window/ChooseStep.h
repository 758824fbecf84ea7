#pragma once

// The choose step of the main window (pnlChoose): the tree of templates and
// saved pages, the preview of the selected one, and the tree's pop-up menu.
// This class builds the panel and gives it its texts and pictures; what the
// tree and the menu do is wired up by the window.

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

#include <memory>

class QTreeWidget;

namespace Ui {
class ChooseStep;
}

namespace vx {

class TChooseStep : public QWidget {
  Q_OBJECT

 public:
  // The tree's two images: templates and saved pages.
  enum TreeImage { imgTemplate = 0, imgDocument = 1 };

  explicit TChooseStep(QWidget *parent = nullptr);
  ~TChooseStep() override;

  // Captions and hints from the string table.
  void applyStrings();
  // The placeholder picture and the tree's images from the bitmap resources.
  // A missing bitmap leaves its picture empty.
  void applyPictures();

  // The tree's 32 x 32 image for template (0) and saved-page (1) nodes.
  QIcon treeImage(int index) const;

  // The preview box shows a page's thumbnail, centred (its extra height is
  // cut evenly from top and bottom), in place of the placeholder picture.
  void ShowThumbnail(const QImage &thumbnail);
  // The placeholder picture again, the thumbnail hidden.
  void ShowPlaceholder();
  bool ShowsThumbnail() const;

  // The tree of templates and saved pages.
  QTreeWidget *tree() const;

  // The tree's pop-up menu: Delete, Rename, a separator, What's This?
  QMenu popFiles;
  QAction *Delete1 = nullptr;
  QAction *Rename1 = nullptr;
  QAction *WhatsThis1 = nullptr;

 private:
  std::unique_ptr<Ui::ChooseStep> m_ui;
  QIcon m_treeImages[2];
};

}  // namespace vx
