/*
 * Describes the shipped templates as code: each entry pairs a file name, a title and a style name
 * with a function that fills a page. Calling Templates() builds no page; the function runs later,
 * when BuildTemplate has set the page's style list, title and style and calls it. The function
 * then wraps the page in a short-lived helper whose calls append blocks, so the order of the calls
 * is the order of the blocks on the page.
 */
#include "ShippedData.h"

#include "app/Strings.h"
#include "document/WebPage.h"

namespace vx::shipdata {

namespace {

// Each helper appends one block, filled as the detail panels would fill it.
class Writer {
 public:
  // Holds a reference, not a copy, so the page must outlive the Writer; each template function
  // keeps its Writer as a local and meets this without effort.
  explicit Writer(TWebPage &page) : m_page(page) {}

  // Level 1 (largest) to 6: the size list's item text, as the panel stores it.
  void heading(const char *text, int level = 1, quint8 align = baCenter) {
    TBlockHeading &h = add(bkHeading).heading();
    h.Text = text;
    // Level 1 loads string 23 and level 6 string 28. The level is not checked: 0 would load string
    // 22, which is the text of line thickness 1.
    h.Size = LoadStr(22 + level).toUtf8();
    h.Align = align;
  }
  void para(const char *text, quint8 align = baLeft, bool newLine = false) {
    TBlockPara &p = add(bkPara).para();
    // The text is stored as it comes, so a "\r\n" inside it stays part of the one block.
    p.Text = text;
    p.Align = align;
    p.Return = newLine;
  }
  void link(const char *pre, const char *url, const char *text, const char *post, quint8 align = baLeft,
            bool newLine = false) {
    // Replaces the whole link at once, matching values to fields by position. The first four are
    // all strings, so a change to the order of the fields would put them in the wrong places
    // without a compile error.
    add(bkLink).link() = {pre, url, text, post, align, newLine};
  }
  void email(const char *pre, const char *address, const char *text, const char *post = "", quint8 align = baCenter,
             bool newLine = false) {
    // Filled by position like a link, but centred unless told otherwise, where a link starts at
    // the left.
    add(bkEmail).email() = {pre, address, text, post, align, newLine};
  }
  // A picture of HTMLFiles, with its size in pixels.
  void image(const char *file, int width, int height, const char *description, quint8 align = baCenter,
             bool newLine = false) {
    TBlockImage &i = add(bkImage).image();
    i.FileName = file;
    // The sizes are kept as decimal text, 560 as "560". They come from the caller and are not read
    // from the picture, so a picture redrawn at another size needs its numbers changed in the
    // template too.
    i.Width = QByteArray::number(width);
    i.Height = QByteArray::number(height);
    i.Description = description;
    i.Align = align;
    i.Return = newLine;
  }
  // Thickness 1 (thinnest) to 6: the thickness list's item text.
  void line(const char *width = "", int thickness = 2) {
    TBlockLine &l = add(bkLine).line();
    l.Width = width;
    // Counts down where heading() counts up: thickness 1 loads string 22, the default 2 loads 21
    // and 6 loads 17. A thickness of 0 would load string 23, the text of heading level 1.
    l.Thickness = LoadStr(23 - thickness).toUtf8();
  }

