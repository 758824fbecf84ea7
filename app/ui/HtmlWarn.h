#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmHTMLWarn;
}

namespace vx {

// "HTML Change Alert": asked at the first hand edit of a page's HTML.
// Answer() is true for Yes; Enter, Esc and closing it any other way count
// as No.
class TfrmHTMLWarn final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmHTMLWarn(QWidget *parent = nullptr);
  ~TfrmHTMLWarn() override;

  int ShowModal() { return exec(); }
  bool Answer() const { return m_answer; }
  Ui::TfrmHTMLWarn &ui() { return *m_ui; }

 public slots:
  // Esc and closing the window count as No.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;

 private:
  void finish(bool answer);

  std::unique_ptr<Ui::TfrmHTMLWarn> m_ui;
  bool m_answer = false;
};

}  // namespace vx
