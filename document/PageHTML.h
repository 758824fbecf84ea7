#pragma once

// The HTML text of a page, and the few edits the program makes to HTML text
// once it exists. Every line ends in CR LF; field texts are copied unescaped.

#include <QByteArray>
#include <QString>

namespace vx {

class TWebPage;
struct TStyleChunk;
class TStyleList;

// The maker's web site, linked from the logo: the setting
// General\MakerSiteURL, or "http://www.vantrel.com" when it is not set.
QString MakerSiteURL();
extern const char *const kDefaultMakerSiteURL;

// The logo markup:
// <BR><BR><A HREF="site"><IMG SRC="graphics/button.gif" ALT="Made with Vornix Express"></A>
QByteArray LogoMarkup(const QByteArray &makerSiteURL);
inline constexpr const char *kLogoDescription = "Made with Vornix Express";

// The alignment word of string-table entries 13 to 15; empty for none.
QByteArray AlignWord(quint8 align);

// The block's HTML text (without the CR LF that joins it to the page).
class TWebChunk;
QByteArray BuildBlockHTML(const TWebChunk &chunk);

// The page's HTML. With an empty `exportRoot` the body tag is plain and no
// file is copied (the view step adds the style with AddBodyDef). With a
// non-empty one (the larger editor's folder), the style goes straight into
// the body tag and the page's pictures, sounds, logo button and background
// are copied below exportRoot/HTMLFiles. The logo follows page.Logo, the
// style page.SelectedStyle().
QByteArray BuildPageHTML(const TWebPage &page, const QString &exportRoot);

// The <BODY ...> tag of a style, followed by CR LF.
QByteArray BuildBodyWithStyle(const TStyleChunk &style);

// The text with its body tag replaced by the tag of list-box entry
// `styleIndex` of `styles` (0 or a missing style gives "<BODY>"); a negative
// index (no entry selected) changes nothing. The body tag is looked for
// after the head, so a title holding "<BODY" is left alone.
QByteArray AddBodyDef(const QByteArray &html, const TStyleList *styles, int styleIndex);
// The same for a style itself (null: "<BODY>").
QByteArray AddBodyDef(const QByteArray &html, const TStyleChunk *style);

// The text with its title element replaced by <TITLE>title</TITLE>.
QByteArray SetTitleInHTML(const QByteArray &html, const QByteArray &title);

// Adds the logo before </BODY>, or removes it, using MakerSiteURL().
QByteArray InsertLogo(const QByteArray &html);
QByteArray RemoveLogo(const QByteArray &html);
// The same with a given site address.
QByteArray InsertLogo(const QByteArray &html, const QByteArray &makerSiteURL);
QByteArray RemoveLogo(const QByteArray &html, const QByteArray &makerSiteURL);

// The page's HTML file: HTMLFolder/<document name without folder and
// extension>.html; empty when the page has no document name.
QString PageHTMLFileName(const TWebPage &page);

}  // namespace vx