 private:
  // Appends a block and returns it for filling. The kind must fit the accessor the caller then
  // uses, such as bkPara with para(), because the block is created from the kind alone.
  TWebChunk &add(TBlockKind kind) {
    // Count() is one past the last block, so inserting there appends. On a page of three blocks
    // the new one goes in at 3, Count() becomes 4 and the next line returns block 3.
    m_page.InsertBlock(m_page.Count(), CreateBlock(kind));
    return m_page.Block(m_page.Count() - 1);
  }
  TWebPage &m_page;
};

}  // namespace

// Every template passes the page check with nothing to say: headings go
// down one size at a time, every picture has a description and every link
// says where it leads. Every text is ASCII: a page without a character set
// is read as Windows-1252 by some browsers and as UTF-8 by others. Every
// block sets its own alignment, so no block takes on the alignment of the
// one before it in any browser. Blanks the user fills in read as part of
// the sentence ("Your Name", "Your Town"), and e-mail addresses use
// example.com, which is kept for examples and never reaches anyone.
std::vector<Template> Templates() {
  // The style must be spelt exactly as in Styles(), or the page falls back to the first style. The
  // file name includes ".vxt" and is also the stem of the thumbnail's name.
  return {
      {"Personal Home Page.vxt", "My Home Page", "Writing Paper",
       [](TWebPage &page) {
         // The function captures nothing, so it can be stored and called at any later time; all it
         // needs is the page it is given.
         Writer w(page);
         w.heading("Welcome to My Home Page");
         // The name is relative to HTMLFiles and must be that of a picture in TemplatePictures();
         // nothing here checks that the file exists.
         w.image("graphics/home-hills.png", 560, 180, "A little house among green hills on a sunny morning");
         // Neighbouring string literals join into one text, so each piece ends with a blank to
         // keep the words apart. A line break in the source is not a line break in the text; only
         // "\r\n" is.
         w.para(
             "Hello, and thank you for stopping by! This is my own little corner of the Web, where I share a "
             "bit about myself, the things I love and the places I like to visit online. Make yourself at "
             "home.",
             baCenter);
         // The level has to be given before the alignment. heading("About Me", baLeft) would still
         // compile, but would take baLeft as the level and leave the heading centred.
         w.heading("About Me", 2, baLeft);
         w.para(
             "My name is Your Name, and I live in Your Town with my family and a cat who believes she owns "
             "the place. By day I work as a teacher; in my spare time you will find me in the garden, out on "
             "a long walk, or in the kitchen trying a new recipe (not all of them turn out well!).");
         w.heading("Things I Love", 2, baLeft);
         // One paragraph block with four lines. The last line has no "\r\n", so the text does not
         // end in an empty line.
         w.para(
             "Sunday mornings with a good book and a pot of tea\r\n"
             "Growing tomatoes, and sharing them with the neighbours\r\n"
             "Walking in the hills, whatever the weather\r\n"
             "Old films, board games and long chats with friends");
         w.heading("A Few of My Favourite Sites", 2, baLeft);
         // No part holds a blank where it meets the next, so the spacing between "Wikipedia" and
         // the dash is not set here.
         w.link("", "https://www.wikipedia.org", "Wikipedia", "- for settling every argument at the dinner table");
         w.link("", "https://www.gutenberg.org", "Project Gutenberg", "- thousands of free books to read");
         w.link("", "https://www.openstreetmap.org", "OpenStreetMap", "- for planning the next walk");
         // The "80" is the width; the thickness stays at its default of 2.
         w.line("80");
         // The second argument is the address written to and the third the text shown. Here they
         // are the same, so a user who puts in a real address has to change both.
         w.email("I would love to hear from you! Write to me at", "yourname@example.com", "yourname@example.com");
       }},
      {"Family News.vxt", "Our Family News", "Sunshine",
       [](TWebPage &page) {
         Writer w(page);
         w.heading("Our Family News");
         // As a paragraph rather than a heading, this subtitle leaves the outline alone: the next
         // heading is level 2, straight after level 1.
         w.para("Spring news, from all of us at home", baCenter);
         w.image("graphics/family-picnic.png", 560, 200, "A picnic blanket under a big tree, with a kite in the sky");
         // Long texts keep the default left alignment, while the short greeting above asks for the
         // centre.
         w.para(
             "Hello to all our family and friends, near and far! It has been a busy few months in our house, "
             "so we have put together this page to share our news. Pour yourself a cup of something warm and "
             "catch up with us.");
         w.heading("What We Have Been Up To", 2, baLeft);
         w.para(
             "The garden has finally woken up after the winter, and the apple tree is covered in blossom. We "
             "spent the Easter holidays at the seaside, where it rained for three days and was glorious for "
             "two. Nobody minded: there were rock pools to explore, fish and chips on the harbour wall, and a "
             "kite that flew higher than any of us expected.");
         w.heading("Birthdays and Good News", 2, baLeft);
         w.para(
             "Grandma turned eighty in March and celebrated with a party in the village hall, three cakes and "
             "a great deal of dancing. Our youngest has learned to ride a bike all on her own, and our eldest "
             "passed his first music exam with flying colours. We are very proud of them both.");
         w.heading("Coming Up", 2, baLeft);
         w.para(
             "In the summer we are planning a family get-together at our house, with a barbecue in the garden "
             "and games for all ages. Everyone is welcome, so please keep the first Saturday of August free. "
             "We will put the details on this page as soon as we have them.");
         w.line("80");
         w.email("Send us your news too:", "family@example.com", "family@example.com");
       }},
      {"Club News.vxt", "Club News", "Blue Sky",
       [](TWebPage &page) {
         Writer w(page);
         w.heading("Club News");
         w.image("graphics/club-bunting.png", 560, 140, "Bunting in the club colours");
         w.para(
             "Welcome to the news page of the Your Town Walking Club. Here you will find the dates of our "
             "next walks and meetings, news from the committee, and stories from our outings.",
             baCenter);
         w.heading("Next Meeting", 2, baLeft);
         // The double "\r\n" leaves an empty line between the time and place and the text about
         // the evening, all within one block.
         w.para(
             "Thursday 12 June, at half past seven in the evening\r\n"
             "The back room of the Village Hall, Church Lane\r\n\r\n"
             "We will plan the summer walks and hear a short talk on the wild flowers of our hedgerows. Tea, "
             "coffee and biscuits as always, and new faces are very welcome.");
         w.heading("Last Month's Walk", 2, baLeft);
         w.para(
             "Twenty-three of us set off from the old mill on a bright Sunday morning and followed the river "
             "up to Hawthorn Hill. The view from the top was worth every step, and the picnic by the waterfall "
             "even more so. Many thanks to Margaret and John for leading the way, and to everyone who shared "
             "their flapjacks.");
         w.heading("Dates for Your Diary", 2, baLeft);
         // Each date is a line of its own; the semicolons and commas are only text, so a date is
         // added by adding a line that starts after a "\r\n".
         w.para(
             "Sunday 29 June: riverside ramble, about six miles; meet at the mill at ten\r\n"
             "Saturday 19 July: summer barbecue at the cricket ground\r\n"
             "Sunday 10 August: coast path walk; bring a packed lunch");
         w.heading("Join Us", 2, baLeft);
         w.para(
             "Membership is open to everyone who enjoys the outdoors, at whatever pace. It includes this "
             "newsletter, all the walks and a warm welcome, and the first walk is always free.");
         w.line("80");
         // The shown text differs from the address here, so readers see "the club secretary" and
         // the address is only in the link.
         w.email("To join, or with any question, write to", "secretary@example.com", "the club secretary");
       }},
      {"Photo Album.vxt", "My Photo Album", "Midnight",
       [](TWebPage &page) {
         Writer w(page);
         w.heading("My Photo Album");
         w.para(
             "Some of my favourite pictures from the past year, with a word or two about each one. I hope you "
             "enjoy looking at them as much as I enjoyed taking them.",
             baCenter);
         // Each photo is three blocks in this order: picture, level 2 heading, centred text. A
         // photo is added or dropped by treating the three calls as one group, which keeps the
         // headings at the same level.
         w.image("graphics/album-seaside.png", 400, 270, "The beach early on a summer morning");
         // With no alignment given the heading is centred, in line with the picture above and the
         // text below.
         w.heading("A Summer Day by the Sea", 2);
         w.para(
             "The beach was almost empty when we arrived early in the morning. By lunchtime the sandcastles "
             "had grown towers, and the little boat in the bay had sailed off over the horizon.",
             baCenter);
         w.image("graphics/album-mountains.png", 400, 270, "Snowy mountains above a still lake");
         w.heading("Snow on the Mountains", 2);
         w.para(
             "We walked up to the lake in October, just as the first snow settled on the peaks. The water "
             "was so still that the mountains looked twice as tall.",
             baCenter);
         w.image("graphics/album-garden.png", 400, 270, "Rows of tulips in the garden, with a butterfly");
         w.heading("Spring in the Garden", 2);
         w.para(
             "Every year the tulips come up in the same bright rows, and every year they surprise me. The "
             "butterflies seem to like them too.",
             baCenter);
         w.image("graphics/album-evening.png", 400, 270, "The old town's rooftops at sunset");
         w.heading("Evening in the Old Town", 2);
         w.para(
             "The sun goes down behind the rooftops and the first lights come on in the windows: my favourite "
             "time for a slow walk home.",
             baCenter);
         w.line("60");
         // The sentence runs across two parts: the text ends in "Just" and the link "ask me"
         // completes it, so neither can be reworded alone.
         w.email("All the photographs here are my own. Would you like a copy of one? Just", "yourname@example.com",
                 "ask me");
       }},
      {"Small Business.vxt", "Your Business Name", "Plain White",
       [](TWebPage &page) {
         Writer w(page);
         // The name stands in two places: the entry's title becomes page.Title, and this heading
         // is a block of its own. Changing one does not change the other.
         w.heading("Your Business Name");
         w.para("Friendly, reliable service in Your Town since 1998", baCenter);
         w.image("graphics/shop-front.png", 560, 220, "Our shop, with its striped awning and flowers by the door");
         w.para(
             "We are a small family business, and we are proud to know most of our customers by name. Whether "
             "you need something today or would like some advice before you choose, come in and have a chat: "
             "the kettle is always on.");
         w.heading("What We Offer", 2, baLeft);
         w.para(
             "Good things at fair prices, chosen with care\r\n"
             "Honest advice, and never any pressure to buy\r\n"
             "Delivery to your door anywhere in Your Town\r\n"
             "Orders taken by telephone and by e-mail");
         w.heading("Opening Hours", 2, baLeft);
         w.para(
             "Monday to Friday: 9 am to 5.30 pm\r\n"
             "Saturday: 9 am to 1 pm\r\n"
             "Sunday and bank holidays: closed");
         w.heading("Find Us", 2, baLeft);
         // Only the telephone number starts a new line; the first two pieces join into one running
         // text, with the blank after "behind" between them.
         w.para(
             "You will find us at Your Street Address, in the middle of Your Town. There is free parking behind "
             "the shop, and the bus stops right outside.\r\n"
             "Telephone: Your Phone Number");
         w.line("80");
         w.email("Questions, orders or a quote:", "info@example.com", "info@example.com");
       }},
      {"Favourite Links.vxt", "My Favourite Links", "Squared Paper",
       [](TWebPage &page) {
         Writer w(page);
         w.heading("My Favourite Links");
         w.image("graphics/links-globe.png", 150, 150, "A globe with a bookmark");
         w.para(
             "The Web is a big place. These are the corners of it I come back to again and again, gathered "
             "here so that I never lose them, and so that you can enjoy them too.",
             baCenter);
         // A group is a level 2 heading and the links after it, up to the next heading. Nothing
         // else ties them together, so a link moved past a heading changes its group.
         w.heading("Reading and Learning", 2, baLeft);
         w.link("", "https://www.wikipedia.org", "Wikipedia", "- the free encyclopedia that anyone can edit");
         w.link("", "https://www.gutenberg.org", "Project Gutenberg", "- tens of thousands of free books");
         w.link("", "https://archive.org", "Internet Archive",
                "- old web pages, films, music and books, kept for everyone");
         w.heading("The World Around Us", 2, baLeft);
         w.link("", "https://www.openstreetmap.org", "OpenStreetMap", "- a map of the world, made by volunteers");
         w.link("", "https://apod.nasa.gov/apod/", "Astronomy Picture of the Day",
                "- a new view of the universe every day");
         w.link("", "https://www.nasa.gov", "NASA", "- news from space, and from the missions exploring it");
         w.heading("Just for Fun", 2, baLeft);
         w.link("", "https://lichess.org", "Lichess", "- free games of chess against friends or the computer");
         w.link("", "https://en.wikipedia.org/wiki/Special:Random", "A random Wikipedia article",
                "- you never know where you will end up");
         w.line("80");
         w.email("Know a site I would love? Tell me at", "yourname@example.com", "yourname@example.com");
       }},
      {"Coming Soon.vxt", "Coming Soon", "Party Time",
       [](TWebPage &page) {
         Writer w(page);
         w.heading("Coming Soon!");
         w.image("graphics/soon-rocket.png", 300, 260, "A little rocket taking off");
         // Level 2 although it sits close under the title: a second level 1 would give the page
         // two main headings, and level 3 would skip a size.
         w.heading("Something new is on its way", 2);
         w.para(
             "We are putting the finishing touches to this page, and it will be ready very soon. Thank you for "
             "your patience, and for being one of the first to visit!",
             baCenter);
         // A separate block rather than a "\r\n" in the text above, so it can be moved or deleted
         // on its own.
         w.para("Please come back in a few days to see what we have been working on.", baCenter);
         w.line("50");
         w.email("Can't wait? Drop us a line at", "hello@example.com", "hello@example.com");
       }},
      {"Business Card.vxt", "Your Name", "Garden",
       [](TWebPage &page) {
         Writer w(page);
         // The picture comes before the main heading here. The outline is not affected, because
         // the first heading on the page is still level 1.
         w.image("graphics/card-leaves.png", 110, 110, "A sprig of leaves");
         w.heading("Your Name");
         w.heading("Garden design, planting and care", 2);
         // Thickness 1 loads string 22, the thinnest line. The width must be given to reach the
         // thickness, as it is the first parameter.
         w.line("50", 1);
         w.para(
             "I help people make the most of their outdoor space, from a tidy front garden to a whole new "
             "design. Friendly advice, fair prices, and the first visit is free.",
             baCenter);
         w.para("Your Street Address, Your Town\r\nTelephone: Your Phone Number", baCenter);
         w.email("E-mail:", "yourname@example.com", "yourname@example.com");
         // Same width and thickness as the line above the text, so the two frame the details
         // between them; change them together.
         w.line("50", 1);
       }},
  };
}

}  // namespace vx::shipdata
