#pragma once

#include <QCursor>
#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSaveInfo;
}

namespace vx {

// "File Save Information": the advice to call a first page "Index", shown
// before a first save until the user ticks "Don't show this screen again.".
class TfrmSaveInfo final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSaveInfo(QWidget *parent = nullptr);
  ~TfrmSaveInfo() override;

  int ShowModal() { return exec(); }
  Ui::TfrmSaveInfo &ui() { return *m_ui; }

  // The pointer shown over the tutorial link; the main window hands in the
  // program's hand cursor once it has loaded it.
  static void SetLinkCursor(const QCursor &cursor);

  static constexpr int kLinkHelpContext = 102;

 public slots:
  // Esc and closing the window count as OK.
  void reject() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void btnJoyClick();

  std::unique_ptr<Ui::TfrmSaveInfo> m_ui;
};

}  // namespace vx
