#include "tests/window/ui/BuildStepFixture.h"

#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <optional>

using namespace vx;
using buildtest::BuildStepFixture;

namespace {

class DetailPanels : public BuildStepFixture {
 protected:
  QFrame *visiblePanel() const {
    QFrame *shown = nullptr;
    for (QFrame *p : step->detailPanels())
      if (p->isVisible()) {
        if (shown) return nullptr;
        shown = p;
      }
    return shown;
  }

  // The down buttons of a row: "X" down, "." up.
  static QString downOf(const std::vector<QToolButton *> &row) {
    QString s;
    for (QToolButton *b : row) s += b->isChecked() ? QLatin1Char('X') : QLatin1Char('.');
    return s;
  }

  TWebChunk &block(int position) { return frm->page.Block(position); }
};

struct Box {
  int slot;
  QWidget *box;
};

}  // namespace

// Selecting a block shows its kind's panel with every field of its record
// in place and the matching alignment pressed, moves the focus to the
// panel's first box (unless the window says not to), and leaves the record
// as it was. Whatever the boxes held before, the fill is no change of the
// user's: the page stays unmodified.
TEST_F(DetailPanels, SelectingFillsThePanel) {
  loadEveryKind();
  QApplication::setActiveWindow(frm.get());
  const QByteArray before = frm->page.Serialize();
  auto &s = *step;
  const struct {
    QFrame *panel;
    QWidget *first;
    std::vector<std::pair<QWidget *, const char *>> texts;
    std::vector<QToolButton *> row;
    const char *down;
  } cases[] = {
      {s.pnlPara, s.para().txtParagraph, {{s.para().txtParagraph, "first line\nsecond line"}},
       {s.para().row.left, s.para().row.center, s.para().row.right, s.para().row.newLine}, "..XX"},
      {s.pnlLink, s.link().txtLinkURL,
       {{s.link().txtLinkPre, "pre"}, {s.link().txtLinkURL, "http://example.com"}, {s.link().txtLinkLink, "click"},
        {s.link().txtLinkPost, "post"}},
       {s.link().row.left, s.link().row.center, s.link().row.right, s.link().row.newLine}, ".X.X"},
      {s.pnlImage, s.image().txtImgFileName,
       {{s.image().txtImgFileName, "graphics/a.jpg"}, {s.image().txtImgHeight, "40"}, {s.image().txtImgWidth, "60"},
        {s.image().txtImgDesc, "a picture"}, {s.image().txtImgLink, "http://example.org"}},
       {s.image().row.left, s.image().row.center, s.image().row.right, s.image().row.newLine}, "X..X"},
      {s.pnlHeading, s.heading().txtHeading, {{s.heading().txtHeading, "Title"}, {s.heading().cmbHeadSize, "4 (Small)"}},
       {s.heading().row.left, s.heading().row.center, s.heading().row.right}, "..X"},
      {s.pnlEmail, s.email().txtEmail,
       {{s.email().txtEmailPre, "write"}, {s.email().txtEmail, "me@example.com"}, {s.email().txtEmailLink, "me"},
        {s.email().txtEmailPost, "now"}},
       {s.email().row.left, s.email().row.center, s.email().row.right, s.email().row.newLine}, ".X.."},
      {s.pnlLine, s.line().txtLineWidth, {{s.line().txtLineWidth, "50"}, {s.line().cmbLineThick, "3 (Thin)"}}, {}, ""},
      {s.pnlSound, s.sound().txtSoundFileName, {{s.sound().txtSoundFileName, "sounds/tune.wav"}},
       {s.sound().row.left, s.sound().row.center, s.sound().row.right, s.sound().row.newLine}, "..XX"},
  };
  EXPECT_FALSE(frm->page.Modified);
  for (bool noFocusMove : {false, true}) {
    frm->NoFocusMove = noFocusMove;
    for (int slot = 0; slot < 7; ++slot) {
      const auto &c = cases[slot];
      SCOPED_TRACE(testing::Message() << "slot " << slot << (noFocusMove ? ", focus kept" : ""));
      // The focus where the user left it, outside the panels (a box of a
      // panel that is hidden gives it on to the next control).
      if (noFocusMove) step->brickOfKind(vx::bkPara)->setFocus();
      QWidget *focusBefore = QApplication::focusWidget();
      area->HighLightBlock(slot);
      EXPECT_EQ(visiblePanel(), c.panel);
      for (const auto &[box, text] : c.texts) {
        QString shown;
        if (auto *e = qobject_cast<QLineEdit *>(box)) shown = e->text();
        if (auto *e = qobject_cast<QPlainTextEdit *>(box)) shown = e->toPlainText();
        if (auto *e = qobject_cast<QComboBox *>(box)) shown = e->currentText();
        EXPECT_EQ(shown, QString::fromLatin1(text)) << box->objectName().toStdString();
      }
      EXPECT_EQ(downOf(c.row), QString::fromLatin1(c.down));
      EXPECT_EQ(QApplication::focusWidget(), noFocusMove ? focusBefore : c.first);
    }
  }
  EXPECT_EQ(frm->page.Serialize(), before) << "filling a panel changed a record";
  EXPECT_FALSE(frm->page.Modified) << "selecting a block is no change";
}

