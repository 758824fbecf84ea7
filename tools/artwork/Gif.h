#pragma once

// A small GIF89a writer (Qt reads GIF but cannot write it): median-cut
// colour reduction to at most 256 colours and LZW compression with
// variable code sizes and dictionary resets.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QVector>

namespace art {

// Encodes one picture. Pixels with alpha below 128 become the transparent
// colour. Empty on a null picture.
QByteArray encodeGif(const QImage &image);

// Encodes palette indices as they are (`indices` holds width * height
// entries, each below palette.size(), which is 1 to 256). `transparent` is a
// palette index or -1.
QByteArray encodeGifIndexed(int width, int height, const QByteArray &indices, const QVector<QRgb> &palette,
                            int transparent = -1);

}  // namespace art
