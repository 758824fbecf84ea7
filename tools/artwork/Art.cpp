/*
 * Loads the art direction and the name table, and supplies the drawing helpers from which pictures
 * are put together. Art::load has to succeed before colours and fonts are asked for, since it
 * fills the palette, the family and the smallest size. Trouble met while drawing is gathered
 * through Art::problem and drawing continues. The ratio given to setScale is shared by canvas,
 * crop, text and the pixel helpers, so it is set before a canvas is made and left alone until that
 * picture is finished. The draw functions save and restore the painter, leaving the caller's pen,
 * brush and transform as they were.
 */
#include "Art.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>

namespace art {

// Both variables are set only when empty, so a platform or runtime folder chosen outside wins.
Headless::Headless() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && m_runtime.isValid()) {
    // Qt expects the runtime folder to be open to its owner alone. The folder is deleted together
    // with this object, which is why the object has to outlive the application.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
  }
}

// Rows are appended as they are read, so those ahead of a malformed row are already in entries
// when this returns false. Blank lines and # lines are skipped but counted, which keeps the number
// in the message equal to the line in the file.
bool readNameTable(const QString &path, std::vector<Entry> *entries, QString *error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  static const QStringList kinds = {QStringLiteral("bitmap"), QStringLiteral("cursor"), QStringLiteral("sound"),
                                    QStringLiteral("anim"), QStringLiteral("gif"),
                                    QStringLiteral("icon")};
  QTextStream in(&file);
  int line = 0;
  while (!in.atEnd()) {
    ++line;
    const QString raw = in.readLine().trimmed();
    if (raw.isEmpty() || raw.startsWith(QLatin1Char('#'))) continue;
    // The row was trimmed, so splitting at runs of whitespace yields no empty fields. Four fields
    // are required, a fifth becomes extra and further ones are ignored.
    const QStringList f = raw.split(QRegularExpression(QStringLiteral("\\s+")));
    if (f.size() < 4 || !kinds.contains(f[0])) {
      *error = QStringLiteral("%1:%2: malformed row").arg(path).arg(line);
      return false;
    }
    Entry e;
    e.kind = f[0];
    e.name = f[1];
    // A dash means no size and is stored as 0: the fields "32 -" give width 32 and height 0. Text
    // that is not a number also becomes 0, without an error.
    e.width = f[2] == QLatin1String("-") ? 0 : f[2].toInt();
    e.height = f[3] == QLatin1String("-") ? 0 : f[3].toInt();
    e.extra = f.size() > 4 ? f[4] : QString();
    entries->push_back(e);
  }
  return true;
}

namespace {

// Works down through arrays and objects and returns a changed copy. Only string values reach
// change; object keys, numbers, booleans and null come back as they were.
QJsonValue changeStrings(const QJsonValue &v, const std::function<QString(const QString &)> &change) {
  if (v.isString()) return change(v.toString());
  if (v.isArray()) {
    QJsonArray a;
    for (const QJsonValue &e : v.toArray()) a.append(changeStrings(e, change));
    return a;
  }
  if (v.isObject()) {
    QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) it.value() = changeStrings(it.value(), change);
    return o;
  }
  return v;
}

// The value at `path` below `v` changed, "*" standing for every element of
// an array.
QJsonValue changeAt(const QJsonValue &v, QStringList path, const std::function<QString(const QString &)> &change) {
  // The path is used up, so every string from here down is changed. An entry may therefore name
  // one text or a whole branch.
  if (path.isEmpty()) return changeStrings(v, change);
  const QString head = path.takeFirst();
  if (head == QLatin1String("*") && v.isArray()) {
    QJsonArray a;
    for (const QJsonValue &e : v.toArray()) a.append(changeAt(e, path, change));
    return a;
  }
  if (!v.isObject()) return v;
  QJsonObject o = v.toObject();
  // A missing key is not inserted, so a path that leads nowhere leaves the tree as it was.
  if (o.contains(head)) o.insert(head, changeAt(o.value(head), path, change));
  return o;
}

QJsonObject lettering(const QJsonObject &root) { return root.value(QStringLiteral("lettering")).toObject(); }

}  // namespace