// The three alignment buttons of a panel form a group in which at most one
// is down: pressing one releases the others, pressing the one that is down
// releases it; each press stores the alignment (0 when none is down). The
// new-line button toggles on its own.
TEST_F(DetailPanels, AlignmentGroups) {
  loadEveryKind();
  auto &s = *step;
  const struct {
    int slot;
    QToolButton *left, *center, *right, *ret;
  } rows[] = {
      {0, s.para().row.left, s.para().row.center, s.para().row.right, s.para().row.newLine},
      {1, s.link().row.left, s.link().row.center, s.link().row.right, s.link().row.newLine},
      {2, s.image().row.left, s.image().row.center, s.image().row.right, s.image().row.newLine},
      {3, s.heading().row.left, s.heading().row.center, s.heading().row.right, s.heading().row.newLine},
      {4, s.email().row.left, s.email().row.center, s.email().row.right, s.email().row.newLine},
      {6, s.sound().row.left, s.sound().row.center, s.sound().row.right, s.sound().row.newLine},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.slot);
    std::visit([](auto &rec) {
      if constexpr (requires { rec.Align; }) rec.Align = baNone;
    }, block(r.slot).Record());
    area->HighLightBlock(r.slot);
    const auto align = [&] {
      return std::visit([](const auto &rec) -> int {
        if constexpr (requires { rec.Align; }) return rec.Align; else return -1;
      }, block(r.slot).Record());
    };
    const auto ret = [&] {
      return std::visit([](const auto &rec) -> int {
        if constexpr (requires { rec.Return; }) return rec.Return; else return -1;
      }, block(r.slot).Record());
    };
    const struct {
      QToolButton *press;
      int align;
      const char *down;
    } steps[] = {{r.left, 1, "X.."}, {r.center, 2, ".X."}, {r.center, 0, "..."}, {r.right, 3, "..X"},
                 {r.left, 1, "X.."}};
    for (const auto &st : steps) {
      frm->page.Modified = false;
      QTest::mouseClick(st.press, Qt::LeftButton);
      EXPECT_EQ(align(), st.align);
      EXPECT_EQ(downOf({r.left, r.center, r.right}), QString::fromLatin1(st.down));
      EXPECT_TRUE(frm->page.Modified);
    }
    const int wasReturn = ret();
    QTest::mouseClick(r.ret, Qt::LeftButton);
    EXPECT_EQ(ret(), wasReturn ? 0 : 1);
    EXPECT_EQ(downOf({r.left, r.center, r.right}), QStringLiteral("X..")) << "new line is not in the group";
  }

  // The heading's new-line button keeps its state from one heading to the
  // next, and selecting never stores it.
  frm->page.InsertBlock(frm->page.Count(), CreateBlock(bkHeading));
  area->RebuildView(0, 0, true);
  area->HighLightBlock(3);
  ASSERT_TRUE(s.heading().row.newLine->isChecked());
  area->HighLightBlock(7);
  EXPECT_TRUE(s.heading().row.newLine->isChecked());
  EXPECT_FALSE(block(7).heading().Return);
}

