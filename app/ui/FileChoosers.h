#pragma once

// The three open-file choosers of the program. Each runs one open dialog
// (through the platform's dialog seam, so tests answer it) and keeps what
// the user chose for its caller to read:
//
//   TfrmOpenDlg dlg;
//   if (dlg.ShowModal(this) == mrOk && dlg.FilterIndex == 1) ...  // a page
//
// Each starts with an empty file name and the first filter.

#include <QString>

class QWidget;

namespace vx {

class TFileChooserForm {
 public:
  virtual ~TFileChooserForm() = default;

  // Runs the dialog; mrOk when a file was chosen, else mrCancel.
  int ShowModal(QWidget *parent = nullptr);

  QString FileName;      // the chosen file's full path
  bool Success = false;  // a file was chosen

 protected:
  struct Setup {
    QString folder;         // below AppFolder
    QString defaultSuffix;  // without the dot
    bool mustExist;
    QString pipeFilter;     // "Text|*.a;*.b|..."
  };
  virtual Setup setup() const = 0;
  virtual void chosenFilter(int) {}
};

// A page document (filter 1) or a template (filter 2) from the Save folder.
class TfrmOpenDlg final : public TFileChooserForm {
 public:
  int FilterIndex = 1;
  static constexpr int kDocumentFilter = 1;
  static constexpr int kTemplateFilter = 2;

 protected:
  Setup setup() const override;
  void chosenFilter(int index) override { FilterIndex = index; }
};

// A picture from the HTML folder's graphics; a typed name of a file that
// does not exist is accepted.
class TfrmImagedlg final : public TFileChooserForm {
 protected:
  Setup setup() const override;
};

// A sound from the HTML folder's sounds.
class TfrmSoundDlg final : public TFileChooserForm {
 public:
  int FilterIndex = 1;

 protected:
  Setup setup() const override;
  void chosenFilter(int index) override { FilterIndex = index; }
};

}  // namespace vx
