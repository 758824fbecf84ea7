// vx_artgen: draws every picture, cursor, sound and animation of the program
// from the art direction in resources/art/ and writes them into a folder that
// the build embeds as Qt resources.
//
//   vx_artgen --source <resources/art> --out <folder> [--gif-root <folder>] [--sheet <png>]
//             [--scales 1.5,2]
//   vx_artgen --source <resources/art> --out <folder> --languages de,fr --catalogues <folder>
//             [--scales 1.5,2]
//
// The second form draws the pictures that carry words (the art direction's
// lettering) in each language, their words from the program's catalogue
// vxexpress_<language>.qm, into <folder>/<language>/bitmaps/ (and
// <folder>/<language>/@<ratio>x/bitmaps/) as PNG files; a picture that
// comes out other than in English but is not listed as lettered fails it.
//
// The pictures, cursors and animation frames are drawn at the name table's
// sizes into the folder, and at each further ratio of --scales into
// <folder>/@<ratio>x/ (twice the device pixels each way at 2, for screens
// scaled by 200%).
//
// Fails (exit status 1) when an output is missing from the name table, a
// name of the table was not drawn, a size differs, or lettering would be
// clipped or too small.

#include "Art.h"
#include "Gif.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(bytes);
  return f.commit();
}

bool writePng(const QString &path, const QImage &img) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return img.save(path, "PNG");
}

// A picture as the program uses it in place, without decoding: a header of
// 32-bit words in the build machine's order ("VXPX", the QImage format, width,
// height, length of the text), the picture's text keys as UTF-8
// "key=value" lines padded with zeros to a whole word, then the scanlines of
// 32-bit pixels. Pictures with an alpha channel are stored premultiplied,
// the others as RGB32, so each comes out as its PNG would read. Every part is
// a whole number of words, so the pixels stay word-aligned in the resource
// data. Resources.cpp reads this format.
QByteArray rawPicture(const QImage &source) {
  const QImage img =
      source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  QByteArray text;
  for (const QString &key : img.textKeys()) text += (key + QLatin1Char('=') + img.text(key) + QLatin1Char('\n')).toUtf8();
  const quint32 header[5] = {0x58505856u /* "VXPX" */, static_cast<quint32>(img.format()),
                             static_cast<quint32>(img.width()), static_cast<quint32>(img.height()),
                             static_cast<quint32>(text.size())};
  QByteArray out(reinterpret_cast<const char *>(header), sizeof header);
  out += text;
  out += QByteArray((4 - text.size() % 4) % 4, '\0');
  const qsizetype row = qsizetype(img.width()) * 4;
  for (int y = 0; y < img.height(); ++y) out.append(reinterpret_cast<const char *>(img.constScanLine(y)), row);
  return out;
}

void fail(const QString &message) { std::fprintf(stderr, "vx_artgen: %s\n", qPrintable(message)); }

