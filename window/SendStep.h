#pragma once

// The send step of the main window (pnlSend): the server choice, the list of
// files to send, the logo check box, and the picture of the web with its
// turning arrows, the flashing page and the magnifier's pages. This class
// builds the panel and gives it its texts, pictures and cursors; what the
// controls and timers do is wired up by the window.

#include <QCursor>
#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace Ui {
class SendStep;
}

namespace vx {

class TPictureBox;

// The controls of the send step that its behaviour works with, by their
// names in the design.
struct SendControls {
  QComboBox *cmbServers;
  QToolButton *spdEditWWW;
  QListWidget *lstFiles;
  QCheckBox *chkLogo, *chkSendAll;
  TPictureBox *imgWebBack, *imgUpload, *imgUploadLeft, *imgUploadRight;
  TPictureBox *imgYourPage, *imgVantPage, *imgPartnerPage1, *imgPartnerPage2, *imgPartnerPage3;
  QLabel *lblMag, *lblUpDesc;
};

class TSendStep : public QWidget {
  Q_OBJECT

 public:
  explicit TSendStep(QWidget *parent = nullptr);
  ~TSendStep() override;

  // Captions from the string table; the magnifier starts on the maker's page.
  void applyStrings();
  // The web, its arrows, the page and the magnifier pictures from the bitmap
  // resources. Every bitmap that exists is drawn; a missing one leaves its
  // picture empty.
  void applyPictures();
  // The pointing hand over the magnifier's pages, which open in the browser.
  void applyCursors(const QCursor &hand);
  // The step's description, as on entering the step.
  void showDescription();
  // What an upload found, in the description's place: rich text, its links
  // handled by whoever listens to the label.
  void showResult(const QString &richText);

  // The five pictures that take turns under the magnifier, in web order:
  // the three partner pages, the maker's page, the user's page.
  QList<TPictureBox *> magnifierPictures() const;

  SendControls controls() const;

  QTimer timFlashPage;  // the flashing page, every 500 ms
  QTimer timWebAn;      // one frame of a web turn, every 250 ms
  QTimer timUpload;     // one frame of the page flying off, every 50 ms
 private:
  std::unique_ptr<Ui::SendStep> m_ui;
};

}  // namespace vx
