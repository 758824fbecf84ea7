// The sound effects, synthesized: short, soft and free of clicks. Every
// sound is normalised to the same quiet peak and faded in and out.

#include "Art.h"

#include <QJsonObject>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace art {

namespace {

constexpr int kRate = 22050;
using Samples = std::vector<double>;

Samples silence(double seconds) { return Samples(static_cast<size_t>(std::lround(seconds * kRate)), 0.0); }

double t(size_t i) { return static_cast<double>(i) / kRate; }

// Attack and release shaped as half cosines, so the wave starts and ends at
// rest.
void envelope(Samples &s, double attack, double release) {
  const size_t a = static_cast<size_t>(attack * kRate), r = static_cast<size_t>(release * kRate);
  for (size_t i = 0; i < s.size(); ++i) {
    double g = 1;
    if (i < a) g *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / static_cast<double>(a));
    if (i + r >= s.size()) {
      const double k = static_cast<double>(s.size() - 1 - i) / static_cast<double>(r);
      g *= 0.5 - 0.5 * std::cos(M_PI * std::clamp(k, 0.0, 1.0));
    }
    s[i] *= g;
  }
}

// A one-pole low-pass filter with a cut-off that may move.
void lowPass(Samples &s, const std::function<double(double)> &cutoffAt) {
  double y = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double a = 1 - std::exp(-2 * M_PI * cutoffAt(t(i)) / kRate);
    y += a * (s[i] - y);
    s[i] = y;
  }
}

// A bell-like note: a few decaying partials.
void bell(Samples &s, double start, double hz, double decay, double gain) {
  const size_t from = static_cast<size_t>(start * kRate);
  const double partials[][2] = {{1, 1}, {2, 0.35}, {3.01, 0.12}, {4.2, 0.05}};
  for (size_t i = from; i < s.size(); ++i) {
    const double x = t(i - from);
    double v = 0;
    for (const auto &pr : partials) v += pr[1] * std::sin(2 * M_PI * hz * pr[0] * x) * std::exp(-x * decay * pr[0]);
    // A 4 ms rise keeps the note from ticking.
    v *= std::min(1.0, x / 0.004);
    s[i] += gain * v;
  }
}

QByteArray wave(Samples s, double peakDbfs) {
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  const double target = std::pow(10.0, peakDbfs / 20.0);
  const double scale = peak > 0 ? target / peak : 0;
  QByteArray data;
  data.reserve(static_cast<qsizetype>(s.size() * 2));
  for (double v : s) {
    const auto q = static_cast<int16_t>(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0));
    data.append(static_cast<char>(q & 0xFF));
    data.append(static_cast<char>((q >> 8) & 0xFF));
  }
  QByteArray out;
  auto u32 = [&out](quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](quint16 v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
  };
  out.append("RIFF");
  u32(static_cast<quint32>(36 + data.size()));
  out.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.append("data");
  u32(static_cast<quint32>(data.size()));
  out.append(data);
  return out;
}

double num(const QJsonObject &o, const char *key, double fallback) {
  return o.value(QLatin1String(key)).toDouble(fallback);
}

}  // namespace

