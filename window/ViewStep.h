#pragma once

// The view step of the main window (pnlView): the page shown rendered on the
// "Web" tab and as HTML text on the "HTML" tab, the page title box, and the
// style bar with the style list, "Edit Styles" and the preview-size button.
// This class builds the panel and gives it its texts and pictures; what the
// controls do is wired up by the window.

#include "ui_viewstep.h"

#include <QWidget>

namespace vx {

class TViewStep : public QWidget {
  Q_OBJECT

 public:
  // The style list shows its entries in this many columns.
  static constexpr int kStyleColumns = 6;
  static constexpr int kStyleItemHeight = 14;

  explicit TViewStep(QWidget *parent = nullptr);

  // Captions, tab titles and hints from the string table, and the font
  // family (entry 32) for the panel, its titles and the page display.
  void applyStrings();
  // The preview-size button's resting picture; left empty when the
  // bitmap is missing.
  void applyPictures();

  // Whether the preview-size button shows its hint; it starts without.
  bool imgViewShowsHint() const { return m_imgViewShowHint; }
  void setImgViewShowsHint(bool on) { m_imgViewShowHint = on; }

  Ui::ViewStep ui;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool m_imgViewShowHint = false;
};

}  // namespace vx
