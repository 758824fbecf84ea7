#pragma once

// Shared state and drawing helpers of the artwork generator: the art
// direction (colours, texts, numbers) read from resources/art/art.json, the
// table of required names, and the collection of finished outputs.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace art {

// One row of the name table.
struct Entry {
  QString kind;  // bitmap, cursor, sound, anim, gif
  QString name;
  int width = 0;
  int height = 0;
  QString extra;
};

// Lets a generator draw without a display: the offscreen platform unless
// another is asked for, and a private runtime folder when there is none,
// which keeps Qt quiet. Made before the QGuiApplication, kept while it runs.
class Headless {
 public:
  Headless();

 private:
  QTemporaryDir m_runtime;
};

// Reads the name table; false with a message on a malformed row.
bool readNameTable(const QString &path, std::vector<Entry> *entries, QString *error);

// The words drawn into pictures are the art direction's "lettering": its
// "texts" name where they are ("toolbar/steps", "web/partners/*/tagline":
// every string below), its "pictures" the pictures that show them. Each is
// a message of the program's translations in kLetteringContext, and the
// pictures are drawn again for each language; the entry of "texts" it
// comes from tells it apart from the same word elsewhere (the second line
// of the style wizard's title from the server wizard's).
inline constexpr char kLetteringContext[] = "Artwork";
using LetteringChange = std::function<QString(const QString &text, const QString &where)>;
// Every lettering text of `root`, given to `change`, which may replace it.
void forEachLettering(QJsonObject &root, const LetteringChange &change);
QStringList letteredPictures(const QJsonObject &root);

class Art {
 public:
  bool load(const QString &jsonPath, QString *error);
  // The lettering in another language: each text as `translate` gives it.
  void translateLettering(const LetteringChange &translate) {
    forEachLettering(m_root, translate);
  }
  const QJsonObject &root() const { return m_root; }

  QColor color(const QString &key) const;
  QJsonObject section(const QString &key) const { return m_root.value(key).toObject(); }
  QJsonArray rootArray(const QString &key) const { return m_root.value(key).toArray(); }
  QString family() const { return m_family; }

  // Liberation Sans at a pixel height; never smaller than the art
  // direction's smallest lettering.
  QFont font(int pixels, bool bold = false, bool italic = false) const;

  // Problems found while drawing (lettering that does not fit, sizes that
  // differ from the table); the generator fails when there are any.
  void problem(const QString &text) { m_problems << text; }
  const QStringList &problems() const { return m_problems; }

 private:
  QJsonObject m_root;
  QMap<QString, QColor> m_palette;
  QString m_family;
  int m_smallest = 9;
  QStringList m_problems;
};

// The generator's outputs, collected before they are written.
struct Outputs {
  QMap<QString, QImage> bitmaps;
  QMap<QString, QImage> cursors;
  QMap<QString, QPoint> hotSpots;
  QMap<QString, QByteArray> sounds;
  QMap<QString, std::vector<QImage>> anims;
  QMap<QString, int> animIntervals;
  QMap<QString, QImage> gifs;
  QMap<QString, QImage> icons;  // for the icon theme, not embedded
};

// The ratio of device pixels to picture pixels the pictures are drawn at:
// 1 for the pictures as the name table sizes them, 1.5 and 2 for screens
// that scale. The same drawing code makes every ratio; each picture keeps
// its size in picture pixels and gets more device pixels.
void setScale(double scale);
double scale();
// The device pixel that a picture coordinate falls on at the current ratio,
// rounded as Qt rounds where it puts a widget, so a piece cut here lies
// where the window shows it.
int devicePixel(double at);
// A coordinate moved to where its device pixel begins: a picture that the
// window lays at this place of a larger one is drawn from here, so its
// device pixels are the larger one's.
double snapped(double at);
// A picture's own rectangle in picture pixels, whatever its ratio, out to
// its last device pixel.
QRectF pictureRect(const QImage &img);

// A transparent ARGB picture of the given size in picture pixels, with
// enough device pixels for it at the current ratio (which it carries as its
// device pixel ratio, so a painter on it draws in picture pixels).
QImage canvas(int width, int height, const QColor &fill = Qt::transparent);
// A painter with antialiasing for shapes and text.
void prepare(QPainter &p);

QColor mix(const QColor &a, const QColor &b, double t);
QColor alpha(const QColor &c, double a);
QColor lighter(const QColor &c, double t);  // towards white
QColor darker(const QColor &c, double t);   // towards black

// A vertical gradient over a rectangle.
QLinearGradient vgrad(const QRectF &r, const QColor &top, const QColor &bottom);

// Fills a path with a vertical gradient, adds a soft highlight along its top
// (light from the top left) and a 1-pixel outline.
void fillShape(QPainter &p, const QPainterPath &path, const QColor &top, const QColor &bottom,
               const QColor &outline, double highlight = 0.35);
QPainterPath roundRect(const QRectF &r, double radius);

// Lettering in a box. Reports a problem when the text would be clipped.
enum class Align { Left, Center, Right };
void text(Art &art, QPainter &p, const QRectF &box, const QString &s, const QFont &f, const QColor &c,
          Align align = Align::Center, const QColor &shadow = Qt::transparent);
double textWidth(const QFont &f, const QString &s);

// A copy of part of a picture (areas outside it stay transparent), cut at
// the device pixels where the window puts a piece of that place and size.
QImage crop(const QImage &src, int x, int y, int w, int h);

// Drawing units shared by several pictures.
void drawPageIcon(QPainter &p, const QRectF &r, const Art &art, const QColor &header, bool picture = true);
void drawGlobe(QPainter &p, const QPointF &c, double r, const Art &art, bool meridians = true);
void drawStar(QPainter &p, const QPointF &c, double outer, double inner, const QColor &fill, int points = 5);
void drawCheck(QPainter &p, const QPointF &c, double r, const Art &art);

// Mascot poses; the figure is drawn in a 64 x 59 box facing right and may be
// scaled and mirrored by the caller's transform.
enum class Pose { Walk, Sit, Cheer };
void drawMascot(QPainter &p, const Art &art, Pose pose);

// The seven block kinds' small pictures, drawn in a 16 x 16 box.
void drawKindGlyph(QPainter &p, int kind, const QRectF &box, const QColor &ink, const QColor &accent);

// Picture groups. Each adds its outputs.
void makeToolbar(Art &art, Outputs &out);
void makeBricks(Art &art, Outputs &out);
void makeBuildArea(Art &art, Outputs &out);
void makeSendWeb(Art &art, Outputs &out);
void makeScreens(Art &art, Outputs &out);  // splash, About, wizards, Joy, logo, preview
void makeGlyphs(Art &art, Outputs &out);   // buttons, tree pictures, cursors, icons
void makeProgress(Art &art, Outputs &out);
void makeLogoButton(Art &art, Outputs &out);
void makeSounds(Art &art, Outputs &out);

// A labelled sheet of every picture at twice its size on the window's silver.
QImage contactSheet(const Art &art, const Outputs &out);

}  // namespace art