void makeSounds(Art &art, Outputs &out) {
  const QJsonObject cfg = art.section(QStringLiteral("sounds"));
  const double peak = cfg.value(QStringLiteral("peakDbfs")).toDouble(-14);
  std::mt19937 rng(1998);
  std::uniform_real_distribution<double> noise(-1, 1);
  auto obj = [&](const char *name) { return cfg.value(QLatin1String(name)).toObject(); };

  {  // Glide: a soft whistle sliding upwards, with a little vibrato.
    const QJsonObject o = obj("wavGlide");
    Samples s = silence(num(o, "seconds", 0.34));
    const double f0 = num(o, "fromHz", 520), f1 = num(o, "toHz", 1040), len = t(s.size());
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const double k = t(i) / len;
      const double f = f0 * std::pow(f1 / f0, k * k * (3 - 2 * k)) * (1 + 0.012 * std::sin(2 * M_PI * 9 * t(i)));
      phase += 2 * M_PI * f / kRate;
      s[i] = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.04 * noise(rng);
    }
    envelope(s, 0.03, 0.12);
    // A pure tone sounds louder than a click at the same peak: keep it lower.
    out.sounds.insert(QStringLiteral("wavGlide"), wave(s, peak - 4));
  }
  {  // Click 1: a light wooden tick when a block is picked up.
    const QJsonObject o = obj("wavClick1");
    Samples s = silence(num(o, "seconds", 0.05));
    const double f = num(o, "hz", 1900);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = (std::sin(2 * M_PI * f * t(i)) + 0.3 * noise(rng)) * std::exp(-t(i) * 90);
    envelope(s, 0.0015, 0.01);
    out.sounds.insert(QStringLiteral("wavClick1"), wave(s, peak - 2));
  }
  {  // Click 2: a lower, rounder knock when a block drops into place.
    const QJsonObject o = obj("wavClick2");
    Samples s = silence(num(o, "seconds", 0.09));
    const double f = num(o, "hz", 820);
    for (size_t i = 0; i < s.size(); ++i) {
      const double x = t(i);
      const double second = x > 0.025 ? 0.45 * std::sin(2 * M_PI * f * 1.5 * (x - 0.025)) * std::exp(-(x - 0.025) * 70) : 0;
      s[i] = std::sin(2 * M_PI * f * x * (1 - 0.3 * x)) * std::exp(-x * 55) + second;
    }
    envelope(s, 0.002, 0.02);
    out.sounds.insert(QStringLiteral("wavClick2"), wave(s, peak - 1));
  }
  {  // Shred: a small motor whirring up, chewing paper, and winding down.
    const QJsonObject o = obj("wavShred");
    Samples s = silence(num(o, "seconds", 0.85));
    const double motor = num(o, "motorHz", 55), len = t(s.size());
    Samples paper(s.size());
    for (double &v : paper) v = noise(rng);
    lowPass(paper, [](double) { return 2600.0; });
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const double x = t(i), k = x / len;
      const double speed = std::min(1.0, x / 0.12) * (k > 0.75 ? 1 - (k - 0.75) / 0.25 * 0.6 : 1.0);
      phase += 2 * M_PI * motor * (0.6 + 0.4 * speed) / kRate;
      const double saw = std::fmod(phase / (2 * M_PI), 1.0) * 2 - 1;
      const double chew = (k > 0.12 && k < 0.78) ? 0.5 + 0.5 * std::sin(2 * M_PI * 14 * x) : 0.15;
      s[i] = 0.35 * saw * speed + paper[i] * chew * 0.9;
    }
    lowPass(s, [](double) { return 3800.0; });
    envelope(s, 0.04, 0.2);
    out.sounds.insert(QStringLiteral("wavShred"), wave(s, peak));
  }
  {  // Web turn: a soft whoosh, air brushing past.
    const QJsonObject o = obj("wavWebTurn");
    Samples s = silence(num(o, "seconds", 0.38));
    const double f0 = num(o, "fromHz", 300), f1 = num(o, "toHz", 2400), len = t(s.size());
    for (double &v : s) v = noise(rng);
    lowPass(s, [&](double x) {
      const double k = x / len;
      return f0 + (f1 - f0) * std::sin(M_PI * k);
    });
    for (size_t i = 0; i < s.size(); ++i) s[i] *= std::sin(M_PI * t(i) / len);
    envelope(s, 0.02, 0.08);
    out.sounds.insert(QStringLiteral("wavWebTurn"), wave(s, peak - 1));
  }
  {  // Upload: a rising whoosh carrying a bright arpeggio up and away.
    const QJsonObject o = obj("wavUpload");
    Samples s = silence(num(o, "seconds", 0.9));
    const double len = t(s.size());
    Samples air(s.size());
    for (double &v : air) v = noise(rng);
    lowPass(air, [&](double x) { return 400 + 3000 * (x / len); });
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.35 * air[i] * std::sin(M_PI * t(i) / len);
    const QJsonArray notes = o.value(QStringLiteral("notes")).toArray();
    for (int n = 0; n < notes.size(); ++n) bell(s, 0.08 + n * 0.11, notes[n].toDouble(), 5.5, 0.45);
    envelope(s, 0.02, 0.25);
    out.sounds.insert(QStringLiteral("wavUpload"), wave(s, peak));
  }
  {  // Mate: a cheerful three-note chime for the hidden greeting.
    const QJsonObject o = obj("wavMate");
    Samples s = silence(num(o, "seconds", 0.46));
    const QJsonArray notes = o.value(QStringLiteral("notes")).toArray();
    for (int n = 0; n < notes.size(); ++n) bell(s, n * 0.085, notes[n].toDouble(), n + 1 == notes.size() ? 6 : 11, 1.0);
    envelope(s, 0.003, 0.12);
    out.sounds.insert(QStringLiteral("wavMate"), wave(s, peak));
  }
}

}  // namespace art
