#pragma once

// The build step of the main window (pnlBuild): the toolbox with one brick
// per block kind, the page column with its scroll bar, the shredder, the two
// hints above, and the eight detail panels that lie on top of each other at
// the right, one per block kind and a blank one. This class builds the
// panel at rest and gives it its texts, pictures and cursors; the dragging,
// the column and the panels' editing are wired up by the build area.

#include "document/WebBlocks.h"

#include <QCursor>
#include <QFrame>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace Ui {
class TBuildStep;
class TParaPanel;
class TLinkPanel;
class TImagePanel;
class THeadingPanel;
class TEmailPanel;
class TLinePanel;
class TSoundPanel;
}  // namespace Ui

namespace vx {

class TPictureBox;

// The controls of a detail panel that the panels' behaviour works with,
// by their names in the design.
struct AlignRow {
  QToolButton *left, *center, *right, *newLine;
};
struct ParaControls {
  QPlainTextEdit *txtParagraph;
  QToolButton *spdBold, *spdUnderLine, *spdItalic;
  AlignRow row;
};
struct LinkControls {
  QLineEdit *txtLinkPre, *txtLinkURL, *txtLinkLink, *txtLinkPost;
  AlignRow row;
};
struct ImageControls {
  QLineEdit *txtImgFileName, *txtImgHeight, *txtImgWidth, *txtImgDesc, *txtImgLink;
  QToolButton *spdImgFile;
  AlignRow row;
};
struct HeadingControls {
  QComboBox *cmbHeadSize;
  QLineEdit *txtHeading;
  QToolButton *spdHeadBold, *spdHeadUnderline, *spdHeadItalic;
  AlignRow row;
};
struct EmailControls {
  QLineEdit *txtEmailPre, *txtEmail, *txtEmailLink, *txtEmailPost;
  AlignRow row;
};
struct LineControls {
  QLineEdit *txtLineWidth;
  QComboBox *cmbLineThick;
};
struct SoundControls {
  QLineEdit *txtSoundFileName;
  QToolButton *SpeedButton1;
  QPushButton *btnTestSound;
  AlignRow row;
};

class TBuildStep : public QWidget {
  Q_OBJECT

 public:
  explicit TBuildStep(QWidget *parent = nullptr);
  ~TBuildStep() override;

  // Captions, hints and list items from the string table.
  void applyStrings();
  // The background, the bricks, the shredder at rest and the panels' title
  // pictures from the bitmap resources; a missing bitmap leaves its picture
  // empty.
  void applyPictures();
  // The open hand over the seven bricks.
  void applyCursors(const QCursor &openHand);

  // ---- the toolbox and the page column ----

  // The seven bricks, paragraph to sound (their tags are their home tops).
  QList<TPictureBox *> bricks() const;
  // The brick that makes blocks of `kind`, or null for no kind.
  TPictureBox *brickOfKind(TBlockKind kind) const;
  // The kind a brick makes; nothing for any other control.
  std::optional<TBlockKind> kindOfBrick(const QWidget *brick) const;
  // The bitmap of a kind's block when it is the current one.
  static QString highlightBitmap(TBlockKind kind);
  // The panel that holds the bricks and the column's cells.
  QWidget *column() const;
  QScrollBar *scrollBar() const;

  // ---- the hint over the column, and the shredder ----

  // The hint "Drag Web Blocks over..." (it blinks until a block is placed).
  bool hintShown() const;
  void setHintShown(bool shown);
  // Brings the shredder in front of a brick or cell that is dragged.
  void raiseShredder();
  // The top of the shredder's words ("Delete Web Block") in the column:
  // a cell held over them is over the shredder.
  int shredderWordsTop() const;
  // Runs the shredder's animation once: its eight frames, 125 ms each.
  void startShredder();
  bool shredding() const { return timShredder.isActive(); }

  // ---- the detail panels ----

  // The eight detail panels: paragraph to sound (kinds 0 to 6), then blank.
  QList<QFrame *> detailPanels() const;
  ParaControls para() const;
  LinkControls link() const;
  ImageControls image() const;
  HeadingControls heading() const;
  EmailControls email() const;
  LineControls line() const;
  SoundControls sound() const;

  QFrame *pnlPara = nullptr;
  QFrame *pnlLink = nullptr;
  QFrame *pnlImage = nullptr;
  QFrame *pnlHeading = nullptr;
  QFrame *pnlEmail = nullptr;
  QFrame *pnlLine = nullptr;
  QFrame *pnlSound = nullptr;
  QFrame *pnlBlank = nullptr;

  QTimer timAnim;      // a brick sliding home, every 10 ms
  QTimer timUp;        // scrolling up while a block is held at the top, every 250 ms
  QTimer timDown;      // scrolling down while a block is held at the bottom, every 250 ms
  QTimer timShredder;  // one shredder frame, every 125 ms

 private:
  void timShredderTimer();

  std::unique_ptr<Ui::TBuildStep> m_ui;
  std::unique_ptr<Ui::TParaPanel> m_para;
  std::unique_ptr<Ui::TLinkPanel> m_link;
  std::unique_ptr<Ui::TImagePanel> m_image;
  std::unique_ptr<Ui::THeadingPanel> m_heading;
  std::unique_ptr<Ui::TEmailPanel> m_email;
  std::unique_ptr<Ui::TLinePanel> m_line;
  std::unique_ptr<Ui::TSoundPanel> m_sound;
  int m_shredderFrame = 0;
};

}  // namespace vx
