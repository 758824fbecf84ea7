#pragma once

// "Upload Successful": shown after an upload has stored every file, until
// the user ticks "Don't show this screen again." and presses OK.

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmJoy;
}

namespace vx {

class TfrmJoy final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmJoy(QWidget *parent = nullptr);
  ~TfrmJoy() override;

  // Whether the dialog is to be shown: unless General\ShowJoy is "No".
  static bool Wanted();

  int ShowModal() { return exec(); }
  Ui::TfrmJoy &ui() { return *m_ui; }

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void butOKClick();

  std::unique_ptr<Ui::TfrmJoy> m_ui;
};

}  // namespace vx
