// Text helpers over large texts, against a plain copy of the same bytes.
#include "app/Helpers.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// Repeats a 65-byte line and cuts the overshoot, so 4096 bytes hold 63 whole lines and one byte of
// the next.
QByteArray makeText(qsizetype bytes) {
  QByteArray t;
  t.reserve(bytes);
  while (t.size() < bytes) t += "<P ALIGN=Left>Some text of a page \\\\ with <IMG SRC=\"a.gif\"></P>\r\n";
  t.truncate(bytes);
  return t;
}

void BM_Memcpy(benchmark::State &state) {
  const QByteArray text = makeText(state.range(0));
  QByteArray dst(text.size(), Qt::Uninitialized);
  for (auto _ : state) {
    std::memcpy(dst.data(), text.constData(), text.size());
    // Makes the copy count as used; nothing else reads dst, so the compiler could otherwise drop
    // the memcpy.
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_ReplaceAll(benchmark::State &state) {
  const QByteArray text = makeText(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(vx::ReplaceAll(text, QByteArray("\\\\"), QByteArray("\\")));
  state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_ReplaceAllNoCase(benchmark::State &state) {
  const QByteArray text = makeText(state.range(0));
  // The text has its <P in capitals, so finding this pattern depends on ignoring case.
  for (auto _ : state) benchmark::DoNotOptimize(vx::ReplaceAllNoCase(text, QByteArray("<p"), QByteArray("<p")));
  state.SetBytesProcessed(state.iterations() * text.size());
}

}  // namespace

// Sizes grow by the library's default factor of 8, from 4 KiB through 32 KiB up to 16 MiB.
BENCHMARK(BM_Memcpy)->Range(1 << 12, 1 << 24);
BENCHMARK(BM_ReplaceAll)->Range(1 << 12, 1 << 24);
BENCHMARK(BM_ReplaceAllNoCase)->Range(1 << 12, 1 << 24);
BENCHMARK_MAIN();
