#pragma once

// Shared checks for the tests of the main window's step panels: controls
// found by name, their places, texts, help numbers and tab order.

#include "app/Strings.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace steptest {

// The control of `panel` of that name in the design, as a `T`.
template <typename T = QWidget>
T *control(const QWidget *panel, const char *name) {
  return panel->findChild<T *>(QString::fromLatin1(name));
}

struct Place {
  const char *name;
  QRect rect;          // place in its parent and size
  bool grows = false;  // a caption that may widen to fit its text
};

inline void expectPlaces(QWidget *panel, std::initializer_list<Place> places) {
  for (const Place &p : places) {
    SCOPED_TRACE(p.name);
    QWidget *w = control(panel, p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), p.rect.topLeft());
    EXPECT_EQ(w->height(), p.rect.height());
    if (p.grows) {
      EXPECT_GE(w->width(), p.rect.width());
      EXPECT_GE(w->width(), w->sizeHint().width()) << "caption cut off";
    } else {
      EXPECT_EQ(w->width(), p.rect.width());
    }
  }
}

// The caption of a label or button, or a control's hint.
enum class What { Caption, Hint };

inline QString textOf(QWidget *w, What what) {
  if (what == What::Hint) return w->toolTip();
  if (auto *label = qobject_cast<QLabel *>(w)) return label->text();
  if (auto *button = qobject_cast<QAbstractButton *>(w)) return button->text();
  return QString();
}

inline void setTextOf(QWidget *w, What what, const QString &text) {
  if (what == What::Hint) {
    w->setToolTip(text);
  } else if (auto *label = qobject_cast<QLabel *>(w)) {
    label->setText(text);
  } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
    button->setText(text);
  }
}

struct Text {
  const char *name;
  int entry;
  What what = What::Caption;
};

// Overwrites each text, runs `apply` and expects every text from its
// string-table entry, so a text the apply step forgets shows up.
template <class Apply>
void expectTextsApplied(QWidget *panel, std::initializer_list<Text> texts, Apply apply) {
  for (const Text &t : texts) {
    QWidget *w = control(panel, t.name);
    ASSERT_NE(w, nullptr) << t.name;
    setTextOf(w, t.what, QStringLiteral("design text"));
  }
  apply();
  for (const Text &t : texts) {
    SCOPED_TRACE(t.name);
    const QString want = vx::LoadStr(t.entry);
    EXPECT_FALSE(want.isEmpty()) << "entry " << t.entry;
    EXPECT_EQ(textOf(control(panel, t.name), t.what), want);
  }
}

struct Number {
  const char *name;
  const char *property;  // "tag" or "helpContext"
  int value;
};

inline void expectNumbers(QWidget *panel, std::initializer_list<Number> numbers) {
  for (const Number &n : numbers) {
    SCOPED_TRACE(std::string(n.name) + "." + n.property);
    QWidget *w = control(panel, n.name);
    ASSERT_NE(w, nullptr);
    const QVariant v = w->property(n.property);
    ASSERT_TRUE(v.isValid());
    EXPECT_EQ(v.toInt(), n.value);
  }
}

// The named controls in the order Tab visits them.
inline QStringList tabOrder(QWidget *panel, const QStringList &names) {
  QStringList seen;
  QWidget *w = panel;
  do {
    w = w->nextInFocusChain();
    if (names.contains(w->objectName()) && !seen.contains(w->objectName()) && (w->focusPolicy() & Qt::TabFocus))
      seen << w->objectName();
  } while (w != panel);
  return seen;
}

}  // namespace steptest
