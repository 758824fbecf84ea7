/*
 * Each notification from the page model becomes one text line in a shared log, so a test can
 * compare both the requests and their order. Payloads too bulky for a line are kept in fields
 * beside it, holding the latest value.
 */
#pragma once

// A window stand-in that writes down what the page model asked it to show.

#include "document/PageObserver.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <functional>

class RecordingObserver : public vx::PageObserver {
 public:
  QStringList calls;  // one line per request, in order
  // Works both ways: a test seeds it as the text the model reads through ViewHTML(), and
  // ViewHTMLChanged() overwrites it with the result.
  QByteArray viewHTML;
  QStringList styleEntries;
  QImage thumbnail;
  // Run in place of the style wizard.
  std::function<void()> wizard;

  void SelectedBlockChanged(int p) override { calls << QStringLiteral("select %1").arg(p); }
  void PageCleared() override { calls << QStringLiteral("cleared"); }
  void BlockLoaded(int p) override { calls << QStringLiteral("loaded %1").arg(p); }
  void DocumentNameChanged(const QString &c) override { calls << QStringLiteral("caption ") + c; }
  void LogoChanged(bool on) override { calls << QStringLiteral("logo %1").arg(on); }
  void TitleLoaded(const QByteArray &t) override { calls << QStringLiteral("title ") + QString::fromUtf8(t); }
  QByteArray ViewHTML() const override { return viewHTML; }
  void ViewHTMLChanged(const QByteArray &h) override {
    viewHTML = h;
    calls << QStringLiteral("view html");
  }
  void StyleListChanged(const QStringList &e, int sel) override {
    styleEntries = e;
    calls << QStringLiteral("styles shown %1").arg(sel);
  }
  void StyleSelected(int i) override { calls << QStringLiteral("style %1").arg(i); }
  // The flag is inverted: applying true logs "styles enabled 0", since the list is off meanwhile.
  void StyleApplying(bool on) override { calls << QStringLiteral("styles enabled %1").arg(!on); }
  void EditStyles() override {
    calls << QStringLiteral("wizard");
    // Runs after the log entry; the check matters because calling an empty std::function throws.
    if (wizard) wizard();
  }
  void ThumbnailReady(const QImage &t) override {
    thumbnail = t;
    calls << QStringLiteral("thumbnail %1x%2").arg(t.width()).arg(t.height());
  }
  void DocumentSaved(const QString &f) override { calls << QStringLiteral("saved ") + f; }
};
