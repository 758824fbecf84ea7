#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/document/RecordingObserver.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace vx;

namespace {

using vxtest::le32;
const auto le = le32;
const auto str = vxtest::field;

const QByteArray kHeader = vxtest::pageHeader();
const QByteArray kTail = vxtest::pageTail();

// A page with one block of every kind, every field set, so a lost or
// swapped field shows.
void everyKind(TWebPage &page) {
  page.Title = "All kinds";
  auto add = [&](TBlockKind k) -> TWebChunk & {
    page.InsertBlock(page.Count(), CreateBlock(k));
    return page.Block(page.Count() - 1);
  };
  auto &p = add(bkPara).para();
  p.Text = "para\r\ntext";
  p.Align = baRight;
  p.Return = true;
  auto &l = add(bkLink).link();
  l = {"pre", "page.html", "click", "post", baCenter, true};
  auto &i = add(bkImage).image();
  i = {"graphics/a.gif", "10", "20", "desc", "x.html", baLeft, true};
  auto &h = add(bkHeading).heading();
  h.Size = "3 (Large)";
  h.Text = "Head";
  h.Align = baCenter;
  auto &e = add(bkEmail).email();
  e = {"before", "me@example.org", "mail me", "after", baRight, true};
  auto &n = add(bkLine).line();
  n.Width = "75";
  n.Thickness = "2 (Thinner)";
  auto &s = add(bkSound).sound();
  s = {"sounds/tune.wav", baCenter, true};
  add(bkPara).para().Text = "after the sound";
}

// The page's blocks as one comparable text.
QByteArray blocksOf(const TWebPage &page) {
  const QByteArray s = page.Serialize();
  return s.mid(23 + 4 + page.StyleEntryText().size() + 4 + page.Title.size());
}

struct Scratch {
  QString path(const QString &name) const { return vxtest::scratchDir() + "/files/" + name; }
};

}  // namespace

// An empty page titled "T" with no style: exactly these 80 bytes.
TEST(PageFile, EmptyPageBytes) {
  TWebPage page;
  page.Title = "T";
  const QByteArray expected = kHeader + "1.52" + le(5) + "[None]" + le(0) + "T" + le(0) + kTail;
  EXPECT_EQ(expected.size(), 80);
  EXPECT_EQ(page.Serialize(), expected);
}

// A default link block (URL "http://") is stored field by field.
TEST(PageFile, LinkRecordBytes) {
  TWebPage page;
  page.InsertBlock(0, CreateBlock(bkLink));
  const QByteArray record = le(1) + le(-1) + le(6) + "http://" + le(-1) + le(-1) + le(0) + QByteArray(1, '\0');
  EXPECT_TRUE(page.Serialize().contains(le(1) + record + kTail));
  // The e-mail address is stored before the text before the link.
  TWebPage mail;
  mail.InsertBlock(0, CreateBlock(bkEmail));
  mail.Block(0).email().Address = "a@b";
  mail.Block(0).email().PreText = "x";
  EXPECT_TRUE(mail.Serialize().contains(le(4) + str("a@b") + str("x") + le(-1) + le(-1) + le(0)));
  // The sound block: file name, align integer, new-line byte.
  TWebPage sound;
  sound.InsertBlock(0, CreateBlock(bkSound));
  sound.Block(0).sound() = {"s.wav", baRight, true};
  EXPECT_TRUE(sound.Serialize().contains(le(6) + str("s.wav") + le(3) + QByteArray(1, '\1') + kTail));
}

// Every field of every kind survives a write and a read; the paragraph's
// style flags and the heading's new-line flag do not.
TEST(PageFile, RoundTrip) {
  TWebPage page;
  everyKind(page);
  page.Block(0).para().Bold = page.Block(0).para().Italic = page.Block(0).para().Underline = true;
  page.Block(3).heading().Return = true;

  TWebPage back;
  EXPECT_EQ(back.ReadFrom(page.Serialize()), TPageReadResult::Ok);
  EXPECT_EQ(back.Title, "All kinds");
  ASSERT_EQ(back.Count(), 8);
  EXPECT_EQ(blocksOf(back), blocksOf(page));
  EXPECT_EQ(back.Block(4).email().Address, "me@example.org");
  EXPECT_EQ(back.Block(4).email().PreText, "before");
  EXPECT_EQ(back.Block(6).sound().FileName, "sounds/tune.wav");
  EXPECT_EQ(back.Block(7).para().Text, "after the sound");
  EXPECT_FALSE(back.Block(0).para().Bold || back.Block(0).para().Italic || back.Block(0).para().Underline);
  EXPECT_FALSE(back.Block(3).heading().Return);
}

