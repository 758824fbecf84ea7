#pragma once

// The view step's page display: a QTextBrowser set up the way the preview
// needs it (white page, serif body text, monospaced preformatted text, a
// single sunken border, text that can be selected, no navigation of its own).
//
// For now it shows pages with QTextBrowser's own HTML support. The page
// renderer that knows what that subset lacks (body background pictures and
// colours, pictures looked up under the HTML folder regardless of case) lives
// in platform/ and takes over the drawing once it exists; the settings kept
// here are the ones the window sets on the display and stay the same.

#include <QColor>
#include <QString>
#include <QTextBrowser>

namespace vx {

class THtmlViewer : public QTextBrowser {
  Q_OBJECT
  Q_PROPERTY(QString defaultFontName READ defaultFontName WRITE setDefaultFontName)
  Q_PROPERTY(QString preFontName READ preFontName WRITE setPreFontName)
  Q_PROPERTY(QColor defaultBackground READ defaultBackground WRITE setDefaultBackground)

 public:
  explicit THtmlViewer(QWidget *parent = nullptr);

  // The family of body text that the page does not style itself.
  QString defaultFontName() const { return m_defaultFontName; }
  void setDefaultFontName(const QString &name);
  // The family of PRE, TT, CODE and similar text.
  QString preFontName() const { return m_preFontName; }
  void setPreFontName(const QString &name);
  // The page colour when the page gives none.
  QColor defaultBackground() const { return m_defaultBackground; }
  void setDefaultBackground(const QColor &colour);

 protected:
  // The display keeps its own page fonts when the window's font changes.
  void changeEvent(QEvent *event) override;

 private:
  void applyLook();

  QString m_defaultFontName = QStringLiteral("Times New Roman");
  QString m_preFontName = QStringLiteral("Courier New");
  QColor m_defaultBackground = Qt::white;
};

}  // namespace vx