void forEachLettering(QJsonObject &root, const LetteringChange &change) {
  // The list of paths is a copy taken before the loop, so replacing root inside the loop does not
  // disturb it. If two entries reach the same string, the second call receives what the first one
  // returned.
  for (const QJsonValue &entry : lettering(root).value(QStringLiteral("texts")).toArray()) {
    const QString where = entry.toString();
    root = changeAt(root, where.split(QLatin1Char('/')), [&](const QString &text) { return change(text, where); })
               .toObject();
  }
}

QStringList letteredPictures(const QJsonObject &root) {
  QStringList names;
  for (const QJsonValue &v : lettering(root).value(QStringLiteral("pictures")).toArray()) names << v.toString();
  return names;
}

// Needs a running QGuiApplication, because it uses the font database. On failure it returns false
// with a message in error; when the font is what is missing, the root and the palette have already
// been filled.
bool Art::load(const QString &jsonPath, QString *error) {
  QFile file(jsonPath);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1").arg(jsonPath);
    return false;
  }
  QJsonParseError pe;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &pe);
  if (!doc.isObject()) {
    *error = QStringLiteral("%1: %2").arg(jsonPath, pe.errorString());
    return false;
  }
  m_root = doc.object();
  const QJsonObject pal = section(QStringLiteral("palette"));
  // The values are whatever QColor can parse from a string. One it cannot parse is stored as an
  // invalid colour and still counts as present in color().
  for (auto it = pal.begin(); it != pal.end(); ++it) m_palette.insert(it.key(), QColor(it.value().toString()));
  const QJsonObject font = section(QStringLiteral("font"));
  m_family = font.value(QStringLiteral("family")).toString(QStringLiteral("Liberation Sans"));
  m_smallest = font.value(QStringLiteral("smallest")).toInt(9);
  // Load the font files themselves, so the lettering never depends on what
  // the font configuration of the build machine happens to offer.
  for (const QJsonValue &v : font.value(QStringLiteral("files")).toArray())
    if (QFile::exists(v.toString())) QFontDatabase::addApplicationFont(v.toString());
  // Qt would quietly substitute another family for a missing one, and every measured width would
  // shift, so loading fails instead.
  if (!QFontDatabase::families().contains(m_family)) {
    *error = QStringLiteral("font %1 is not installed (Debian package fonts-liberation2)").arg(m_family);
    return false;
  }
  return true;
}

// An unknown key is recorded and magenta returned, so one run can collect several missing colours.
// Recording from a const method takes the cast, so the Art object itself must not be declared
// const.
QColor Art::color(const QString &key) const {
  const auto it = m_palette.find(key);
  if (it == m_palette.end()) {
    const_cast<Art *>(this)->problem(QStringLiteral("palette has no colour %1").arg(key));
    return Qt::magenta;
  }
  return *it;
}

