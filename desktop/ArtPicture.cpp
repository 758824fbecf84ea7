#include "desktop/ArtPicture.h"

#include "platform/Resources.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace vx {

namespace {

// Lives on the label: before each paint, draws the picture again when the
// label's screen wants another ratio than the one it shows.
class ArtLabel final : public QObject {
 public:
  static constexpr const char *kName = "vx-art-label";

  ArtLabel(QLabel *label, const QString &name) : QObject(label), m_label(label), m_name(name) {
    setObjectName(QLatin1String(kName));
  }

  void show(const QString &name) {
    m_name = name;
    m_shown = 0;
    refresh();
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == m_label && event->type() == QEvent::Paint) refresh();
    return false;
  }

 private:
  void refresh() {
    const qreal ratio = Resources::artScale(m_label->devicePixelRatioF());
    if (ratio == m_shown) return;
    const QImage picture = Resources::bitmap(m_name, ratio);
    if (picture.isNull()) return;
    m_shown = ratio;
    m_label->setPixmap(QPixmap::fromImage(picture));
  }

  QLabel *m_label;
  QString m_name;
  qreal m_shown = 0;
};

}  // namespace

QIcon ArtIcon(const QString &name) {
  QIcon icon;
  for (const qreal ratio : Resources::scales()) {
    const QImage picture = Resources::bitmap(name, ratio);
    // A picture drawn at one ratio only comes back at 1x for every ratio.
    if (!picture.isNull() && picture.devicePixelRatio() == ratio) icon.addPixmap(QPixmap::fromImage(picture));
  }
  return icon;
}

bool ShowArt(QLabel *label, const QString &name) {
  if (Resources::bitmap(name).isNull()) return false;
  auto *art = static_cast<ArtLabel *>(
      label->findChild<QObject *>(QLatin1String(ArtLabel::kName), Qt::FindDirectChildrenOnly));
  if (!art) {
    art = new ArtLabel(label, name);
    label->installEventFilter(art);
  }
  art->show(name);
  return true;
}

}  // namespace vx
