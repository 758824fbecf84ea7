#include "window/StepButtons.h"

#include "app/Strings.h"
#include "window/FocusRing.h"
#include "window/MainWindow.h"

#include <QKeyEvent>
#include <QPainter>

namespace vx {

namespace {

// Where the words of each step stand on the toolbar.
const QRect kStepPlaces[4] = {{14, 5, 104, 86}, {149, 5, 104, 86}, {275, 5, 104, 86}, {401, 5, 104, 86}};

}  // namespace

TStepButton::TStepButton(QWidget *parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::TabFocus);
  setCheckable(true);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TStepButton::paintEvent(QPaintEvent *) {
  // The toolbar beneath shows the step; only the focus is drawn here.
  if (!hasFocus()) return;
  QPainter p(this);
  paintFocusRing(p, rect());
}

void TStepButton::keyPressEvent(QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: click(); return;
      case Qt::Key_Left: focusNextPrevChild(false); return;
      case Qt::Key_Right: focusNextPrevChild(true); return;
      default: break;
    }
  }
  QAbstractButton::keyPressEvent(event);
}

TStepButtons::TStepButtons(TfrmMain &window) : QObject(&window), m_window(window) {
  QWidget *toolbar = window.ui.pnlTopDog;
  for (int step = 0; step < 4; ++step) {
    auto *button = new TStepButton(toolbar);
    button->setObjectName(QStringLiteral("btnStep%1").arg(step + 1));
    button->setGeometry(kStepPlaces[step]);
    connect(button, &QAbstractButton::clicked, this, [this, step] {
      m_window.ShowRedPill(step);
      // A refused change leaves the step it was on checked.
      sync();
    });
    m_buttons << button;
  }
  for (int step = 1; step < 4; ++step) QWidget::setTabOrder(m_buttons[step - 1], m_buttons[step]);
}

void TStepButtons::applyStrings() {
  const QString description = LoadStr(7125);
  for (int step = 0; step < 4; ++step) {
    const int words = step == 3 && m_window.PluginMode ? 7124 : 7120 + step;
    m_buttons[step]->setText(LoadStr(7119).arg(step + 1).arg(LoadStr(words)));
    m_buttons[step]->setAccessibleDescription(description);
  }
}

void TStepButtons::sync() {
  // The sent step lights the logo; the send step's button stays the one
  // that shows where the user is.
  const int current = std::min(m_window.CurrentStep, 3);
  for (int step = 0; step < 4; ++step) {
    m_buttons[step]->setChecked(step == current);
    m_buttons[step]->raise();
  }
  // A control that had the focus went with its step, and the focus fell
  // onto the first step of the toolbar (or, before the window first shows,
  // nothing has it yet): it rests on the step shown, where Enter keeps the
  // user where they are. The window's own focus is asked, so this holds
  // also while another window is active.
  QWidget *focus = m_window.focusWidget();
  const qsizetype at = m_buttons.indexOf(qobject_cast<TStepButton *>(focus));
  if (!focus || (at >= 0 && at != current)) m_buttons[current]->setFocus(Qt::OtherFocusReason);
}

}  // namespace vx
