/*
 * Runs an open-file dialog with settings supplied by the concrete chooser. ShowModal asks the
 * subclass's setup() for the folder, suffix, filters and whether the file must exist, then stores
 * the chosen path and passes the filter number to chosenFilter(). Callers read the stored results
 * after mrOk.
 */
#include "app/ui/FileChoosers.h"

#include "app/Settings.h"
#include "desktop/MessageBox.h"

#include <QCoreApplication>

namespace vx {

int TFileChooserForm::ShowModal(QWidget *parent) {
  const Setup s = setup();
  FileChoice choice;
  choice.folder = AppFolder() + QLatin1Char('/') + s.folder;
  choice.filter = QtFileFilter(s.pipeFilter);
  choice.defaultSuffix = s.defaultSuffix;
  choice.mustExist = s.mustExist;
  choice.filterIndex = 1;
  int index = 1;
  const std::optional<QString> chosen = ChooseOpenFile(choice, parent, &index);
  // Let the window below repaint where the dialog was before the caller
  // starts copying or converting the chosen file.
  QCoreApplication::processEvents();
  Success = chosen.has_value();
  // After a cancel, FileName and the stored filter number keep their earlier values, so on a
  // reused object only Success or the return value tells the outcome.
  if (Success) {
    FileName = *chosen;
    // Filter numbers count from 1: picking the template entry gives TfrmOpenDlg a FilterIndex of
    // 2, while TfrmImagedlg ignores the number.
    chosenFilter(index);
  }
  return Success ? mrOk : mrCancel;
}

TFileChooserForm::Setup TfrmOpenDlg::setup() const {
  return {QStringLiteral("Save"), QStringLiteral("vxe"), true,
          QCoreApplication::translate("TFileChooserForm",
                                      "Vornix Express Files (*.vxe)|*.vxe|Vornix Express Template (*.vxt)|*.vxt")};
}

TFileChooserForm::Setup TfrmImagedlg::setup() const {
  return {QStringLiteral("HTMLFiles/graphics"), QString(), false,
          QCoreApplication::translate("TFileChooserForm",
                                      "All Graphic Files|*.jpg;*.bmp;*.gif;*.pcx;*.png;*.pcd;*.tif;*.tga;*.eps|jpeg|"
                                      "*.jpg|bmp|*.bmp|gif|*.gif|pcx|*.pcx|png|*.png|pcd|*.pcd|tif|*.tif|tga|*.tga|"
                                      "eps|*.eps")};
}

TFileChooserForm::Setup TfrmSoundDlg::setup() const {
  return {QStringLiteral("HTMLFiles/sounds"), QStringLiteral("wav"), true,
          QCoreApplication::translate("TFileChooserForm", "Wave Files (*.wav)|*.WAV|Midi Files (*.mid)|*.MID|Audio "
                                                          "Files (*.au)|*.AU|All Files (*.*)|*.*")};
}

}  // namespace vx