// Every row of the table is drawn at its size (in device pixels, its size
// times the ratio, give or take the pixel a piece's place decides), and
// nothing else is.
void check(art::Art &art, const std::vector<art::Entry> &table, const art::Outputs &out, bool first) {
  const double scale = art::scale();
  const QString ratio = first ? QString() : QStringLiteral(" at %1x").arg(scale);
  QSet<QString> listed;
  for (const art::Entry &e : table) {
    listed.insert(e.kind + QLatin1Char('/') + e.name);
    const bool once = e.kind == QLatin1String("sound") || e.kind == QLatin1String("gif") ||
                      e.kind == QLatin1String("icon") || e.extra == QLatin1String("1x");
    if (!first && once) continue;
    auto checkSize = [&](const QImage &img, const QString &what) {
      if (img.isNull())
        art.problem(QStringLiteral("%1 %2 was not drawn%3").arg(e.kind, what, ratio));
      else if (std::abs(img.width() - e.width * scale) >= 1 || std::abs(img.height() - e.height * scale) >= 1)
        art.problem(QStringLiteral("%1 %2%3 is %4 x %5, the table says %6 x %7")
                        .arg(e.kind, what, ratio)
                        .arg(img.width())
                        .arg(img.height())
                        .arg(e.width)
                        .arg(e.height));
    };
    if (e.kind == QLatin1String("bitmap")) checkSize(out.bitmaps.value(e.name), e.name);
    else if (e.kind == QLatin1String("cursor")) checkSize(out.cursors.value(e.name), e.name);
    else if (e.kind == QLatin1String("gif")) checkSize(out.gifs.value(e.name), e.name);
    else if (e.kind == QLatin1String("icon")) checkSize(out.icons.value(e.name), e.name);
    else if (e.kind == QLatin1String("sound") && !out.sounds.contains(e.name))
      art.problem(QStringLiteral("sound %1 was not made").arg(e.name));
    else if (e.kind == QLatin1String("anim")) {
      const auto &frames = out.anims.value(e.name);
      if (static_cast<int>(frames.size()) != e.extra.toInt())
        art.problem(QStringLiteral("anim %1 has %2 frames, the table says %3").arg(e.name).arg(frames.size()).arg(e.extra));
      for (const QImage &f : frames) checkSize(f, e.name);
    }
  }
  auto checkListed = [&](const QString &kind, const QStringList &names) {
    for (const QString &n : names)
      if (!listed.contains(kind + QLatin1Char('/') + n))
        art.problem(QStringLiteral("%1 %2 is not in the name table").arg(kind, n));
  };
  checkListed(QStringLiteral("bitmap"), out.bitmaps.keys());
  checkListed(QStringLiteral("cursor"), out.cursors.keys());
  checkListed(QStringLiteral("sound"), out.sounds.keys());
  checkListed(QStringLiteral("anim"), out.anims.keys());
  checkListed(QStringLiteral("gif"), out.gifs.keys());
  checkListed(QStringLiteral("icon"), out.icons.keys());
}

void writeSheet(const art::Art &art, const art::Outputs &out, const QString &sheet) {
  const QImage full = art::contactSheet(art, out);
  if (!writePng(sheet, full)) fail(QStringLiteral("cannot write ") + sheet);
  // Also in pages of a screenful each, easier to look at.
  const QString stem = sheet.left(sheet.size() - 4);
  for (int y = 0, n = 1; y < full.height(); y += 1100, ++n)
    writePng(QStringLiteral("%1-%2.png").arg(stem).arg(n), full.copy(0, y, full.width(), std::min(1100, full.height() - y)));
}

