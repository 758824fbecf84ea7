// Saving and loading a page of 10^4 to 10^5 blocks: the file bytes made and
// read back, in memory and through a file, against memcpy of those bytes.
#include "bench/document/BenchSupport.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

void BM_SerializeAndRead(benchmark::State &state) {
  vx::TWebPage page;
  vxbench::fillPage(page, static_cast<int>(state.range(0)));
  qsizetype bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = vxbench::Clock::now();
    const QByteArray file = page.Serialize();
    vx::TWebPage back;
    const auto result = back.ReadFrom(file);
    seconds += std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
    bytes = file.size();
    if (result != vx::TPageReadResult::Ok || back.Count() != page.Count()) state.SkipWithError("round trip lost blocks");
  }
  vxbench::report(state, bytes, seconds, state.range(0));
}
BENCHMARK(BM_SerializeAndRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same through a real file: written atomically, then opened.
void BM_SaveAndOpenFile(benchmark::State &state) {
  QTemporaryDir dir;
  const QString name = dir.path() + "/bench.vxe";
  vx::TWebPage page;
  vxbench::fillPage(page, static_cast<int>(state.range(0)));
  qsizetype bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = vxbench::Clock::now();
    const QByteArray file = page.Serialize();
    if (!vx::WriteFileAtomically(name, file)) state.SkipWithError("cannot write");
    vx::TWebPage back;
    const auto result = back.OpenDocument(name);
    seconds += std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
    bytes = file.size();
    if (result != vx::TPageReadResult::Ok || back.Count() != page.Count()) state.SkipWithError("round trip lost blocks");
  }
  vxbench::report(state, bytes, seconds, state.range(0));
}
BENCHMARK(BM_SaveAndOpenFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VX_BENCH_MAIN()