// A page read from its file keeps small records packed and large ones
// whole; reading through a const block leaves a record packed, changing it
// unpacks it, and either way the page writes back what it holds.
TEST(PageFile, PackedBlocks) {
  TWebPage page;
  everyKind(page);
  page.InsertBlock(page.Count(), CreateBlock(bkPara));
  page.Block(page.Count() - 1).para().Text = QByteArray(5000, 'L');
  TWebPage back;
  ASSERT_EQ(back.ReadFrom(page.Serialize()), TPageReadResult::Ok);
  for (int i = 0; i < back.Count(); ++i)
    EXPECT_EQ(back.Block(i).isPacked(), i + 1 < back.Count()) << "block " << i;
  EXPECT_EQ(blocksOf(back), blocksOf(page));

  const TWebPage &view = back;
  EXPECT_EQ(view.Block(1).link().URL, "page.html");
  EXPECT_EQ(view.Block(2).image().Align, baLeft);
  EXPECT_TRUE(back.Block(1).isPacked());
  back.Block(1).link().URL = "other.html";
  EXPECT_FALSE(back.Block(1).isPacked());
  EXPECT_EQ(view.Block(1).link().LinkText, "click");
  // An empty stored text is empty, not the kind's default.
  TWebPage empty;
  ASSERT_EQ(empty.ReadFrom(vxtest::pageFile("[None]", "t", 1, le(1) + str("") + str("") + str("") + str("") +
                                                                 le(0) + vxtest::flag(false))),
            TPageReadResult::Ok);
  EXPECT_TRUE(std::as_const(empty).Block(0).link().URL.isEmpty());
  EXPECT_TRUE(empty.Block(0).link().URL.isEmpty());

  TWebPage again;
  ASSERT_EQ(again.ReadFrom(back.Serialize()), TPageReadResult::Ok);
  EXPECT_EQ(std::as_const(again).Block(1).link().URL, "other.html");
  EXPECT_EQ(blocksOf(again), blocksOf(back));
}

// A page file is read through a window of its own: texts that straddle it
// or are larger than it, old Windows text, and every cut near its edges read
// as from memory.
TEST(PageFile, ReadFromFileThroughAWindow) {
  TWebPage page;
  const QByteArray oldText = "caf\xE9 \x80 " + QByteArray(3000, 'o');
  QByteArray blocks;
  int count = 0;
  for (qsizetype size : {10, 70000, 4000, 200000, 1, 0, 65530, 5000, 300}) {
    blocks += vxtest::paraBlock(QByteArray(size, char('a' + count % 26)), count % 4, count % 2);
    blocks += vxtest::paraBlock(oldText);
    blocks += le(5) + str("") + str("2");
    count += 3;
  }
  const QByteArray bytes = vxtest::pageFile("[None]", "Window", count, blocks);
  const QString file = Scratch().path("window.vxe");
  ASSERT_TRUE(vxtest::writeFile(file, bytes));
  TWebPage fromMemory;
  ASSERT_EQ(fromMemory.ReadFrom(bytes), TPageReadResult::Ok);
  ASSERT_EQ(page.OpenDocument(file), TPageReadResult::Ok);
  EXPECT_EQ(page.Count(), count);
  EXPECT_EQ(page.Serialize(), fromMemory.Serialize());
  EXPECT_EQ(std::as_const(page).Block(1).para().Text, "caf\xC3\xA9 \xE2\x82\xAC " + QByteArray(3000, 'o'));

  for (const qsizetype cut : {qsizetype(65536 - 3), qsizetype(65536 + 2), qsizetype(131072 + 7), bytes.size() - 40,
                              bytes.size() / 2}) {
    ASSERT_TRUE(vxtest::writeFile(file, bytes.left(cut)));
    TWebPage part, partFromMemory;
    EXPECT_EQ(part.OpenDocument(file), partFromMemory.ReadFrom(bytes.left(cut))) << "cut at " << cut;
    EXPECT_EQ(part.Count(), partFromMemory.Count()) << "cut at " << cut;
    EXPECT_EQ(blocksOf(part), blocksOf(partFromMemory)) << "cut at " << cut;
  }
}

