#pragma once

// The build step's right half in use: the detail panel of the current
// block's kind, filled from its record when the block is selected, and every
// edit written straight into that record (there is no apply step). The
// image and sound panels also copy a chosen file into the HTML folder; a
// picture that is neither JPEG nor GIF is converted to JPEG there.
//
// Filling a panel sets its boxes the way a user would, so their change
// operations run and store what was read, but a fill never marks the page
// modified: only the user's edits do. The window's Loading flag stops them
// storing anything while a page loads.

#include "document/WebBlocks.h"
#include "window/PageCommands.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QLineEdit;
class QToolButton;

namespace vx {

struct AlignRow;
class TBuildStep;
class TfrmMain;
class TWebChunk;

class TDetailPanels : public QObject {
  Q_OBJECT

 public:
  TDetailPanels(TfrmMain &window, TBuildStep &step);

  // Hides every panel, releases the buttons of the panel of `kind`, and
  // shows that panel; a kind outside 0 to 6 shows the blank panel.
  void ShowPanel(int kind);
  // The panel of the block at `position`, filled from its record.
  void FillPanel(int position);
  void FillParaPanel(const TWebChunk &block);
  void FillLinkPanel(const TWebChunk &block);
  void FillImagePanel(const TWebChunk &block);
  void FillHeadingPanel(const TWebChunk &block);
  void FillEmailPanel(const TWebChunk &block);
  void FillLinePanel(const TWebChunk &block);
  void FillSoundPanel(const TWebChunk &block);

  // The keyboard focus to the current block's first box, or to the box or
  // list of `field`.
  void focusFirstBox();
  void focusField(TBlockField field);

  // The folder buttons of the image and sound panels, and "Play Sound".
  void ChooseImageFile();
  void ChooseSoundFile();
  void PlayTestSound();

  // The sound file the sound box names, looked for in the HTML folder and
  // then as a path of its own; empty when neither exists.
  static QString TestSoundFile(const QString &boxText);

 private:
  // One row of alignment buttons and its new-line button, and the kind of
  // block whose panel it is on.
  struct PanelRow {
    TBlockKind kind;
    QToolButton *left, *center, *right, *ret;
  };

  // A box or list of `field` now holds `value`: a change of the current
  // block, which goes on the undo stack (typing into the last change of the
  // same box when `typing`).
  void fieldChanged(TBlockField field, const QByteArray &value, bool typing);
  void bindBox(QLineEdit *box, TBlockField field);
  // A file chosen: the fields it sets, as one change.
  void chosen(std::initializer_list<std::pair<TBlockField, QByteArray>> values);
  QWidget *firstBoxOf(int kind) const;
  static PanelRow panelRow(TBlockKind kind, const AlignRow &row);
  void bindRow(const PanelRow &row);
  void bindStyleButtons();
  void pressAlign(const PanelRow &row, quint8 align);
  void releaseRow(const PanelRow &row, bool withNewLine);
  void headSizeChange();
  void lineThickChange();
  void soundBoxChange();
  void showParaStyles();
  void showHeadingStyles();
  void moveFocus(QWidget *firstBox);

  TfrmMain &m_window;
  TBuildStep &m_step;
  PanelRow m_rows[6];
  bool m_playing = false;
  bool m_filling = false;  // FillPanel is setting the boxes
  // The box or list that shows each field.
  std::vector<std::pair<TBlockField, QWidget *>> m_boxes;
};

}  // namespace vx
