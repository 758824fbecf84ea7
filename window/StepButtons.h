#pragma once

// The toolbar's four steps as buttons for the keyboard and for screen
// readers. Each lies over the words of its segment: Tab reaches it and shows
// the focus ring there, Space or Enter goes to the step (Left and Right go
// to the neighbouring steps), and it tells a screen reader which step it is
// and whether it is the current one. The mouse is left to the toolbar
// picture beneath, which answers a click by where it lands.

#include <QAbstractButton>
#include <QList>
#include <QObject>

namespace vx {

class TfrmMain;

class TStepButton final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TStepButton(QWidget *parent);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
};

class TStepButtons final : public QObject {
  Q_OBJECT

 public:
  // Made over the window's toolbar before the step panels, so Tab reaches
  // the steps first.
  explicit TStepButtons(TfrmMain &window);

  // Names from the string table (the fourth step's as the mode has it).
  void applyStrings();
  // In front of the lit segment, the current step checked.
  void sync();

  const QList<TStepButton *> &buttons() const { return m_buttons; }

 private:
  TfrmMain &m_window;
  QList<TStepButton *> m_buttons;
};

}  // namespace vx