// Writes one ratio's outputs under `dir`; the sounds, the web file and the
// icon theme's pictures come with the first.
bool write(const art::Outputs &out, const std::vector<art::Entry> &table, const QString &dir, const QString &gifRoot) {
  bool ok = true;
  for (auto it = out.bitmaps.begin(); it != out.bitmaps.end(); ++it) {
    // The program draws the pictures in place; the PNG files are for
    // looking at and for the tests, which the table's sizes are enough for.
    if (art::scale() == 1) ok &= writePng(dir + QStringLiteral("/bitmaps/") + it.key() + QStringLiteral(".png"), it.value());
    ok &= writeBytes(dir + QStringLiteral("/pixels/bitmaps/") + it.key() + QStringLiteral(".px"), rawPicture(it.value()));
  }
  for (auto it = out.icons.begin(); it != out.icons.end(); ++it)
    ok &= writePng(dir + QStringLiteral("/icons/") + it.key() + QStringLiteral(".png"), it.value());
  for (auto it = out.cursors.begin(); it != out.cursors.end(); ++it) {
    // The hot spot in picture pixels at every ratio.
    QImage img = it.value();
    const QPoint hs = out.hotSpots.value(it.key());
    img.setText(QStringLiteral("HotSpotX"), QString::number(hs.x()));
    img.setText(QStringLiteral("HotSpotY"), QString::number(hs.y()));
    if (art::scale() == 1) ok &= writePng(dir + QStringLiteral("/cursors/") + it.key() + QStringLiteral(".png"), img);
    ok &= writeBytes(dir + QStringLiteral("/pixels/cursors/") + it.key() + QStringLiteral(".px"), rawPicture(img));
  }
  for (auto it = out.sounds.begin(); it != out.sounds.end(); ++it)
    ok &= writeBytes(dir + QStringLiteral("/sounds/") + it.key() + QStringLiteral(".wav"), it.value());
  for (auto it = out.anims.begin(); it != out.anims.end(); ++it) {
    const auto &frames = it.value();
    for (size_t i = 0; i < frames.size(); ++i)
      ok &= writePng(dir + QStringLiteral("/anim/%1_%2.png").arg(it.key()).arg(i + 1, 2, 10, QLatin1Char('0')),
                     frames[i]);
    const QByteArray info = QStringLiteral("frames %1\ninterval %2\n")
                                .arg(frames.size())
                                .arg(out.animIntervals.value(it.key(), 100))
                                .toUtf8();
    if (art::scale() == 1) ok &= writeBytes(dir + QStringLiteral("/anim/") + it.key() + QStringLiteral(".txt"), info);
  }
  for (const art::Entry &e : table) {
    if (e.kind != QLatin1String("gif") || !out.gifs.contains(e.name)) continue;
    const QByteArray gif = art::encodeGif(out.gifs.value(e.name));
    ok &= !gif.isEmpty() && writeBytes(dir + QStringLiteral("/gif/") + e.name + QStringLiteral(".gif"), gif);
    if (!gifRoot.isEmpty()) ok &= writeBytes(gifRoot + QLatin1Char('/') + e.extra, gif);
  }
  return ok;
}


// Everything the window shows, at the current scale.
art::Outputs drawPictures(art::Art &art) {
  art::Outputs out;
  art::makeToolbar(art, out);
  art::makeBricks(art, out);
  art::makeBuildArea(art, out);
  art::makeSendWeb(art, out);
  art::makeScreens(art, out);
  art::makeGlyphs(art, out);
  art::makeProgress(art, out);
  return out;
}