// Older versions: "1.02" has a style but no title, "1.00" neither; an
// unknown major version or a version that is no number reads nothing.
TEST(PageFile, Versions) {
  TStyleList styles;
  styles.Styles.append({"Blue", "", 0, 0, 0, 0, 0});
  const QByteArray para = le(1) + vxtest::paraBlock("p");
  const struct {
    QByteArray bytes;
    TPageReadResult result;
    int style;
    QByteArray title;
    int blocks;
  } cases[] = {
      {kHeader + "1.52" + str("Blue") + str("Mine") + para, TPageReadResult::Ok, 1, "Mine", 1},
      {kHeader + "1.02" + str("Blue") + para, TPageReadResult::Ok, 1, DefaultPageTitle(), 1},
      {kHeader + "1.00" + para, TPageReadResult::Ok, 0, DefaultPageTitle(), 1},
      {kHeader + "2.52" + str("Blue") + str("Mine") + para, TPageReadResult::BadVersion, 0, DefaultPageTitle(), 0},
      {kHeader + "1.x2" + str("Blue") + str("Mine") + para, TPageReadResult::BadVersion, 0, DefaultPageTitle(), 0},
      {kHeader + "1.5", TPageReadResult::BadVersion, 0, DefaultPageTitle(), 0},
      {"Vornix express File1.52" + str("Blue"), TPageReadResult::BadHeader, 0, DefaultPageTitle(), 0},
      {"", TPageReadResult::BadHeader, 0, DefaultPageTitle(), 0},
  };
  for (const auto &c : cases) {
    TWebPage page;
    page.Styles = &styles;
    EXPECT_EQ(page.ReadFrom(c.bytes), c.result) << c.bytes.toStdString();
    EXPECT_EQ(page.StyleIndex, c.style) << c.bytes.toStdString();
    EXPECT_EQ(page.Title, c.title) << c.bytes.toStdString();
    EXPECT_EQ(page.Count(), c.blocks) << c.bytes.toStdString();
  }
}

// A style the list does not hold keeps the selection; "[None]" always
// selects position 0, even when a style is named so.
TEST(PageFile, StyleLookup) {
  TStyleList styles;
  styles.Styles.append({"[None]", "", 0, 0, 0, 0, 0});
  styles.Styles.append({"Blue", "", 0, 0, 0, 0, 0});
  const struct {
    QByteArray name;
    int before, after;
  } cases[] = {{"Blue", 0, 2}, {"Gone", 2, 2}, {"[None]", 2, 0}, {"blue", 1, 1}};
  for (const auto &c : cases) {
    RecordingObserver obs;
    TWebPage page;
    page.Styles = &styles;
    page.Observer = &obs;
    page.StyleIndex = c.before;
    page.ReadFrom(kHeader + "1.52" + str(c.name) + str("t") + le(0));
    EXPECT_EQ(page.StyleIndex, c.after) << c.name.toStdString();
  }
}

// Kind -1, an unknown kind and a wrong count end the block list, keeping
// what came before, and say so; the next load starts afresh.
TEST(PageFile, KindOrCountEndsBlocks) {
  const QByteArray para = vxtest::paraBlock("p");
  auto start = [](qint32 count) { return kHeader + "1.52" + str("[None]") + str("t") + le(count); };
  const struct {
    const char *what;
    QByteArray bytes;
    TPageReadResult result;
    int blocks;
  } cases[] = {
      {"kind -1", start(3) + para + le(-1) + para, TPageReadResult::EndOfBlocks, 1},
      {"kind 9", start(3) + para + le(9) + para, TPageReadResult::BadKind, 1},
      {"negative count", start(-1) + para + kTail, TPageReadResult::BadCount, 0},
      {"count short of the blocks", start(1) + para + para + kTail, TPageReadResult::BadCount, 1},
      {"every block counted", start(3) + para + para + para + kTail, TPageReadResult::Ok, 3},
      {"trailer without filler", start(1) + para + "End of Vornix Express File >=)", TPageReadResult::Ok, 1},
      {"no tail", start(1) + para, TPageReadResult::Ok, 1},
      {"a short tail", start(1) + para + "12345678", TPageReadResult::Ok, 1},
  };
  TWebPage page;
  for (const auto &c : cases) {
    page.ClearPage();
    EXPECT_EQ(page.ReadFrom(c.bytes), c.result) << c.what;
    EXPECT_EQ(page.Count(), c.blocks) << c.what;
    EXPECT_EQ(EndedEarly(c.result), c.result != TPageReadResult::Ok) << c.what;
  }
}

