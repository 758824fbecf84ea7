// GatherResources over hand-edited HTML of 2 MB and 20 MB, full of comments
// (with and without tags) and SRC attributes, against memcpy of the text.
#include "bench/document/BenchSupport.h"
#include "document/PageResources.h"

namespace {

// Adds whole rounds of five lines until the size is reached, so the text ends slightly above it;
// the spare 512 bytes leave room for that.
QByteArray handEdited(qsizetype bytes) {
  QByteArray t;
  t.reserve(bytes + 512);
  t += "<HTML><HEAD><TITLE>Edited</TITLE></HEAD>\r\n<BODY BACKGROUND=\"backgrnd/paper.gif\">\r\n";
  int i = 0;
  while (t.size() < bytes) {
    const QByteArray n = QByteArray::number(i++);
    t += "<!-- old picture: <IMG SRC=\"graphics/old" + n + ".gif\"> -->\r\n";
    t += "<P>Some text about the background of picture " + n + ", with a source or two.</P>\r\n";
    t += "<IMG SRC=\"graphics/pic" + QByteArray::number(i % 500) + ".jpg\" WIDTH=100 ALT=\"pic\">\r\n";
    t += "<!-- a note without tags -->\r\n";
    t += "<img src=http://elsewhere.example/x" + n + ".gif><EMBED SRC=\"sounds/s" + QByteArray::number(i % 20) +
         ".wav\">\r\n";
  }
  t += "</BODY></HTML>\r\n";
  return t;
}

void BM_GatherResources(benchmark::State &state) {
  // The argument counts units of 2^20 bytes: 2 asks for 2,097,152.
  const QByteArray html = handEdited(state.range(0) << 20);
  double seconds = 0;
  qsizetype found = 0;
  for (auto _ : state) {
    const auto t0 = vxbench::Clock::now();
    const auto list = vx::GatherResourcesFromText(html, "/site/HTMLFiles/page.html");
    // Only the call is timed; the list is released after the clock is read.
    seconds += std::chrono::duration<double>(vxbench::Clock::now() - t0).count();
    found = list.size();
  }
  // Expects 500 pictures, 20 sounds and the body's background, each name once however often it
  // repeats. Pictures inside comments and those at web addresses must not count. The smallest run
  // has thousands of rounds, so both remainders take all their values.
  if (found != 500 + 20 + 1) state.SkipWithError("wrong resource count");
  vxbench::report(state, html.size(), seconds, state.range(0));
}
BENCHMARK(BM_GatherResources)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

VX_BENCH_MAIN()
