#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TfrmAbout;
}

namespace vx {

// The About box: the program's picture, version and copyright. Typing the
// hidden word (nobody sees the box it goes into) turns it into a greeting.
// A click anywhere closes it; it has no buttons, so Enter and Esc do not.
class TfrmAbout final : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAbout(QWidget *parent = nullptr);
  ~TfrmAbout() override;

  static QString HiddenWord();
  int ShowModal() { return exec(); }

  Ui::TfrmAbout &ui() { return *m_ui; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void txtHeheChange(const QString &text);

  std::unique_ptr<Ui::TfrmAbout> m_ui;
};

}  // namespace vx