// A page file that is a FIFO or a folder is never opened (a FIFO would
// block): nothing is read and the page stays untitled, so a save cannot
// replace it.
TEST(PageFile, NotARegularFile) {
  const QString fifo = Scratch().path("fifo.vxe");
  QDir().mkpath(QFileInfo(fifo).absolutePath());
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString folder = Scratch().path("folder.vxe");
  ASSERT_TRUE(QDir().mkpath(folder));
  alarm(20);  // a read that blocks ends the test
  for (const QString &file : {fifo, folder}) {
    TWebPage page;
    EXPECT_EQ(page.OpenDocument(file), TPageReadResult::ReadError) << file.toStdString();
    EXPECT_TRUE(page.DocumentName.isEmpty());
    EXPECT_FALSE(page.ReadThumbnailFor(file));
    TStyleList styles;
    EXPECT_FALSE(styles.LoadStyles(file));
  }
  alarm(0);
}

// Every cut of a real file reads without harm and keeps exactly the blocks
// it holds whole, unchanged.
TEST(PageFile, EveryTruncation) {
  TWebPage full;
  everyKind(full);
  const QByteArray bytes = full.Serialize();
  // Where each block ends: the size of a page of its first k blocks,
  // without the tail.
  std::vector<qsizetype> ends;
  {
    TWebPage part;
    part.Title = full.Title;
    ends.push_back(part.Serialize().size() - kTail.size());
    for (int k = 0; k < full.Count(); ++k) {
      TWebPage copy;
      copy.ReadFrom(bytes);
      copy.Blocks.resize(static_cast<size_t>(k + 1));
      ends.push_back(copy.Serialize().size() - kTail.size());
    }
  }
  for (qsizetype len = 0; len < bytes.size(); ++len) {
    TWebPage page;
    const TPageReadResult r = page.ReadFrom(bytes.left(len));
    int whole = 0;
    while (whole + 1 < static_cast<int>(ends.size()) && ends[static_cast<size_t>(whole + 1)] <= len) ++whole;
    if (len < ends[0]) whole = 0;
    ASSERT_EQ(page.Count(), whole) << "cut at " << len;
    if (len >= ends.back()) {
      EXPECT_EQ(r, TPageReadResult::Ok);
    } else if (len >= 23 + 4) {
      EXPECT_EQ(r, TPageReadResult::Truncated) << "cut at " << len;
    }
    TWebPage expected;
    expected.ReadFrom(bytes);
    expected.Blocks.resize(static_cast<size_t>(whole));
    EXPECT_EQ(blocksOf(page), blocksOf(expected)) << "cut at " << len;
  }
}

// Lengths and counts larger than the file, or negative, end the read
// without allocating for them.
TEST(PageFile, HostileLengths) {
  const QByteArray start = kHeader + "1.52";
  const struct {
    const char *what;
    QByteArray bytes;
    int blocks;
  } cases[] = {
      {"huge style name", start + le(0x7FFFFFFE) + "x", 0},
      {"negative style name", start + le(-7) + "x", 0},
      {"huge title", start + str("[None]") + le(0x7FFFFFF0), 0},
      {"huge count, one block", start + str("[None]") + str("t") + le(0x7FFFFFFF) + le(5) + le(-1) + le(-1), 1},
      {"huge text in the second block",
       start + str("[None]") + str("t") + le(2) + le(5) + le(-1) + le(-1) + le(0) + le(0x40000000) + "abc", 1},
  };
  for (const auto &c : cases) {
    TWebPage page;
    EXPECT_EQ(page.ReadFrom(c.bytes), TPageReadResult::Truncated) << c.what;
    EXPECT_EQ(page.Count(), c.blocks) << c.what;
    EXPECT_LT(page.Blocks.capacity(), 64u) << c.what;
  }
}