// The lettered pictures in each language, beside the English ones.
int drawLanguages(const QString &source, const QString &outDir, const QStringList &languages,
                  const QString &catalogues, const std::vector<double> &scales) {
  art::Art english;
  QString error;
  if (!english.load(source + QStringLiteral("/art.json"), &error)) {
    fail(error);
    return 1;
  }
  const QStringList lettered = art::letteredPictures(english.root());
  QStringList problems;
  bool ok = true;
  for (const QString &language : languages) {
    QTranslator catalogue;
    const QString file = QStringLiteral("%1/vxexpress_%2.qm").arg(catalogues, language);
    if (!catalogue.load(file)) {
      fail(QStringLiteral("cannot read the catalogue ") + file);
      return 1;
    }
    art::Art art;
    art.load(source + QStringLiteral("/art.json"), &error);
    art.translateLettering([&](const QString &text, const QString &where) {
      const QString t =
          catalogue.translate(art::kLetteringContext, text.toUtf8().constData(), where.toUtf8().constData());
      if (t.isEmpty()) problems << QStringLiteral("%1: the lettering \"%2\" has no translation").arg(language, text);
      return t.isEmpty() ? text : t;
    });
    for (const double scale : scales) {
      art::setScale(scale);
      const art::Outputs base = drawPictures(english);
      const art::Outputs out = drawPictures(art);
      const QString dir = scale == 1 ? QStringLiteral("%1/%2").arg(outDir, language)
                                     : QStringLiteral("%1/%2/@%3x").arg(outDir, language).arg(scale);
      for (auto it = out.bitmaps.begin(); it != out.bitmaps.end(); ++it) {
        if (lettered.contains(it.key()))
          ok &= writePng(dir + QStringLiteral("/bitmaps/") + it.key() + QStringLiteral(".png"), it.value());
        else if (it.value() != base.bitmaps.value(it.key()))
          problems << QStringLiteral("%1 shows words of the lettering but is not among its pictures").arg(it.key());
      }
      for (const QString &name : lettered)
        if (!out.bitmaps.contains(name)) problems << QStringLiteral("the lettered picture %1 was not drawn").arg(name);
    }
    problems << art.problems();
  }
  problems.removeDuplicates();
  for (const QString &p : problems) fail(p);
  if (!problems.isEmpty()) return 1;
  if (!ok) {
    fail(QStringLiteral("could not write every output"));
    return 1;
  }
  return writeBytes(outDir + QStringLiteral("/stamp"), QByteArray("ok\n")) ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  art::Headless headless;
  QGuiApplication app(argc, argv);
  QString source, outDir, gifRoot, sheet, catalogues;
  QStringList languages;
  std::vector<double> scales = {1};
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--source")) source = args[i + 1];
    else if (args[i] == QLatin1String("--out")) outDir = args[i + 1];
    else if (args[i] == QLatin1String("--gif-root")) gifRoot = args[i + 1];
    else if (args[i] == QLatin1String("--sheet")) sheet = args[i + 1];
    else if (args[i] == QLatin1String("--languages")) languages = args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts);
    else if (args[i] == QLatin1String("--catalogues")) catalogues = args[i + 1];
    else if (args[i] == QLatin1String("--scales"))
      for (const QString &r : args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const double ratio = r.toDouble();
        if (ratio > 1 && ratio <= 4) scales.push_back(ratio);
      }
  }
  if (source.isEmpty() || outDir.isEmpty()) {
    fail(QStringLiteral("usage: vx_artgen --source DIR --out DIR [--gif-root DIR] [--sheet PNG] [--scales R,R]"));
    return 2;
  }
  if (!languages.isEmpty()) return drawLanguages(source, outDir, languages, catalogues, scales);

  art::Art art;
  QString error;
  if (!art.load(source + QStringLiteral("/art.json"), &error)) {
    fail(error);
    return 1;
  }
  std::vector<art::Entry> table;
  if (!art::readNameTable(source + QStringLiteral("/names.txt"), &table, &error)) {
    fail(error);
    return 1;
  }

  // Every picture at the table's sizes, then again at each further ratio
  // of device pixels to picture pixels (screens that scale by 150% or 200%)
  // from the same drawing code. Sounds, the icon theme's pictures, the web
  // file and the pictures the table marks "1x" (the window icon, which has
  // a picture for each size instead) are made once.
  bool ok = true;
  for (const double scale : scales) {
    art::setScale(scale);
    const bool first = scale == 1;
    art::Outputs out = drawPictures(art);
    if (first) {
      art::makeLogoButton(art, out);
      art::makeSounds(art, out);
    } else {
      out.icons.clear();
      for (const art::Entry &e : table)
        if (e.kind == QLatin1String("bitmap") && e.extra == QLatin1String("1x")) out.bitmaps.remove(e.name);
    }
    check(art, table, out, first);
    // The sheet is written even when something is wrong, to show what is.
    if (first && !sheet.isEmpty()) writeSheet(art, out, sheet);
    if (!art.problems().isEmpty()) continue;
    ok &= write(out, table, first ? outDir : QStringLiteral("%1/@%2x").arg(outDir).arg(scale), gifRoot);
  }
  if (!art.problems().isEmpty()) {
    QStringList problems = art.problems();
    problems.removeDuplicates();
    for (const QString &p : problems) fail(p);
    return 1;
  }
  if (!ok) {
    fail(QStringLiteral("could not write every output"));
    return 1;
  }
  // A stamp for the build: written last, so a failed run is redone.
  return writeBytes(outDir + QStringLiteral("/stamp"), QByteArray("ok\n")) ? 0 : 1;
}