// A heading whose size, or a line whose thickness, is not one of the list's
// items shows the first item and stores it, unless a page is loading. A
// size the user picks is stored.
TEST_F(DetailPanels, ListsFallBackToTheirFirstItem) {
  const struct {
    TBlockKind kind;
    const char *stored;
    bool loading;
    int item;
    const char *after;
  } cases[] = {
      {bkHeading, "3 (Large)", false, 2, "3 (Large)"}, {bkHeading, "7 (Huge)", false, 0, "1 (Largest)"},
      {bkHeading, "", false, 0, "1 (Largest)"},         {bkHeading, "7 (Huge)", true, 0, "7 (Huge)"},
      {bkLine, "1 (Thinnest)", false, 5, "1 (Thinnest)"}, {bkLine, "9", false, 0, "6 (Thickest)"},
      {bkLine, "9", true, 0, "9"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << (c.loading ? " while loading" : ""));
    loadPage(0);
    frm->page.InsertBlock(0, CreateBlock(c.kind));
    QByteArray &field = c.kind == bkHeading ? block(0).heading().Size : block(0).line().Thickness;
    field = c.stored;
    area->RebuildView(0, 0, true);
    frm->page.Modified = false;
    frm->Loading = c.loading;
    area->HighLightBlock(0);
    frm->Loading = false;
    QComboBox *list = c.kind == bkHeading ? step->heading().cmbHeadSize : step->line().cmbLineThick;
    EXPECT_EQ(list->currentIndex(), c.item);
    EXPECT_EQ(field, QByteArray(c.after));
    EXPECT_FALSE(frm->page.Modified) << "the list's stand-in is no change of the user's";
  }
  // The user picks the next item.
  QTest::keyClick(step->line().cmbLineThick, Qt::Key_Down);
  EXPECT_EQ(block(0).line().Thickness, QByteArray("5 (Thicker)"));
}

// Nothing typed or pressed while a page is being loaded is stored; once the
// load is over the same typing is.
TEST_F(DetailPanels, NothingStoredWhileLoading) {
  loadEveryKind();
  auto &s = *step;
  const Box boxes[] = {
      {0, s.para().txtParagraph},    {1, s.link().txtLinkPre},     {1, s.link().txtLinkURL},
      {1, s.link().txtLinkLink},     {1, s.link().txtLinkPost},    {2, s.image().txtImgFileName},
      {2, s.image().txtImgHeight},   {2, s.image().txtImgWidth},   {2, s.image().txtImgDesc},
      {2, s.image().txtImgLink},     {3, s.heading().txtHeading},  {4, s.email().txtEmailPre},
      {4, s.email().txtEmail},       {4, s.email().txtEmailLink},  {4, s.email().txtEmailPost},
      {5, s.line().txtLineWidth},    {6, s.sound().txtSoundFileName},
      {1, s.link().row.left},     {3, s.heading().cmbHeadSize}, {6, s.sound().row.newLine},
  };
  for (const Box &b : boxes) {
    SCOPED_TRACE(b.box->objectName().toStdString());
    area->HighLightBlock(b.slot);
    const QByteArray before = frm->page.Serialize();
    frm->page.Modified = false;
    frm->Loading = true;
    if (auto *button = qobject_cast<QToolButton *>(b.box))
      QTest::mouseClick(button, Qt::LeftButton);
    else if (qobject_cast<QComboBox *>(b.box))
      QTest::keyClick(b.box, Qt::Key_Down);
    else
      QTest::keyClicks(b.box, QStringLiteral("xyz"));
    EXPECT_EQ(frm->page.Serialize(), before);
    EXPECT_FALSE(frm->page.Modified);
    frm->Loading = false;
    if (qobject_cast<QToolButton *>(b.box) || qobject_cast<QComboBox *>(b.box)) continue;
    QTest::keyClicks(b.box, QStringLiteral("!"));
    EXPECT_NE(frm->page.Serialize(), before);
    EXPECT_TRUE(frm->page.Serialize().contains("xyz!"));
    EXPECT_TRUE(frm->page.Modified);
  }
}