// Old Windows text is decoded; an alignment outside 0 to 3 is none.
TEST(PageFile, OldTextAndOddValues) {
  const QByteArray bytes = kHeader + "1.52" + str("[None]") + str("Caf\xE9") + le(2) + le(0) + str("na\xEFve") +
                           le(7) + QByteArray(1, '\2') + le(3) + str("1") + str("x") + le(-3);
  TWebPage page;
  EXPECT_EQ(page.ReadFrom(bytes), TPageReadResult::Ok);
  EXPECT_EQ(page.Title, "Caf\xC3\xA9");
  ASSERT_EQ(page.Count(), 2);
  EXPECT_EQ(page.Block(0).para().Text, "na\xC3\xAFve");
  EXPECT_EQ(page.Block(0).para().Align, baNone);
  EXPECT_TRUE(page.Block(0).para().Return);
  EXPECT_EQ(page.Block(1).heading().Align, baNone);
  // UTF-8 stays as it is.
  TWebPage utf8;
  utf8.ReadFrom(kHeader + "1.52" + str("[None]") + str("Caf\xC3\xA9") + le(0));
  EXPECT_EQ(utf8.Title, "Caf\xC3\xA9");
}

// Loading clears the page, checks the logo and reports each block to the
// window; a document takes its file's name, a template stays untitled.
TEST(PageFile, LoadTemplateAndOpenDocument) {
  const QString file = Scratch().path("site.vxe");
  TWebPage source;
  everyKind(source);
  ASSERT_TRUE(vxtest::writeFile(file, source.Serialize()));

  RecordingObserver obs;
  TWebPage page;
  page.Observer = &obs;
  page.Logo = false;
  page.Modified = true;
  page.DocumentName = "/old.vxe";
  page.InsertBlock(0, CreateBlock(bkLine));
  EXPECT_EQ(page.LoadTemplate(file), TPageReadResult::Ok);
  EXPECT_TRUE(page.DocumentName.isEmpty());
  EXPECT_TRUE(page.Logo);
  EXPECT_FALSE(page.Modified);
  EXPECT_EQ(page.Count(), 8);
  EXPECT_EQ(obs.calls.mid(0, 5), QStringList({"cleared", "logo 1", "caption Untitled", "style 0", "title All kinds"}));
  EXPECT_EQ(obs.calls.mid(5, 8).join(','), "loaded 0,loaded 1,loaded 2,loaded 3,loaded 4,loaded 5,loaded 6,loaded 7");

  obs.calls.clear();
  EXPECT_EQ(page.OpenDocument(file), TPageReadResult::Ok);
  EXPECT_EQ(page.DocumentName, file);
  EXPECT_EQ(page.Count(), 8);
  EXPECT_EQ(obs.calls.last(), "caption site.vxe");

  // A file that is not a page: an empty page, untitled, so that a save
  // cannot replace the file with it; a missing file leaves the page
  // untitled too.
  const QString junk = Scratch().path("junk.vxe");
  ASSERT_TRUE(vxtest::writeFile(junk, "hello"));
  EXPECT_EQ(page.OpenDocument(file), TPageReadResult::Ok);
  EXPECT_EQ(page.OpenDocument(junk), TPageReadResult::BadHeader);
  EXPECT_EQ(page.Count(), 0);
  EXPECT_TRUE(page.DocumentName.isEmpty());
  EXPECT_EQ(obs.calls.last(), "caption Untitled");
  EXPECT_EQ(page.OpenDocument(Scratch().path("none.vxe")), TPageReadResult::NotFound);
  EXPECT_TRUE(page.DocumentName.isEmpty());
  EXPECT_EQ(page.Title, DefaultPageTitle());
}

