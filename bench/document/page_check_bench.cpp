// CheckPage for pages of 10^3 to 10^6 blocks: a clean page as the program
// writes it, and the worst case for placing findings, where every tenth
// block carries active content and every block's HTML was edited by hand,
// so no block is found in the text.
#include "bench/document/BenchSupport.h"
#include "document/PageCheck.h"
#include "document/PageHTML.h"

namespace {

void run(benchmark::State &state, vx::TWebPage &page, const QByteArray &html) {
  double seconds = 0;
  size_t found = 0;
  for (auto _ : state) {
    const auto t0 = vxbench::Clock::now();
    const auto findings = vx::CheckPage(page, html);
    seconds += std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
    found = findings.size();
    benchmark::DoNotOptimize(findings.data());
  }
  state.counters["findings"] = static_cast<double>(found);
  vxbench::report(state, html.size(), seconds, state.range(0));
}

void BM_CheckPage(benchmark::State &state) {
  vx::TWebPage page;
  vxbench::fillPage(page, static_cast<int>(state.range(0)));
  const QByteArray html = vx::BuildPageHTML(page, QString());
  run(state, page, html);
}
BENCHMARK(BM_CheckPage)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_CheckPageHandEdited(benchmark::State &state) {
  vx::TWebPage page;
  vxbench::fillPage(page, static_cast<int>(state.range(0)));
  for (int i = 0; i < page.Count(); i += 10) {
    auto c = vx::CreateBlock(vx::bkPara);
    c->para().Text = "<IMG SRC=\"graphics/a.gif\" onerror=\"go()\">";
    page.Blocks[static_cast<size_t>(i)] = std::move(c);
  }
  QByteArray html = vx::BuildPageHTML(page, QString());
  html.replace("\r\n", "\n");
  run(state, page, html);
}
BENCHMARK(BM_CheckPageHandEdited)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VX_BENCH_MAIN()
