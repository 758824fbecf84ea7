#include "document/WebPage.h"
#include "tests/document/RecordingObserver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

QByteArray kindsOf(const TWebPage &page) {
  QByteArray s;
  for (const auto &c : page.Blocks) s += char('0' + c->Kind);
  return s;
}

// A page holding one block per kind given as digits, e.g. "0123".
void fill(TWebPage &page, const char *kinds) {
  for (const char *k = kinds; *k; ++k)
    page.InsertBlock(page.Count(), CreateBlock(static_cast<TBlockKind>(*k - '0')));
}

}  // namespace

// A code that is no kind makes no block.
TEST(Blocks, NoBlockForAnUnknownKind) {
  EXPECT_EQ(CreateBlock(static_cast<TBlockKind>(7)), nullptr);
  EXPECT_EQ(CreateBlock(static_cast<TBlockKind>(-1)), nullptr);
}

// A new block of each kind carries exactly its defaults: links and images
// "http://", a heading "1 (Largest)", a line "6 (Thickest)", all else empty
// or 0.
TEST(Blocks, NewBlockDefaults) {
  auto para = CreateBlock(bkPara);
  EXPECT_TRUE(para->para().Text.isEmpty());
  EXPECT_EQ(para->para().Align, 0);
  EXPECT_FALSE(para->para().Bold || para->para().Underline || para->para().Italic || para->para().Return);

  auto link = CreateBlock(bkLink);
  EXPECT_EQ(link->link().URL, "http://");
  EXPECT_TRUE(link->link().PreText.isEmpty() && link->link().LinkText.isEmpty() && link->link().PostText.isEmpty());
  EXPECT_FALSE(link->link().Return);

  auto image = CreateBlock(bkImage);
  EXPECT_EQ(image->image().LinkURL, "http://");
  EXPECT_TRUE(image->image().FileName.isEmpty() && image->image().Height.isEmpty() &&
              image->image().Width.isEmpty() && image->image().Description.isEmpty());
  EXPECT_EQ(image->image().Align, 0);

  auto heading = CreateBlock(bkHeading);
  EXPECT_EQ(heading->heading().Size, "1 (Largest)");
  EXPECT_TRUE(heading->heading().Text.isEmpty());

  auto email = CreateBlock(bkEmail);
  EXPECT_TRUE(email->email().Address.isEmpty() && email->email().PreText.isEmpty());

  auto line = CreateBlock(bkLine);
  EXPECT_EQ(line->line().Thickness, "6 (Thickest)");
  EXPECT_TRUE(line->line().Width.isEmpty());

  auto sound = CreateBlock(bkSound);
  EXPECT_TRUE(sound->sound().FileName.isEmpty());
  EXPECT_EQ(sound->sound().Align, 0);

  for (int k = 0; k < kBlockKindCount; ++k) {
    auto c = CreateBlock(static_cast<TBlockKind>(k));
    EXPECT_EQ(c->Kind, k);
    EXPECT_EQ(static_cast<int>(c->Record().index()), k);
  }
}

// A new page: default title, "[None]", no blocks, nothing current.
TEST(Blocks, NewPage) {
  TWebPage page;
  EXPECT_EQ(page.Title, "Vornix Express Version 1.5 Document");
  EXPECT_EQ(page.StyleIndex, 0);
  EXPECT_EQ(page.Count(), 0);
  EXPECT_EQ(page.Current, -1);
  EXPECT_TRUE(page.DocumentName.isEmpty());
  EXPECT_FALSE(page.Modified);
  EXPECT_EQ(page.CurrentBlock(), nullptr);
}

// Insert at the front, middle and end; later blocks move down and the
// current block keeps pointing at the same block.
TEST(Blocks, InsertBlock) {
  TWebPage page;
  fill(page, "01");
  page.Current = 1;
  page.InsertBlock(0, CreateBlock(bkLine));
  EXPECT_EQ(kindsOf(page), "501");
  EXPECT_EQ(page.Current, 2);
  page.InsertBlock(2, CreateBlock(bkSound));
  EXPECT_EQ(kindsOf(page), "5061");
  page.InsertBlock(page.Count(), CreateBlock(bkEmail));
  EXPECT_EQ(kindsOf(page), "50614");
  EXPECT_EQ(page.Current, 3);
  EXPECT_EQ(page.CurrentBlock()->Kind, bkLink);
}

// The target position counts in the list after the removal; equal or
// out-of-range positions change nothing, Modified included.
TEST(Blocks, MoveBlock) {
  const struct {
    int from, to;
    const char *after;
  } cases[] = {{0, 3, "12304"}, {0, 4, "12340"}, {4, 0, "40123"}, {1, 2, "02134"}, {3, 1, "03124"},
               {2, 2, "01234"}, {-1, 2, "01234"}, {0, 5, "01234"}};
  for (const auto &c : cases) {
    TWebPage page;
    fill(page, "01234");
    page.Current = c.from;
    page.MoveBlock(c.from, c.to);
    EXPECT_EQ(kindsOf(page), c.after) << c.from << "->" << c.to;
    EXPECT_FALSE(page.Modified);
    if (c.from >= 0 && c.to < 5) {
      EXPECT_EQ(page.Current, c.to) << "the current block follows its block";
    }
  }
}

// Deleting leaves no current block; deleting the only block an empty page.
TEST(Blocks, DeleteBlock) {
  TWebPage page;
  fill(page, "012");
  page.Current = 2;
  page.DeleteBlock(1);
  EXPECT_EQ(kindsOf(page), "02");
  EXPECT_EQ(page.Current, -1);
  page.DeleteBlock(5);
  EXPECT_EQ(kindsOf(page), "02");

  TWebPage one;
  fill(one, "3");
  one.SelectBlock(0);
  one.DeleteBlock(0);
  EXPECT_EQ(one.Count(), 0);
  EXPECT_EQ(one.Current, -1);
}

// ClearPage frees the blocks, restores the title and tells the window;
// SelectBlock asks the window to show the block's panel.
TEST(Blocks, ClearAndSelectNotify) {
  RecordingObserver obs;
  TWebPage page;
  page.Observer = &obs;
  fill(page, "0123");
  page.Title = "Mine";
  page.SelectBlock(2);
  EXPECT_EQ(page.Current, 2);
  page.SelectBlock(9);  // out of range: ignored
  EXPECT_EQ(page.Current, 2);
  page.ClearPage();
  EXPECT_EQ(page.Count(), 0);
  EXPECT_EQ(page.Current, -1);
  EXPECT_EQ(page.Title, DefaultPageTitle());
  EXPECT_EQ(obs.calls, QStringList({"select 2", "cleared"}));
}
