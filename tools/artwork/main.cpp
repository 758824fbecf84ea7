// vx_artgen: draws every picture, cursor, sound and animation of the program
// from the art direction in resources/art/ and writes them into a folder that
// the build embeds as Qt resources.
//
//   vx_artgen --source <resources/art> --out <folder> [--gif-root <folder>] [--sheet <png>]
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

}  // namespace

int main(int argc, char **argv) {
  art::Headless headless;
  QGuiApplication app(argc, argv);
  QString source, outDir, gifRoot, sheet;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--source")) source = args[i + 1];
    else if (args[i] == QLatin1String("--out")) outDir = args[i + 1];
    else if (args[i] == QLatin1String("--gif-root")) gifRoot = args[i + 1];
    else if (args[i] == QLatin1String("--sheet")) sheet = args[i + 1];
  }
  if (source.isEmpty() || outDir.isEmpty()) {
    fail(QStringLiteral("usage: vx_artgen --source DIR --out DIR [--gif-root DIR] [--sheet PNG]"));
    return 2;
  }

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

  art::Outputs out;
  art::makeToolbar(art, out);
  art::makeBricks(art, out);
  art::makeBuildArea(art, out);
  art::makeSendWeb(art, out);
  art::makeScreens(art, out);
  art::makeGlyphs(art, out);
  art::makeProgress(art, out);
  art::makeLogoButton(art, out);
  art::makeSounds(art, out);

  // Every row of the table is drawn at its size, and nothing else is.
  QSet<QString> listed;
  for (const art::Entry &e : table) {
    listed.insert(e.kind + QLatin1Char('/') + e.name);
    auto checkSize = [&](const QImage &img, const QString &what) {
      if (img.isNull())
        art.problem(QStringLiteral("%1 %2 was not drawn").arg(e.kind, what));
      else if (img.width() != e.width || img.height() != e.height)
        art.problem(QStringLiteral("%1 %2 is %3 x %4, the table says %5 x %6")
                        .arg(e.kind, what)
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

  // The sheet is written even when something is wrong, to show what is.
  if (!sheet.isEmpty()) {
    const QImage full = art::contactSheet(art, out);
    if (!writePng(sheet, full)) fail(QStringLiteral("cannot write ") + sheet);
    // Also in pages of a screenful each, easier to look at.
    const QString stem = sheet.left(sheet.size() - 4);
    for (int y = 0, n = 1; y < full.height(); y += 1100, ++n)
      writePng(QStringLiteral("%1-%2.png").arg(stem).arg(n), full.copy(0, y, full.width(), std::min(1100, full.height() - y)));
  }
  if (!art.problems().isEmpty()) {
    for (const QString &p : art.problems()) fail(p);
    return 1;
  }

  bool ok = true;
  for (auto it = out.bitmaps.begin(); it != out.bitmaps.end(); ++it) {
    ok &= writePng(outDir + QStringLiteral("/bitmaps/") + it.key() + QStringLiteral(".png"), it.value());
    ok &= writeBytes(outDir + QStringLiteral("/pixels/bitmaps/") + it.key() + QStringLiteral(".px"), rawPicture(it.value()));
  }
  for (auto it = out.icons.begin(); it != out.icons.end(); ++it)
    ok &= writePng(outDir + QStringLiteral("/icons/") + it.key() + QStringLiteral(".png"), it.value());
  for (auto it = out.cursors.begin(); it != out.cursors.end(); ++it) {
    QImage img = it.value();
    const QPoint hs = out.hotSpots.value(it.key());
    img.setText(QStringLiteral("HotSpotX"), QString::number(hs.x()));
    img.setText(QStringLiteral("HotSpotY"), QString::number(hs.y()));
    ok &= writePng(outDir + QStringLiteral("/cursors/") + it.key() + QStringLiteral(".png"), img);
    ok &= writeBytes(outDir + QStringLiteral("/pixels/cursors/") + it.key() + QStringLiteral(".px"), rawPicture(img));
  }
  for (auto it = out.sounds.begin(); it != out.sounds.end(); ++it)
    ok &= writeBytes(outDir + QStringLiteral("/sounds/") + it.key() + QStringLiteral(".wav"), it.value());
  for (auto it = out.anims.begin(); it != out.anims.end(); ++it) {
    const auto &frames = it.value();
    for (size_t i = 0; i < frames.size(); ++i)
      ok &= writePng(outDir + QStringLiteral("/anim/%1_%2.png").arg(it.key()).arg(i + 1, 2, 10, QLatin1Char('0')),
                     frames[i]);
    const QByteArray info = QStringLiteral("frames %1\ninterval %2\n")
                                .arg(frames.size())
                                .arg(out.animIntervals.value(it.key(), 100))
                                .toUtf8();
    ok &= writeBytes(outDir + QStringLiteral("/anim/") + it.key() + QStringLiteral(".txt"), info);
  }
  for (const art::Entry &e : table) {
    if (e.kind != QLatin1String("gif")) continue;
    const QByteArray gif = art::encodeGif(out.gifs.value(e.name));
    ok &= !gif.isEmpty() && writeBytes(outDir + QStringLiteral("/gif/") + e.name + QStringLiteral(".gif"), gif);
    if (!gifRoot.isEmpty()) ok &= writeBytes(gifRoot + QLatin1Char('/') + e.extra, gif);
  }
  if (!ok) {
    fail(QStringLiteral("could not write every output"));
    return 1;
  }
  // A stamp for the build: written last, so a failed run is redone.
  return writeBytes(outDir + QStringLiteral("/stamp"), QByteArray("ok\n")) ? 0 : 1;
}
