#pragma once

// "Vornix Express Style Wizard": the modal dialog in which the user adds a
// style, changes one, deletes styles or changes their order. It works on a
// copy of the style list and writes "Styles.data" only when the user agrees
// to save on Finish; the caller reads the file again afterwards.

#include "document/StyleWizard.h"

#include <QDialog>
#include <QString>

#include <memory>

class QToolButton;

namespace Ui {
class TfrmStyleWiz;
}

namespace vx {

class TfrmStyleWiz final : public QDialog {
  Q_OBJECT

 public:
  // `styles` are copied; `htmlFolder` holds the sample page and the
  // backgrnd folder; Yes to the save question writes `stylesFile`.
  TfrmStyleWiz(const QList<TStyleChunk> &styles, const QString &htmlFolder, const QString &stylesFile,
               QWidget *parent = nullptr);
  ~TfrmStyleWiz() override;

  int ShowModal() { return exec(); }
  // Closing without Finish (Cancel, Esc, the close box) asks first when
  // something was changed.
  void reject() override;

  const TStyleWizard &Wizard() const { return m_wizard; }
  Ui::TfrmStyleWiz &ui() { return *m_ui; }

  // The page's file of the sample, in the HTML folder.
  static constexpr const char *kSampleFile = "~tmpprvw.html";

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void applyStrings();
  void applyPictures();
  void NextClick();
  void BackClick();
  void FinishClick();
  void showState();
  // Puts the current style into the details page's controls.
  void fillDetails();
  void fillList(int selected);
  // The style the user chose on the list page; -1 while none is chosen
  // (the list's current row alone, which the focus sets, is no choice).
  int chosenRow() const;
  void drawSwatch(QToolButton *swatch, TColor colour);
  void chooseColour(TStyleWizard::Colour which);
  void choosePicture();
  void DrawSample();
  bool SaveStyleList();

  std::unique_ptr<Ui::TfrmStyleWiz> m_ui;
  TStyleWizard m_wizard;
  QString m_htmlFolder;
  QString m_stylesFile;
  // The dialog is writing into its own controls: their change events are
  // no edits.
  bool m_filling = false;
};

}  // namespace vx