// A size below the limit is recorded and raised: with a smallest of 9, asking for 7 adds a problem
// and returns a font of 9 pixels.
QFont Art::font(int pixels, bool bold, bool italic) const {
  if (pixels < m_smallest) {
    const_cast<Art *>(this)->problem(QStringLiteral("lettering of %1 px is below %2 px").arg(pixels).arg(m_smallest));
    pixels = m_smallest;
  }
  QFont f(m_family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setItalic(italic);
  f.setHintingPreference(QFont::PreferVerticalHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

namespace {
// Has to stay above zero, since snapped and text divide by it.
double g_scale = 1;
}

void setScale(double scale) { g_scale = scale; }
double scale() { return g_scale; }

// At a ratio of 1.5, coordinate 3 gives 4.5 and rounds to device pixel 5.
int devicePixel(double at) { return qRound(at * g_scale); }

// Carrying on that example, device pixel 5 begins at 5 / 1.5, so 3 moves to about 3.33.
double snapped(double at) { return devicePixel(at) / g_scale; }

QRectF pictureRect(const QImage &img) {
  // Every device pixel of it, so a fill reaches its last column and row.
  const double ratio = img.devicePixelRatio();
  // At 1.5 a canvas 95 wide has 143 columns, which makes this rectangle 95.33 wide; a fill of only
  // 95 would leave the last column partly covered.
  return QRectF(0, 0, img.width() / ratio, img.height() / ratio);
}

QImage canvas(int width, int height, const QColor &fill) {
  // Whole device pixels that cover the picture wherever it lies: at 1.5 a
  // picture 95 wide spans 142 or 143 of them, by where its left edge falls.
  const auto cover = [](int n) { return static_cast<int>(std::ceil(n * g_scale - 1e-6)); };
  // The tiny amount taken off before rounding up keeps floating-point noise from adding a column:
  // 30.0000000001 stays 30, while 142.5 still becomes 143.
  QImage img(cover(width), cover(height), QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(g_scale);
  img.fill(fill);
  return img;
}

// The hints stay on the painter until it is restored, so drawMascot and drawKindGlyph call this
// after their own save.
void prepare(QPainter &p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Each channel, alpha included, moves in a straight line from a at 0 to b at 1. From 200 to 255 at
// 0.25 gives 213.75, rounded to 214. Nothing clamps t, so keep it between 0 and 1 or a channel may
// leave its range.
QColor mix(const QColor &a, const QColor &b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                lerp(a.alpha(), b.alpha()));
}

// Replaces the colour's opacity instead of multiplying it, so a half-transparent colour given 1
// becomes opaque.
QColor alpha(const QColor &c, double a) {
  QColor r = c;
  r.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
  return r;
}

// The target white or black takes over the alpha of c, so mixing changes the shade but not the
// transparency.
QColor lighter(const QColor &c, double t) { return mix(c, QColor(255, 255, 255, c.alpha()), t); }
QColor darker(const QColor &c, double t) { return mix(c, QColor(0, 0, 0, c.alpha()), t); }

// The gradient is tied to the coordinates of r; anything painted above or below that rectangle
// gets a flat end colour.
QLinearGradient vgrad(const QRectF &r, const QColor &top, const QColor &bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

QPainterPath roundRect(const QRectF &r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

// Paints gradient, sheen and outline in that order, so the sheen does not wash out the outline. A
// highlight of 0 or a fully transparent outline leaves out its layer.
void fillShape(QPainter &p, const QPainterPath &path, const QColor &top, const QColor &bottom,
               const QColor &outline, double highlight) {
  const QRectF r = path.boundingRect();
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(vgrad(r, top, bottom));
  p.drawPath(path);
  if (highlight > 0) {
    // Light from the top left: a soft sheen over the upper part. The clip
    // is the caller's again afterwards, so the outline stays inside it too.
    p.save();
    // Intersecting adds the path to a clip the caller may have set; replacing that clip would let
    // the sheen spill outside it.
    p.setClipPath(path, Qt::IntersectClip);
    // For a shape 40 x 20 the sheen runs from the top left corner to a point 10 right and 12 down,
    // and is fully transparent beyond it.
    QLinearGradient sheen(r.topLeft(), QPointF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.6));
    sheen.setColorAt(0, alpha(Qt::white, highlight));
    sheen.setColorAt(1, alpha(Qt::white, 0));
    p.setBrush(sheen);
    p.drawRect(r);
    p.restore();
  }
  if (outline.alpha() > 0) {
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so half a pixel of outline lies outside the shape's bounds.
    p.setPen(QPen(outline, 1.0));
    p.drawPath(path);
  }
  p.restore();
}

double textWidth(const QFont &f, const QString &s) { return QFontMetricsF(f).horizontalAdvance(s); }

// Draws a single line of text. One that does not fit is reported and still drawn, without being
// shortened or clipped here.
void text(Art &art, QPainter &p, const QRectF &box, const QString &s, const QFont &f, const QColor &c, Align align,
          const QColor &shadow) {
  const QFontMetricsF fm(f);
  const double w = fm.horizontalAdvance(s);
  // The width may exceed the box only by rounding noise, the height by 2.5: in a box 12 high, a
  // font height of 14.4 passes and 14.6 is reported.
  if (w > box.width() + 0.01 || fm.height() > box.height() + 2.5)
    art.problem(QStringLiteral("lettering \"%1\" (%2 x %3) does not fit its box %4 x %5")
                    .arg(s)
                    .arg(w, 0, 'f', 1)
                    .arg(fm.height(), 0, 'f', 1)
                    .arg(box.width())
                    .arg(box.height()));
  double x = box.left();
  if (align == Align::Center) x = box.left() + (box.width() - w) / 2;
  if (align == Align::Right) x = box.right() - w;
  // Centre the line (capitals and descenders alike, so lines of one box
  // share a baseline) and land on whole device pixels, which keeps stems
  // crisp at every ratio.
  double baseline = box.top() + (box.height() - (fm.ascent() + fm.descent())) / 2 + fm.ascent();
  const double ratio = g_scale;
  // At 1.5 a baseline of 14.2 becomes 21.3 device pixels, rounds to 21 and returns as 14. This
  // holds only while the painter's transform adds no fractional shift or scale.
  baseline = std::round(baseline * ratio) / ratio;
  x = std::round(x * ratio) / ratio;
  p.save();
  p.setFont(f);
  // The shadow goes first, one picture pixel right and down, so the letters cover it.
  if (shadow.alpha() > 0) {
    p.setPen(shadow);
    p.drawText(QPointF(x + 1, baseline + 1), s);
  }
  p.setPen(c);
  p.drawText(QPointF(x, baseline), s);
  p.restore();
}

// Both edges are rounded and the size is their difference, so neighbouring pieces meet without gap
// or overlap. At 1.5, pieces 3 wide at 0 and 3 cover device columns 0 to 4 and 5 to 8, five and
// four of them. The source has to be drawn at the current ratio.
QImage crop(const QImage &src, int x, int y, int w, int h) {
  const int left = devicePixel(x), top = devicePixel(y);
  // Outside the source the copy is zero: transparent.
  QImage out = src.copy(left, top, devicePixel(x + w) - left, devicePixel(y + h) - top);
  out.setDevicePixelRatio(g_scale);
  return out;
}

// Measures are fractions of r with lower limits in picture pixels, so the parts stay visible in a
// small icon. From the bar down, y carries the place where the next part starts.
void drawPageIcon(QPainter &p, const QRectF &r, const Art &art, const QColor &header, bool picture) {
  // A sheet of paper with a folded corner, a coloured title bar, a small
  // picture and lines of text.
  const double fold = std::max(4.0, r.width() * 0.2);
  QPainterPath sheet;
  sheet.moveTo(r.topLeft());
  sheet.lineTo(r.right() - fold, r.top());
  sheet.lineTo(r.right(), r.top() + fold);
  sheet.lineTo(r.bottomRight());
  sheet.lineTo(r.bottomLeft());
  sheet.closeSubpath();
  p.save();
  fillShape(p, sheet, art.color(QStringLiteral("white")), art.color(QStringLiteral("grey1")),
            art.color(QStringLiteral("grey4")), 0);
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  corner.closeSubpath();
  fillShape(p, corner, art.color(QStringLiteral("grey2")), art.color(QStringLiteral("grey3")),
            art.color(QStringLiteral("grey4")), 0);
  const double m = std::max(2.0, r.width() * 0.12);
  // The width leaves room for the fold: on a sheet 40 wide the fold begins at 32 and the bar ends
  // at 30.4.
  const QRectF bar(r.left() + m, r.top() + m, r.width() - 2 * m - fold * 0.6, std::max(2.0, r.height() * 0.1));
  p.setPen(Qt::NoPen);
  p.setBrush(header);
  p.drawRoundedRect(bar, 1, 1);
  double y = bar.bottom() + std::max(2.0, r.height() * 0.08);
  if (picture) {
    const QRectF pic(r.left() + m, y, r.width() * 0.42, r.height() * 0.26);
    p.setBrush(vgrad(pic, art.color(QStringLiteral("bluePale")), art.color(QStringLiteral("blueLight"))));
    p.drawRect(pic);
    QPainterPath hill;
    hill.moveTo(pic.bottomLeft());
    hill.lineTo(pic.left() + pic.width() * 0.4, pic.top() + pic.height() * 0.45);
    hill.lineTo(pic.left() + pic.width() * 0.65, pic.top() + pic.height() * 0.75);
    hill.lineTo(pic.left() + pic.width() * 0.8, pic.top() + pic.height() * 0.55);
    hill.lineTo(pic.bottomRight());
    hill.closeSubpath();
    p.setBrush(art.color(QStringLiteral("green")));
    p.drawPath(hill);
    p.setBrush(art.color(QStringLiteral("orange")));
    const double sr = pic.height() * 0.16;
    p.drawEllipse(QPointF(pic.right() - sr * 2, pic.top() + sr * 2), sr, sr);
    // Text lines beside the picture.
    const double lh = std::max(1.0, r.height() * 0.035);
    // These lines run from just beside the picture to the right margin; on a sheet 40 wide they go
    // from 24.48 to 35.2.
    for (int i = 0; i < 3; ++i) {
      const double ly = pic.top() + i * pic.height() / 3 + lh;
      p.setBrush(art.color(QStringLiteral("grey3")));
      p.drawRect(QRectF(pic.right() + m * 0.6, ly, r.right() - m - pic.right() - m * 0.6, lh));
    }
    y = pic.bottom() + std::max(2.0, r.height() * 0.07);
  }
  const double lh = std::max(1.0, r.height() * 0.035);
  const double gap = std::max(2.5, r.height() * 0.075);
  int i = 0;
  // Lines fill whatever height is left, possibly none. The lower limit on gap guarantees that y
  // advances and the loop ends. Every third line is shorter, like the end of a paragraph.
  while (y + lh < r.bottom() - m * 0.7) {
    const double w = (i % 3 == 2) ? 0.6 : 1.0;
    p.setBrush(art.color(QStringLiteral("grey3")));
    p.drawRect(QRectF(r.left() + m, y, (r.width() - 2 * m) * w, lh));
    y += gap;
    ++i;
  }
  p.restore();
}

void drawGlobe(QPainter &p, const QPointF &c, double r, const Art &art, bool meridians) {
  p.save();
  // The gradient's centre is moved up and left, matching the light of the other shapes.
  QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
  g.setColorAt(0, art.color(QStringLiteral("blueLight")));
  g.setColorAt(1, art.color(QStringLiteral("blueDark")));
  p.setBrush(g);
  p.setPen(QPen(art.color(QStringLiteral("blueInk")), 1));
  p.drawEllipse(c, r, r);
  p.setPen(QPen(alpha(Qt::white, 0.55), std::max(0.8, r / 14)));
  p.setBrush(Qt::NoBrush);
  if (meridians) {
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  }
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  const double dy = r * 0.5;
  // Half the circle's width at height dy, so both parallels end on the rim: a radius of 10 gives
  // dy 5 and a half width of 8.66.
  const double hw = std::sqrt(r * r - dy * dy);
  p.drawLine(QPointF(c.x() - hw, c.y() - dy), QPointF(c.x() + hw, c.y() - dy));
  p.drawLine(QPointF(c.x() - hw, c.y() + dy), QPointF(c.x() + hw, c.y() + dy));
  p.restore();
}

void drawStar(QPainter &p, const QPointF &c, double outer, double inner, const QColor &fill, int points) {
  QPainterPath star;
  for (int i = 0; i < points * 2; ++i) {
    // Since y grows downwards, minus a quarter turn puts the first tip at the top. Five points
    // make ten corners 36 degrees apart, alternating between the outer and inner radius.
    const double a = -M_PI / 2 + i * M_PI / points;
    const double rr = (i % 2) ? inner : outer;
    const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    if (i == 0)
      star.moveTo(pt);
    else
      star.lineTo(pt);
  }
  star.closeSubpath();
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(star);
  p.restore();
}

void drawCheck(QPainter &p, const QPointF &c, double r, const Art &art) {
  p.save();
  fillShape(p, [&] {
    QPainterPath e;
    e.addEllipse(c, r, r);
    return e;
  }(), art.color(QStringLiteral("greenLight")), art.color(QStringLiteral("greenDark")),
            darker(art.color(QStringLiteral("greenDark")), 0.2), 0.3);
  // The stroke grows with the disc, 2.8 for a radius of 10, but never gets thinner than 1.5.
  QPen pen(Qt::white, std::max(1.5, r * 0.28));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(c.x() - r * 0.45, c.y() + r * 0.02);
  tick.lineTo(c.x() - r * 0.1, c.y() + r * 0.38);
  tick.lineTo(c.x() + r * 0.5, c.y() - r * 0.35);
  p.drawPath(tick);
  p.restore();
}

// The mascot: a small cream puppy with a floppy orange ear and an orange
// scarf that flutters behind it, drawn facing right.
void drawMascot(QPainter &p, const Art &art, Pose pose) {
  // The parts are painted from back to front and later ones hide the seams of earlier ones, so
  // moving a block changes what overlaps what.
  const QColor fur = art.color(QStringLiteral("fur"));
  const QColor shade = art.color(QStringLiteral("furShade"));
  const QColor line = art.color(QStringLiteral("furOutline"));
  const QColor ear = art.color(QStringLiteral("orangeDark"));
  const QColor scarf = art.color(QStringLiteral("orange"));
  const QColor eye = art.color(QStringLiteral("ink"));
  const QPen outline(line, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.save();
  prepare(p);
  // Keep two clear pixels all round the 64 x 59 box.
  p.translate(2.2, 1.6);
  // With the shift above, the far corner of the box lands at about 61.7 x 57.1, which leaves the
  // margin on the right and at the bottom too.
  p.scale(0.93, 0.94);

  // Fills first and strokes afterwards, so the fill does not cover the inner half of the outline.
  // It leaves the outline pen and an empty brush on the painter, so direct drawing after it has to
  // set its own.
  auto blob = [&](const QPainterPath &path, const QColor &top, const QColor &bottom) {
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(path.boundingRect(), top, bottom));
    p.drawPath(path);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  };
  auto ellipse = [](const QPointF &c, double rx, double ry) {
    QPainterPath e;
    e.addEllipse(c, rx, ry);
    return e;
  };
  // The leg hangs from x at height top, and dx moves only the foot, which slants the leg. The sole
  // is at 56 whatever the pose.
  auto leg = [&](double x, double top, double dx, bool far) {
    QPainterPath l;
    const QPointF foot(x + dx, 54.5);
    l.moveTo(x - 3.2, top);
    l.lineTo(x + 3.2, top);
    l.lineTo(foot.x() + 3.0, foot.y() - 3);
    l.quadTo(foot.x() + 5.5, foot.y() + 1.5, foot.x() + 0.5, foot.y() + 1.5);
    l.lineTo(foot.x() - 3.4, foot.y() + 1.5);
    l.quadTo(foot.x() - 4.2, foot.y() - 1, foot.x() - 3.0, foot.y() - 3);
    l.closeSubpath();
    blob(l, far ? shade : fur, far ? darker(shade, 0.08) : shade);
  };

  // Tail, up and wagging, with a darker tip.
  {
    QPainterPath tail;
    // Negative is up. Only the points towards the tip use it, so the root of the tail stays on the
    // body.
    const double lift = pose == Pose::Cheer ? -3 : 0;
    tail.moveTo(15, 36);
    tail.cubicTo(9, 34, 5, 27 + lift, 7, 19 + lift);
    tail.cubicTo(9.5, 18 + lift, 11, 19 + lift, 10.5, 21 + lift);
    tail.cubicTo(10, 27 + lift, 13, 31, 17.5, 32);
    tail.closeSubpath();
    blob(tail, fur, shade);
  }
  // Far legs, then the body, then near legs.
  if (pose == Pose::Sit) {
    leg(41, 42, 1, true);
  } else {
    // When walking, the far pair of feet closes in while the near pair below spreads out, which
    // gives the stride.
    leg(22, 42, pose == Pose::Walk ? 4 : 0, true);
    leg(42, 42, pose == Pose::Walk ? -4 : 0, true);
  }
  {
    QPainterPath body;
    if (pose == Pose::Sit) {
      body.moveTo(18, 52);
      body.cubicTo(12, 44, 16, 31, 29, 29);
      body.cubicTo(40, 28, 47, 34, 47, 42);
      body.cubicTo(47, 50, 42, 54, 32, 54.5);
      body.cubicTo(25, 55, 20, 54, 18, 52);
    } else {
      body.addEllipse(QPointF(31, 39), 17.5, 10.5);
    }
    blob(body, fur, shade);
    // A lighter belly patch, lit from above.
    p.setPen(Qt::NoPen);
    p.setBrush(alpha(Qt::white, 0.55));
    p.drawEllipse(QPointF(28, 35), 9, 3.5);
  }
  if (pose == Pose::Sit) {
    // Haunch and front legs of a sitting puppy.
    blob(ellipse(QPointF(24, 47), 8, 7.5), fur, shade);
    leg(37, 44, 0, false);
    leg(44, 44, 1, false);
  } else {
    leg(18, 44, pose == Pose::Walk ? -4 : 0, false);
    leg(39, 44, pose == Pose::Walk ? 5 : 0, false);
  }
  // Scarf: a band round the neck and two ends blowing back in the wind.
  {
    QPainterPath ends;
    ends.moveTo(37, 29);
    ends.cubicTo(31, 27, 25, 23, 17, 23.5);
    ends.lineTo(20, 27.5);
    ends.lineTo(15.5, 29.5);
    ends.cubicTo(23, 31, 30, 33, 37, 33);
    ends.closeSubpath();
    blob(ends, lighter(scarf, 0.15), darker(scarf, 0.12));
  }
  // Head.
  const double tilt = pose == Pose::Cheer ? -2 : 0;
  {
    // Every part of the head adds tilt, so it rises as one piece when cheering. The neck band does
    // not, and stays with the body.
    blob(ellipse(QPointF(46, 20 + tilt), 12.5, 11.5), fur, shade);
    // Muzzle.
    blob(ellipse(QPointF(55.5, 24 + tilt), 7, 5.2), lighter(fur, 0.4), fur);
  }
  {
    // Painted after the head to lie over its lower edge, whereas the loose ends went before it and
    // pass behind.
    QPainterPath band;
    band.moveTo(36.5, 28.5);
    band.cubicTo(40, 31.5, 46, 32, 50.5, 29.5);
    band.lineTo(51, 33.5);
    band.cubicTo(46, 36.5, 39, 36, 35.5, 32.5);
    band.closeSubpath();
    blob(band, lighter(scarf, 0.1), darker(scarf, 0.15));
  }
  // Floppy ear, hanging behind the eye.
  {
    QPainterPath e;
    e.moveTo(41, 10 + tilt);
    e.cubicTo(34, 9 + tilt, 31, 16 + tilt, 33.5, 25 + tilt);
    e.cubicTo(35, 28.5 + tilt, 39, 28 + tilt, 40, 24 + tilt);
    e.cubicTo(41, 19 + tilt, 44, 14 + tilt, 41, 10 + tilt);
    e.closeSubpath();
    blob(e, lighter(ear, 0.25), ear);
  }
  // Nose, eye, cheek and smile.
  p.setPen(Qt::NoPen);
  p.setBrush(eye);
  p.drawEllipse(QPointF(61, 21.8 + tilt), 2.6, 2.1);
  p.setBrush(alpha(Qt::white, 0.8));
  p.drawEllipse(QPointF(60.3, 21.0 + tilt), 0.8, 0.6);
  p.setBrush(eye);
  // Cheering swaps the open eye for a curved lid, which is stroked instead of filled.
  if (pose == Pose::Cheer) {
    QPen happy(eye, 1.5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(happy);
    p.setBrush(Qt::NoBrush);
    QPainterPath lid;
    lid.moveTo(46.5, 18.5 + tilt);
    lid.quadTo(49, 15.5 + tilt, 51.5, 18.5 + tilt);
    p.drawPath(lid);
    // Takes the lid's pen off again, or the cheek below would get an outline.
    p.setPen(Qt::NoPen);
  } else {
    p.drawEllipse(QPointF(49.5, 17.5 + tilt), 2.0, 2.4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50.1, 16.6 + tilt), 0.8, 0.8);
  }
  p.setBrush(alpha(art.color(QStringLiteral("blush")), 0.75));
  p.drawEllipse(QPointF(49.5, 24 + tilt), 2.4, 1.6);
  {
    QPen smile(line, 1.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    QPainterPath m;
    m.moveTo(53.5, 26.5 + tilt);
    m.quadTo(56.5, 29.5 + tilt, 60, 26.8 + tilt);
    p.drawPath(m);
    if (pose == Pose::Cheer) {
      p.setPen(Qt::NoPen);
      p.setBrush(art.color(QStringLiteral("blush")));
      p.drawEllipse(QPointF(57, 29 + tilt), 1.8, 1.4);
    }
  }
  p.restore();
}

// The glyphs are laid out on a 16 x 16 grid stretched to b. Pen widths stretch too, so a box 32
// wide and high turns a line of 1.6 into 3.2, and a box that is not square distorts the glyph. A
// kind outside 0 to 6 draws nothing.
void drawKindGlyph(QPainter &p, int kind, const QRectF &b, const QColor &ink, const QColor &accent) {
  p.save();
  prepare(p);
  p.translate(b.topLeft());
  p.scale(b.width() / 16.0, b.height() / 16.0);
  QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (kind) {
    case 0:  // paragraph: lines of text
      // The lines lie at 3.5, 6.5, 9.5 and 12.5; the last stops at 9.5 instead of 13.5.
      for (int i = 0; i < 4; ++i) p.drawLine(QPointF(2.5, 3.5 + i * 3), QPointF(i == 3 ? 9.5 : 13.5, 3.5 + i * 3));
      break;
    case 1: {  // link: two chain links
      p.save();
      p.translate(8, 8);
      p.rotate(-40);
      // The origin is now the middle of the grid, so the links turn about it. They span -7 to 1
      // and -1 to 7, overlapping by 2 with the accent link on top.
      p.drawRoundedRect(QRectF(-7, -2.6, 8, 5.2), 2.6, 2.6);
      p.setPen(QPen(accent, 1.6));
      p.drawRoundedRect(QRectF(-1, -2.6, 8, 5.2), 2.6, 2.6);
      p.restore();
      break;
    }
    case 2: {  // image: a framed landscape with the sun
      p.drawRoundedRect(QRectF(1.5, 3, 13, 10), 1.2, 1.2);
      QPainterPath hill;
      hill.moveTo(2.5, 12);
      hill.lineTo(6.5, 7.5);
      hill.lineTo(9, 10);
      hill.lineTo(10.5, 8.5);
      hill.lineTo(13.5, 12);
      hill.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawPath(hill);
      p.setBrush(accent);
      p.drawEllipse(QPointF(11, 6), 1.5, 1.5);
      break;
    }
    case 3: {  // heading: a bold H with an underline
      QPen heavy(ink, 2.2, Qt::SolidLine, Qt::RoundCap);
      p.setPen(heavy);
      p.drawLine(QPointF(4, 2.5), QPointF(4, 11));
      p.drawLine(QPointF(12, 2.5), QPointF(12, 11));
      p.drawLine(QPointF(4, 6.8), QPointF(12, 6.8));
      p.setPen(QPen(accent, 1.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(2.5, 14), QPointF(13.5, 14));
      break;
    }
    case 4: {  // e-mail: an envelope
      p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9.5), 1.2, 1.2);
      QPainterPath flap;
      flap.moveTo(2, 4.5);
      flap.lineTo(8, 9);
      flap.lineTo(14, 4.5);
      p.setPen(QPen(accent, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPath(flap);
      break;
    }
    case 5: {  // line: a rule with end caps
      // Flat caps end the rule exactly at 2 and 14, where the upright strokes stand; round ones
      // would stick out past them.
      QPen heavy(ink, 2.4, Qt::SolidLine, Qt::FlatCap);
      p.setPen(heavy);
      p.drawLine(QPointF(2, 8), QPointF(14, 8));
      p.setPen(QPen(accent, 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(2, 4.5), QPointF(2, 11.5));
      p.drawLine(QPointF(14, 4.5), QPointF(14, 11.5));
      break;
    }
    case 6: {  // sound: a speaker with waves
      QPainterPath spk;
      spk.moveTo(2, 6);
      spk.lineTo(4.5, 6);
      spk.lineTo(8, 3);
      spk.lineTo(8, 13);
      spk.lineTo(4.5, 10);
      spk.lineTo(2, 10);
      spk.closeSubpath();
      p.setBrush(ink);
      p.drawPath(spk);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(accent, 1.4, Qt::SolidLine, Qt::RoundCap));
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
      // at -50 and spanning 100 gives a wave that opens evenly to the right.
      p.drawArc(QRectF(6, 5, 6, 6), -50 * 16, 100 * 16);
      p.drawArc(QRectF(5, 2.5, 10, 11), -50 * 16, 100 * 16);
      break;
    }
    default:
      break;
  }
  p.restore();
}

}  // namespace art