// A paragraph's style buttons store their flag and show the box's font in
// the styles that are down; the heading's change the font only. Selecting
// a block shows its styles again.
TEST_F(DetailPanels, StyleButtons) {
  loadEveryKind();
  const ParaControls p = step->para();
  for (QToolButton *b : {p.spdBold, p.spdUnderLine, p.spdItalic, step->heading().spdHeadBold}) {
    EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(b->isEnabled());
    b->setEnabled(true);
  }
  area->HighLightBlock(0);
  QTest::mouseClick(p.spdBold, Qt::LeftButton);
  QTest::mouseClick(p.spdItalic, Qt::LeftButton);
  EXPECT_TRUE(block(0).para().Bold);
  EXPECT_TRUE(block(0).para().Italic);
  EXPECT_FALSE(block(0).para().Underline);
  EXPECT_TRUE(p.txtParagraph->font().bold());
  EXPECT_TRUE(p.txtParagraph->font().italic());
  area->HighLightBlock(3);
  frm->page.Modified = false;
  QTest::mouseClick(step->heading().spdHeadBold, Qt::LeftButton);
  EXPECT_TRUE(step->heading().txtHeading->font().bold());
  EXPECT_TRUE(frm->page.Modified);
  area->HighLightBlock(3);
  EXPECT_FALSE(step->heading().txtHeading->font().bold()) << "a new selection releases the heading's styles";
  area->HighLightBlock(0);
  EXPECT_TRUE(p.spdBold->isChecked());
  EXPECT_TRUE(p.txtParagraph->font().bold());
  EXPECT_FALSE(p.txtParagraph->font().underline());
}

// A sound block shows its alignment on the sound panel's own buttons.
TEST_F(DetailPanels, SoundShowsItsOwnAlignment) {
  loadEveryKind();
  auto &s = *step;
  area->HighLightBlock(2);  // the image: left, new line
  area->HighLightBlock(6);  // the sound: right, new line
  EXPECT_EQ(downOf({s.sound().row.left, s.sound().row.center, s.sound().row.right, s.sound().row.newLine}),
            QStringLiteral("..XX"));
  EXPECT_FALSE(s.image().row.right->isChecked());
  block(6).sound().Align = baNone;
  area->HighLightBlock(6);
  EXPECT_EQ(downOf({s.sound().row.left, s.sound().row.center, s.sound().row.right}), QStringLiteral("..."));
}

