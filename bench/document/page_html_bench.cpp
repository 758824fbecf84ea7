// BuildPageHTML for pages of 10^3 to 10^6 blocks, against memcpy of the
// text it makes.
#include "bench/document/BenchSupport.h"
#include "document/PageHTML.h"
#include "document/StyleList.h"

namespace {

void BM_BuildPageHTML(benchmark::State &state) {
  vx::TWebPage page;
  vxbench::fillPage(page, static_cast<int>(state.range(0)));
  qsizetype bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = vxbench::Clock::now();
    const QByteArray html = vx::BuildPageHTML(page, QString());
    seconds += std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
    bytes = html.size();
    benchmark::DoNotOptimize(html.constData());
  }
  vxbench::report(state, bytes, seconds, state.range(0));
}
BENCHMARK(BM_BuildPageHTML)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A page as read from its file, its blocks packed: each record is unpacked
// as it is written out.
void BM_BuildPageHTMLRead(benchmark::State &state) {
  vx::TWebPage filled;
  vxbench::fillPage(filled, static_cast<int>(state.range(0)));
  vx::TWebPage page;
  page.ReadFrom(filled.Serialize());
  qsizetype bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = vxbench::Clock::now();
    const QByteArray html = vx::BuildPageHTML(page, QString());
    seconds += std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
    bytes = html.size();
    benchmark::DoNotOptimize(html.constData());
  }
  vxbench::report(state, bytes, seconds, state.range(0));
}
BENCHMARK(BM_BuildPageHTMLRead)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The view step's edit after generation: the style into the body tag.
void BM_AddBodyDef(benchmark::State &state) {
  vx::TWebPage page;
  vxbench::fillPage(page, static_cast<int>(state.range(0)));
  const QByteArray html = vx::BuildPageHTML(page, QString());
  vx::TStyleChunk style{"S", "backgrnd/a.gif", 1, 2, 3, 4, 5};
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = vxbench::Clock::now();
    const QByteArray out = vx::AddBodyDef(html, &style);
    seconds += std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
    benchmark::DoNotOptimize(out.constData());
  }
  vxbench::report(state, html.size(), seconds, state.range(0));
}
BENCHMARK(BM_AddBodyDef)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VX_BENCH_MAIN()
