#pragma once

// Shared pieces of the page benchmarks: a test page, a memcpy yardstick
// measured in the same run, and a main that keeps the user's settings out.

#include "document/WebPage.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace vxbench {

using Clock = std::chrono::steady_clock;

// Seconds one memcpy of `bytes` takes: the best of several runs into a
// buffer already touched, so it is the machine's fastest copy.
inline double memcpySeconds(qsizetype bytes) {
  if (bytes <= 0) return 0;
  std::vector<char> src(static_cast<size_t>(bytes), 'x');
  std::vector<char> dst(static_cast<size_t>(bytes), 0);
  double best = 1e9;
  const int runs = bytes > (64 << 20) ? 3 : 9;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

// Reports bytes per second, and how many times a memcpy of the same bytes
// one pass of the work took.
inline void report(benchmark::State &state, qsizetype bytes, double seconds, int64_t n) {
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetComplexityN(n);
  const double perPass = seconds / static_cast<double>(state.iterations());
  const double copy = memcpySeconds(bytes);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["x_memcpy"] = copy > 0 ? perPass / copy : 0;
}

// A page of `n` blocks of every kind in turn, with texts of a realistic
// length.
inline void fillPage(vx::TWebPage &page, int n) {
  using namespace vx;
  page.Title = "A page of many blocks";
  page.Logo = true;
  page.Blocks.reserve(static_cast<size_t>(n));
  const QByteArray words = "The quick brown fox jumps over the lazy dog, again and again.";
  for (int i = 0; i < n; ++i) {
    auto c = CreateBlock(static_cast<TBlockKind>(i % kBlockKindCount));
    switch (c->Kind) {
      case bkPara:
        c->para().Text = words + "\r\n" + words + "\r\n" + words;
        c->para().Align = static_cast<quint8>(i % 4);
        c->para().Return = i % 2;
        break;
      case bkLink:
        c->link() = {"See", "page" + QByteArray::number(i) + ".html", "the next page", "too.", baLeft, true};
        break;
      case bkImage:
        c->image() = {"graphics\\photo" + QByteArray::number(i % 50) + ".jpg", "100", "200", "A photo", "http://",
                      baCenter, false};
        break;
      case bkHeading:
        c->heading().Text = "Chapter " + QByteArray::number(i);
        c->heading().Align = baCenter;
        break;
      case bkEmail:
        c->email() = {"Write to", "me@example.org", "me", "any time.", baRight, true};
        break;
      case bkLine:
        c->line().Width = "50";
        break;
      case bkSound:
        c->sound() = {"sounds\\tune.wav", baCenter, false};
        break;
    }
    page.Blocks.push_back(std::move(c));
  }
}

}  // namespace vxbench

// Each benchmark program's main: settings and the program folder in a
// temporary place, a QCoreApplication, then Google Benchmark.
#define VX_BENCH_MAIN()                                                          \
  int main(int argc, char **argv) {                                              \
    QTemporaryDir home;                                                          \
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());              \
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());                  \
    qputenv("VX_APP_FOLDER", (home.path() + "/app").toUtf8());                   \
    QCoreApplication app(argc, argv);                                            \
    benchmark::Initialize(&argc, argv);                                          \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;            \
    benchmark::RunSpecifiedBenchmarks();                                         \
    benchmark::Shutdown();                                                       \
    return 0;                                                                    \
  }
