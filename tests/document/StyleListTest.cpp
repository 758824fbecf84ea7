#include "document/PageHTML.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "tests/document/RecordingObserver.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vx;

namespace {

const auto le = vxtest::le32;
const auto str = vxtest::field;
const auto styleBytes = vxtest::styleRecord;

TStyleChunk wizardDefaults(const QByteArray &name) {
  // clSilver, clBlack, clBlue, clRed, clFuchsia
  return {name, "", 0x00C0C0C0, 0x00000000, 0x00FF0000, 0x000000FF, 0x00FF00FF};
}

}  // namespace

// Colour texts: names for named and system colours, "$" and eight digits
// for the rest; reading takes names (any case), decimal and "$" hex.
TEST(StyleList, ColourTexts) {
  const struct {
    TColor value;
    const char *text;
  } written[] = {{0x00000000, "clBlack"},       {0x00C0C0C0, "clSilver"},       {0x00FF00FF, "clFuchsia"},
                 {0x00FFFFFF, "clWhite"},       {0x00808080, "clGray"},         {0x80000000, "clScrollBar"},
                 {0x8000000F, "clBtnFace"},     {0x80000018, "clInfoBk"},       {0x1FFFFFFF, "clNone"},
                 {0x00FF8000, "$00FF8000"},     {0x80000019, "$80000019"},      {0x00000001, "$00000001"}};
  for (const auto &c : written) {
    EXPECT_EQ(ColorToText(c.value), c.text);
    EXPECT_EQ(TextToColor(c.text), c.value) << c.text;
  }
  const struct {
    const char *text;
    std::optional<TColor> value;
  } read[] = {{"clred", 0x000000FF},    {"CLBTNTEXT", 0x80000012}, {"16711680", 0x00FF0000},
              {"-16777201", 0xFF00000F}, {"$ff", 0x000000FF},       {"+5", 5u},
              {"4294967295", 0xFFFFFFFF}, {"4294967296", std::nullopt}, {"$123456789", std::nullopt},
              {"$", std::nullopt},       {"12a", std::nullopt},      {"", std::nullopt},
              {"clPink", std::nullopt},  {"-", std::nullopt}};
  for (const auto &c : read) EXPECT_EQ(TextToColor(c.text), c.value) << c.text;
}

// The wizard's default colours are stored by name; the file reads back.
TEST(StyleList, FileRoundTrip) {
  TStyleList list;
  list.Styles.append(wizardDefaults("Plain"));
  list.Styles.append({"Sky", "backgrnd/sky.gif", 0x00FFC080, 0x00400000, 0x00123456, 0x80000005, 0});
  const QByteArray bytes = list.Serialize();
  EXPECT_EQ(bytes.left(4 + 9 + 4), le(2) + str("Plain") + le(-1));
  EXPECT_TRUE(bytes.startsWith(le(2) + styleBytes("Plain", "", {"clSilver", "clBlack", "clBlue", "clRed", "clFuchsia"})));

  const QString file = vxtest::scratchDir() + "/styles/Styles.data";
  QDir().mkpath(vxtest::scratchDir() + "/styles");
  ASSERT_TRUE(list.SaveStyles(file));
  TStyleList back;
  EXPECT_TRUE(back.LoadStyles(file));
  EXPECT_EQ(back.Styles, list.Styles);
  EXPECT_EQ(back.Entries(), QStringList({"[None]", "Plain", "Sky"}));
}

// Damaged files keep the styles read whole and say so: a bad colour, a
// cut, a huge length, a wrong count; a count of 0 or a missing file give an
// empty list.
TEST(StyleList, DamagedFiles) {
  const QByteArray good = styleBytes("A", "", {"clRed", "clRed", "clRed", "clRed", "clRed"});
  const struct {
    const char *what;
    QByteArray bytes;
    int styles;
    bool ok;
  } cases[] = {
      {"count 0", le(0), 0, true},
      {"negative count", le(-3) + good, 0, false},
      {"two good", le(2) + good + good, 2, true},
      {"count short of the styles", le(1) + good + good, 1, false},
      {"bad colour", le(3) + good + styleBytes("B", "", {"clRed", "pink", "clRed", "clRed", "clRed"}) + good, 1,
       false},
      {"cut inside the second", le(2) + good + good.left(good.size() - 3), 1, false},
      {"huge count", le(0x7FFFFFFF) + good, 1, false},
      {"huge length", le(2) + good + le(0x7FFFFFF0) + "x", 1, false},
      {"empty", QByteArray(), 0, false},
  };
  for (const auto &c : cases) {
    TStyleList list;
    list.Styles.append(wizardDefaults("stale"));
    EXPECT_EQ(list.Parse(c.bytes), c.ok) << c.what;
    EXPECT_EQ(list.Styles.size(), c.styles) << c.what;
  }
  TStyleList missing;
  missing.Styles.append(wizardDefaults("stale"));
  EXPECT_FALSE(missing.LoadStyles(vxtest::scratchDir() + "/nowhere/Styles.data"));
  EXPECT_TRUE(missing.Styles.isEmpty());
  EXPECT_EQ(missing.Entries(), QStringList({"[None]"}));
}

