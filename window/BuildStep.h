#pragma once

// The build step of the main window (pnlBuild): the toolbox with one brick
// per block kind, the page column with its scroll bar, the shredder, the two
// hints above, and the eight detail panels that lie on top of each other at
// the right, one per block kind and a blank one. This class builds the
// panel at rest and gives it its texts, pictures and cursors; the dragging,
// the column and the panels' editing are wired up by the build area.

#include "ui_buildstep.h"
#include "ui_emailpanel.h"
#include "ui_headingpanel.h"
#include "ui_imagepanel.h"
#include "ui_linepanel.h"
#include "ui_linkpanel.h"
#include "ui_parapanel.h"
#include "ui_soundpanel.h"

#include "document/WebBlocks.h"

#include <QCursor>
#include <QFrame>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace vx {

class TPictureBox;

class TBuildStep : public QWidget {
  Q_OBJECT

 public:
  explicit TBuildStep(QWidget *parent = nullptr);

  // Captions, hints and list items from the string table.
  void applyStrings();
  // The background, the bricks, the shredder at rest and the panels' title
  // pictures from the bitmap resources; a missing bitmap leaves its picture
  // empty.
  void applyPictures();
  // The open hand over the seven bricks.
  void applyCursors(const QCursor &openHand);

  // The seven bricks, paragraph to sound (their tags are their home tops).
  QList<TPictureBox *> bricks() const;
  // The brick that makes blocks of `kind`, or null for no kind.
  TPictureBox *brickOfKind(TBlockKind kind) const;
  // The kind a brick makes; nothing for any other control.
  std::optional<TBlockKind> kindOfBrick(const QWidget *brick) const;
  // The bitmap of a kind's block when it is the current one.
  static QString highlightBitmap(TBlockKind kind);
  // The eight detail panels: paragraph to sound (kinds 0 to 6), then blank.
  QList<QFrame *> detailPanels() const;

  Ui::TBuildStep ui;
  Ui::TParaPanel para;
  Ui::TLinkPanel link;
  Ui::TImagePanel image;
  Ui::THeadingPanel heading;
  Ui::TEmailPanel email;
  Ui::TLinePanel line;
  Ui::TSoundPanel sound;

  QFrame *pnlPara = nullptr;
  QFrame *pnlLink = nullptr;
  QFrame *pnlImage = nullptr;
  QFrame *pnlHeading = nullptr;
  QFrame *pnlEmail = nullptr;
  QFrame *pnlLine = nullptr;
  QFrame *pnlSound = nullptr;

  QTimer timAnim;      // a brick sliding home, every 10 ms
  QTimer timUp;        // scrolling up while a block is held at the top, every 250 ms
  QTimer timDown;      // scrolling down while a block is held at the bottom, every 250 ms
  QTimer timShredder;  // one shredder frame, every 100 ms
};

}  // namespace vx
