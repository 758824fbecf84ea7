#pragma once

// The view step of the main window (pnlView): the page shown rendered on the
// "Web" tab and as HTML text on the "HTML" tab, the page title box, and the
// style bar with the style list, "Edit Styles" and the preview-size button.
// This class builds the panel and gives it its texts and pictures; what the
// controls do is wired up by the window.

#include <QWidget>

#include <memory>

class QFrame;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace Ui {
class ViewStep;
}

namespace vx {

class THtmlViewer;
class TPictureBox;

// The controls of the view step that its behaviour works with, by their
// names in the design.
struct ViewControls {
  QTabWidget *pagePreview;
  QWidget *tabWebView, *tabHTML;
  THtmlViewer *ctlHTML;
  QPlainTextEdit *memHTML;
  QLineEdit *txtTitle;
  QFrame *panStyles;
  QListWidget *lstStyles;
  QPushButton *btnEditStyle;
  TPictureBox *imgView;
};

class TViewStep : public QWidget {
  Q_OBJECT

 public:
  // The style list shows its entries in this many columns.
  static constexpr int kStyleColumns = 6;
  static constexpr int kStyleItemHeight = 14;

  explicit TViewStep(QWidget *parent = nullptr);
  ~TViewStep() override;

  // Captions, tab titles and hints from the string table, and the font
  // family (entry 32) for the panel, its titles and the page display.
  void applyStrings();
  // The preview-size button's resting picture; left empty when the
  // bitmap is missing.
  void applyPictures();

  // The page's HTML text (lines ended by CR LF), hand edits in the box
  // included. The program writes it with setHtmlText; the box shows it as
  // soon as it is on screen (filling a box with a long page is slow, and the
  // "Web" tab is the one seen first).
  QByteArray htmlText() const;
  void setHtmlText(const QByteArray &html);

  // Whether the preview-size button shows its hint; it starts without.
  bool imgViewShowsHint() const { return m_imgViewShowHint; }
  void setImgViewShowsHint(bool on) { m_imgViewShowHint = on; }

  ViewControls controls() const;

 signals:
  // The user changed the HTML text in its box (the program's own writing
  // never says so).
  void htmlEdited();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::unique_ptr<Ui::ViewStep> m_ui;
  // Puts the text into the box, as the program.
  void fillBox();

  bool m_imgViewShowHint = false;
  mutable QByteArray m_html;
  // The user changed the box since it last showed m_html.
  mutable bool m_boxEdited = false;
  // The box does not show m_html yet.
  bool m_boxBehind = false;
  bool m_fillingBox = false;
};

}  // namespace vx