// List-box positions: 0 is "[None]" (even when a style has that name).
TEST(StyleList, Entries) {
  TStyleList list;
  list.Styles.append(wizardDefaults("[None]"));
  list.Styles.append(wizardDefaults("Blue"));
  EXPECT_EQ(list.Entries(), QStringList({"[None]", "[None]", "Blue"}));
  EXPECT_EQ(list.IndexOfEntry("[None]"), 0);
  EXPECT_EQ(list.IndexOfEntry("Blue"), 2);
  EXPECT_EQ(list.IndexOfEntry("blue"), std::nullopt);
  EXPECT_EQ(list.StyleAt(0), nullptr);
  EXPECT_EQ(list.StyleAt(2)->Name, "Blue");
  EXPECT_EQ(list.StyleAt(3), nullptr);
  EXPECT_EQ(list.EntryText(0), "[None]");
  EXPECT_EQ(list.EntryText(3), QByteArray());
}

// A click applies the style to the view step's text and marks the page,
// with the list box off meanwhile; while loading it does nothing.
TEST(StyleList, ClickAppliesStyle) {
  TStyleList list;
  list.Styles.append(wizardDefaults("Grey"));
  TWebPage page;
  page.Styles = &list;
  page.Logo = false;
  RecordingObserver obs;
  obs.viewHTML = BuildPageHTML(page, QString());

  lstStylesClick(list, page, 1, true, obs);
  EXPECT_TRUE(obs.calls.isEmpty());
  EXPECT_FALSE(page.Modified);

  lstStylesClick(list, page, 1, false, obs);
  EXPECT_EQ(obs.calls, QStringList({"styles enabled 0", "view html", "styles enabled 1"}));
  EXPECT_EQ(page.StyleIndex, 1);
  EXPECT_TRUE(page.Modified);
  EXPECT_TRUE(obs.viewHTML.contains("<BODY BGCOLOR=\"#C0C0C0\" TEXT=\"#000000\" LINK=\"#0000FF\""));

  obs.calls.clear();
  ShowStyles(list, page, obs);
  EXPECT_EQ(obs.styleEntries, QStringList({"[None]", "Grey"}));
  EXPECT_EQ(obs.calls, QStringList({"styles shown 1"}));
}

// Editing styles: the remembered entry is selected again after the
// wizard; when the wizard renamed it the list falls back to "[None]" and
// the body tag becomes plain.
TEST(StyleList, EditStylesReselects) {
  const QString file = vxtest::scratchDir() + "/edit/Styles.data";
  QDir().mkpath(vxtest::scratchDir() + "/edit");
  TStyleList list;
  list.Styles.append(wizardDefaults("One"));
  list.Styles.append(wizardDefaults("Two"));
  ASSERT_TRUE(list.SaveStyles(file));
  TWebPage page;
  page.Styles = &list;
  page.Logo = false;
  page.StyleIndex = 2;
  RecordingObserver obs;
  obs.viewHTML = AddBodyDef(BuildPageHTML(page, QString()), &list, 2);

  // The wizard puts a new style first: "Two" moves to position 3.
  obs.wizard = [&] {
    TStyleList edited;
    edited.Styles.append(wizardDefaults("Zero"));
    edited.Styles.append(wizardDefaults("One"));
    edited.Styles.append({"Two", "", 0x00FFFFFF, 0, 0, 0, 0});
    ASSERT_TRUE(edited.SaveStyles(file));
  };
  btnEditStyleClick(list, page, file, obs);
  EXPECT_EQ(page.StyleIndex, 3);
  EXPECT_EQ(obs.styleEntries, QStringList({"[None]", "Zero", "One", "Two"}));
  EXPECT_EQ(obs.calls, QStringList({"wizard", "styles shown 3", "view html"}));
  EXPECT_TRUE(obs.viewHTML.contains("<BODY BGCOLOR=\"#FFFFFF\""));

  obs.wizard = [&] {
    TStyleList edited;
    edited.Styles.append(wizardDefaults("Renamed"));
    ASSERT_TRUE(edited.SaveStyles(file));
  };
  btnEditStyleClick(list, page, file, obs);
  EXPECT_EQ(page.StyleIndex, 0);
  EXPECT_TRUE(obs.viewHTML.contains("</HEAD>\r\n<BODY>\r\n"));

  // No selection: entry 0 is selected first.
  page.StyleIndex = -1;
  obs.calls.clear();
  obs.wizard = nullptr;
  btnEditStyleClick(list, page, file, obs);
  EXPECT_EQ(obs.calls.first(), "style 0");
  EXPECT_EQ(page.StyleIndex, 0);
}