// Saving writes the document and a 196 x 229 thumbnail beside it, names the
// page after the file and clears Modified; a page never viewed is
// generated for its thumbnail. A template opened again is untitled with
// the same blocks, title and style.
TEST(PageFile, SaveBuilder) {
  qputenv("VX_APP_FOLDER", (vxtest::scratchDir() + "/saveapp").toUtf8());
  TStyleList styles;
  styles.Styles.append({"Blue", "", 0x00FF0000, 0x00FFFFFF, 0, 0, 0});
  RecordingObserver obs;
  TWebPage page;
  page.Styles = &styles;
  page.Observer = &obs;
  everyKind(page);
  page.StyleIndex = 1;
  page.Modified = true;
  const QString file = Scratch().path("Template/mine.vxt");
  QDir().mkpath(QFileInfo(file).absolutePath());
  ASSERT_TRUE(page.SaveBuilder(file));
  EXPECT_EQ(vxtest::readFile(file), page.Serialize());
  EXPECT_EQ(page.DocumentName, file);
  EXPECT_FALSE(page.Modified);
  EXPECT_EQ(obs.calls, QStringList({"view html", "thumbnail 196x229", "caption mine.vxt", "saved " + file}));
  EXPECT_TRUE(obs.viewHTML.contains("<BODY BGCOLOR=\"#0000FF\""));

  const QImage thumb(file + ".bmp", "BMP");
  ASSERT_FALSE(thumb.isNull());
  EXPECT_EQ(thumb.size(), QSize(196, 229));
  // The body colour of the style fills the page.
  EXPECT_EQ(QColor(thumb.pixel(190, 220)), QColor(0, 0, 255));

  // Once viewed, the view step's text is what the thumbnail shows.
  obs.calls.clear();
  obs.viewHTML = "<HTML><BODY BGCOLOR=\"#00FF00\"></BODY></HTML>";
  ASSERT_TRUE(page.SaveBuilder(file));
  EXPECT_EQ(obs.calls.first(), "thumbnail 196x229");
  EXPECT_EQ(QColor(QImage(file + ".bmp").pixel(100, 100)), QColor(0, 255, 0));

  TWebPage back;
  back.Styles = &styles;
  EXPECT_EQ(back.LoadTemplate(file), TPageReadResult::Ok);
  EXPECT_TRUE(back.DocumentName.isEmpty());
  EXPECT_EQ(back.Title, page.Title);
  EXPECT_EQ(back.StyleIndex, 1);
  EXPECT_EQ(blocksOf(back), blocksOf(page));
  qunsetenv("VX_APP_FOLDER");
}

// A save that fails part way (here: the file size limit) leaves the
// previous document whole and the page unchanged.
TEST(PageFile, FailedSaveKeepsPreviousFile) {
  const QString file = Scratch().path("keep.vxe");
  TWebPage old;
  old.Title = "old";
  ASSERT_TRUE(vxtest::writeFile(file, old.Serialize()));

  TWebPage page;
  page.Modified = true;
  page.InsertBlock(0, CreateBlock(bkPara));
  page.Block(0).para().Text = QByteArray(200000, 'x');
  bool ok = true;
  {
    vxtest::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    ok = page.SaveBuilder(file);
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(vxtest::readFile(file), old.Serialize());
  EXPECT_TRUE(page.DocumentName.isEmpty());
  EXPECT_TRUE(page.Modified);
  EXPECT_FALSE(page.SaveBuilder(Scratch().path("no/such/folder/x.vxe")));
}

// The chooser's preview: only a valid page file with a thumbnail shows.
TEST(PageFile, ReadThumbnailFor) {
  const QString good = Scratch().path("thumb.vxe");
  TWebPage page;
  ASSERT_TRUE(vxtest::writeFile(good, page.Serialize()));
  QImage img(196, 229, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(good + ".bmp", "BMP"));
  const QString v2 = Scratch().path("v2.vxe");
  ASSERT_TRUE(vxtest::writeFile(v2, page.Serialize().replace("1.52", "2.52")));
  ASSERT_TRUE(img.save(v2 + ".bmp", "BMP"));
  const QString bare = Scratch().path("bare.vxe");
  ASSERT_TRUE(vxtest::writeFile(bare, page.Serialize()));

  RecordingObserver obs;
  page.Observer = &obs;
  EXPECT_TRUE(page.ReadThumbnailFor(good));
  EXPECT_EQ(obs.calls, QStringList({"thumbnail 196x229"}));
  EXPECT_EQ(QColor(obs.thumbnail.pixel(5, 5)), QColor(Qt::red));
  obs.calls.clear();
  EXPECT_FALSE(page.ReadThumbnailFor(v2));
  EXPECT_FALSE(page.ReadThumbnailFor(bare));
  EXPECT_FALSE(page.ReadThumbnailFor(Scratch().path("missing.vxe")));
  EXPECT_TRUE(obs.calls.isEmpty());
}