// A chosen picture is copied into the HTML folder's graphics under its
// name in lower case without spaces; one neither JPEG nor GIF is written
// as a JPEG beside the copy, and the block names that. The box gets the
// path relative to the HTML folder, the height and width boxes the
// picture's size.
TEST_F(DetailPanels, ChoosingAPicture) {
  const QString elsewhere = vxtest::scratchDir() + QStringLiteral("/pictures%1").arg(appFolder.section('/', -1));
  const QString graphics = HTMLFolder() + QStringLiteral("/graphics");
  QDir().mkpath(elsewhere);
  const auto picture = [](const QString &file, const char *format) {
    QImage image(37, 23, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    EXPECT_TRUE(image.save(file, format));
  };
  picture(elsewhere + QStringLiteral("/My Photo.bmp"), "BMP");
  // Pictures are written as GIF by nothing here; this is one white pixel.
  ASSERT_TRUE(vxtest::writeFile(elsewhere + QStringLiteral("/Holiday Snap.GIF"),
                                QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04"
                                           "\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                           43)));
  ASSERT_TRUE(vxtest::writeFile(elsewhere + QStringLiteral("/notes.txt"), "not a picture"));

  const struct {
    QString chosen;
    const char *box, *height, *width;
    QStringList files;  // the graphics folder afterwards
  } cases[] = {
      {elsewhere + QStringLiteral("/My Photo.bmp"), "graphics/myphoto.jpg", "23", "37", {"myphoto.bmp", "myphoto.jpg"}},
      {graphics + QStringLiteral("/myphoto.jpg"), "graphics/myphoto.jpg", "23", "37", {"myphoto.bmp", "myphoto.jpg"}},
      {elsewhere + QStringLiteral("/Holiday Snap.GIF"), "graphics/holidaysnap.gif", "1", "1",
       {"holidaysnap.gif", "myphoto.bmp", "myphoto.jpg"}},
      {elsewhere + QStringLiteral("/notes.txt"), "graphics/notes.txt", "", "",
       {"holidaysnap.gif", "myphoto.bmp", "myphoto.jpg", "notes.txt"}},
  };
  loadEveryKind();
  area->HighLightBlock(2);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    const QDateTime jpegTime = QFileInfo(graphics + QStringLiteral("/myphoto.jpg")).lastModified();
    DialogScript::answerFile(c.chosen);
    QTest::mouseClick(step->image().spdImgFile, Qt::LeftButton);
    EXPECT_EQ(step->image().txtImgFileName->text(), QString::fromLatin1(c.box));
    EXPECT_EQ(step->image().txtImgHeight->text(), QString::fromLatin1(c.height));
    EXPECT_EQ(step->image().txtImgWidth->text(), QString::fromLatin1(c.width));
    const TBlockImage &r = block(2).image();
    EXPECT_EQ(r.FileName, QByteArray(c.box));
    EXPECT_EQ(r.Height, QByteArray(c.height));
    EXPECT_EQ(r.Width, QByteArray(c.width));
    EXPECT_EQ(QDir(graphics).entryList(QDir::Files, QDir::Name), c.files);
    if (c.chosen.startsWith(graphics)) {
      EXPECT_EQ(QFileInfo(graphics + QStringLiteral("/myphoto.jpg")).lastModified(), jpegTime) << "copied onto itself";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  QImageReader jpeg(graphics + QStringLiteral("/myphoto.jpg"));
  EXPECT_EQ(jpeg.format(), QByteArray("jpeg"));
  EXPECT_EQ(jpeg.size(), QSize(37, 23));
  EXPECT_EQ(vxtest::readFile(graphics + QStringLiteral("/myphoto.bmp")),
            vxtest::readFile(elsewhere + QStringLiteral("/My Photo.bmp")));

  // A cancelled chooser changes nothing.
  const QByteArray before = frm->page.Serialize();
  DialogScript::answerFile(std::nullopt);
  QTest::mouseClick(step->image().spdImgFile, Qt::LeftButton);
  EXPECT_EQ(frm->page.Serialize(), before);
}

// A chosen sound is copied into the HTML folder's sounds (made when
// missing) and named relative to the HTML folder; "Play Sound" is enabled
// exactly when the box names a file there or on its own (in any letter
// case), and plays it to its end.
TEST_F(DetailPanels, ChoosingAndPlayingASound) {
  const QString elsewhere = vxtest::scratchDir() + QStringLiteral("/sounds%1").arg(appFolder.section('/', -1));
  ASSERT_TRUE(vxtest::writeFile(elsewhere + QStringLiteral("/My Tune.wav"), "RIFF"));
  loadEveryKind();
  area->HighLightBlock(6);
  QPushButton *play = step->sound().btnTestSound;
  EXPECT_FALSE(play->isEnabled()) << "sounds/tune.wav does not exist";

  DialogScript::answerFile(elsewhere + QStringLiteral("/My Tune.wav"));
  QTest::mouseClick(step->sound().SpeedButton1, Qt::LeftButton);
  const QString copied = HTMLFolder() + QStringLiteral("/sounds/mytune.wav");
  EXPECT_EQ(vxtest::readFile(copied), QByteArray("RIFF"));
  EXPECT_EQ(step->sound().txtSoundFileName->text(), QStringLiteral("sounds/mytune.wav"));
  EXPECT_EQ(block(6).sound().FileName, QByteArray("sounds/mytune.wav"));
  EXPECT_TRUE(play->isEnabled());

  sounds.pollsPlaying = 5;
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_EQ(sounds.files, QStringList({copied}));
  EXPECT_EQ(sounds.polls, 0) << "returned before the sound had finished";

  const struct {
    QString text;
    QString plays;
  } cases[] = {{QStringLiteral("SOUNDS\\MyTune.WAV"), copied},
               {elsewhere + QStringLiteral("/My Tune.wav"), elsewhere + QStringLiteral("/My Tune.wav")},
               {QStringLiteral("sounds/missing.wav"), QString()},
               {QString(), QString()},
               {QStringLiteral("sounds"), QString()}};
  sounds.pollsPlaying = 1;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    step->sound().txtSoundFileName->setText(c.text);
    EXPECT_EQ(play->isEnabled(), !c.plays.isEmpty());
    sounds.files.clear();
    frm->detailPanels->PlayTestSound();
    EXPECT_EQ(sounds.files, c.plays.isEmpty() ? QStringList() : QStringList({c.plays}));
  }
}

// A chosen picture or sound whose copy into the HTML folder fails (the disk
// full, a folder in the copy's place) is reported with the system's reason,
// and the block keeps the file it named: it never names one that is not
// there, or an older file of the same name.
TEST_F(DetailPanels, AFailedCopyIsReportedAndChangesNothing) {
  const QString elsewhere = vxtest::scratchDir() + QStringLiteral("/chosen%1").arg(appFolder.section('/', -1));
  const QString graphics = HTMLFolder() + QStringLiteral("/graphics");
  const QString sounds = HTMLFolder() + QStringLiteral("/sounds");
  QDir().mkpath(elsewhere);
  QImage image(300, 200, QImage::Format_RGB32);
  image.fill(QColor(40, 90, 200));
  ASSERT_TRUE(image.save(elsewhere + QStringLiteral("/Beach.png"), "PNG"));
  ASSERT_TRUE(image.save(elsewhere + QStringLiteral("/Sunset.jpg"), "JPEG"));
  ASSERT_TRUE(vxtest::writeFile(elsewhere + QStringLiteral("/Song.wav"), QByteArray(20000, 'w')));
  // An older picture of the same name is already in place.
  ASSERT_TRUE(vxtest::writeFile(graphics + QStringLiteral("/sunset.jpg"), "older picture"));
  // The JPEG made from a PNG cannot take the name a folder has.
  ASSERT_TRUE(QDir().mkpath(graphics + QStringLiteral("/beach.jpg")));

  const struct {
    const char *name;
    int block;
    QString chosen, folder;
    qint64 limit;  // the file size limit while copying; 0 for none
    int error;
    int text;
    QStringList added;  // files the folder has afterwards: the copy a JPEG is made from
  } cases[] = {
      {"picture on a full disk", 2, elsewhere + QStringLiteral("/Sunset.jpg"), graphics, 64, EFBIG, 113, {}},
      {"JPEG of a picture", 2, elsewhere + QStringLiteral("/Beach.png"), graphics, 0, EISDIR, 113, {"beach.png"}},
      {"sound on a full disk", 6, elsewhere + QStringLiteral("/Song.wav"), sounds, 4096, EFBIG, 114, {}},
  };
  loadEveryKind();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    area->HighLightBlock(c.block);
    const QByteArray before = frm->page.Serialize();
    QStringList filesAfter = QDir(c.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot) + c.added;
    filesAfter.sort();
    DialogScript::clearShown();
    DialogScript::answerFile(c.chosen);
    {
      std::optional<vxtest::FileSizeLimit> full;
      if (c.limit) {
        full.emplace(c.limit);
        ASSERT_TRUE(full->ok());
      }
      QTest::mouseClick(c.block == 6 ? step->sound().SpeedButton1 : step->image().spdImgFile, Qt::LeftButton);
    }
    EXPECT_EQ(frm->page.Serialize(), before);
    EXPECT_EQ(QDir(c.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), filesAfter)
        << "no half-made copy is left";
    const QList<DialogScript::Shown> &shown = DialogScript::shown();
    ASSERT_EQ(shown.size(), 2);  // the chooser, then the message
    EXPECT_EQ(shown[1].type, MsgType::Error);
    EXPECT_EQ(shown[1].text, LoadStr(c.text).arg(QFileInfo(c.chosen).fileName(), QDir::toNativeSeparators(c.folder),
                                                  QString::fromLocal8Bit(strerror(c.error))));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait cursor over the message";
  }
  EXPECT_EQ(vxtest::readFile(graphics + QStringLiteral("/sunset.jpg")), QByteArray("older picture"));
  EXPECT_EQ(step->image().txtImgFileName->text(), QStringLiteral("graphics/a.jpg"));
  EXPECT_EQ(step->sound().txtSoundFileName->text(), QStringLiteral("sounds/tune.wav"));
}
