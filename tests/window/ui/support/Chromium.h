#pragma once

// Debian's chromium, headless, driven over its DevTools pipe: pages shown at
// a given width, screenshots of them and scripts run in them. One browser
// serves a whole test; every wait is bounded and says what it waited for.

#include <QImage>
#include <QJsonObject>
#include <QJsonValue>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vxtest {

class Chromium final {
 public:
  Chromium();
  ~Chromium();
  Chromium(const Chromium &) = delete;
  Chromium &operator=(const Chromium &) = delete;

  // Starts the browser: the chromium on PATH (or VX_CHROMIUM), with a new
  // empty profile and nothing that reaches out to the network. False, with
  // the reason in error(), when it does not answer.
  bool start();
  const QString &error() const { return m_error; }

  // Shows `url` in a tab `width` pixels wide (its height as tall as the page
  // is, at least `minHeight`) and waits for its load event. False with
  // error() when it did not load.
  bool show(const QString &url, int width, int minHeight = 100);
  // The page shown, as drawn, whole: as wide as the tab, as tall as the page.
  QImage screenshot();
  // The value of a script run in the page shown (a promise is waited for).
  // Null with error() when it threw or took too long.
  QJsonValue evaluate(const QString &expression, int msecs = 30000);

 private:
  QJsonObject call(const QString &method, const QJsonObject &params, bool inPage, int msecs = 30000);
  bool waitForEvent(const QString &method, int msecs);
  bool readMessage(QJsonObject &message, int msecs);

  QString m_error;
  QTemporaryDir m_profile;
  qint64 m_pid = -1;
  int m_toBrowser = -1, m_fromBrowser = -1;
  QByteArray m_pending;
  QList<QJsonObject> m_events;
  int m_nextId = 0;
  QString m_session;
  QString m_target;
  int m_width = 0;
};

}  // namespace vxtest
