#pragma once

// The data installed beside the program: the style list with its tiled
// background pictures, the ISP presets, and the templates with the pictures their image
// blocks show and the thumbnails the chooser shows. Everything is drawn or
// written by the code here, so an artist or writer changes the code and
// writes the files again:
//
//   build/tools/shipdata/vx_shipdata --write resources/data
//
// (or the data test with VX_REGENERATE_DATA=1). The test checks that the
// committed files are what this code makes.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "document/StyleList.h"
#include "publish/ServerList.h"

namespace art {
class Art;
}

namespace vx {
class TWebPage;
}

namespace vx::shipdata {

// A picture installed under HTMLFiles, named as pages name it
// ("backgrnd/paper.png", "graphics/home-hills.png").
struct Picture {
  QString file;
  std::function<QImage(const art::Art &)> draw;
};

// The tiles of the styles' background pictures.
std::vector<Picture> Backgrounds();
// The pictures the templates' image blocks show.
std::vector<Picture> TemplatePictures();

// The shipped style list.
TStyleList Styles();

// One template: its file name in the "Template" folder, and the code that
// fills a cleared page with its title, style and blocks.
struct Template {
  QString file;
  QByteArray title;
  QByteArray style;  // a name of Styles()
  std::function<void(TWebPage &)> fill;
};
std::vector<Template> Templates();

// Fills `page` (empty) with the template; the page's style list becomes
// `styles`, which must outlive it.
void BuildTemplate(TWebPage &page, const TStyleList &styles, const Template &t);

// The HTML of a template page as the view step shows it, without the logo
// (the logo is the user's choice on every load, not part of the template).
QByteArray TemplateHTML(TWebPage &page);

// One ISP preset: its file name in the "Servers" folder, a comment for
// whoever opens the file, and what the file says.
struct Preset {
  QString file;
  QByteArray comment;
  ISPDetails details;
};
std::vector<Preset> Presets();
QByteArray PresetFileText(const Preset &preset);

// The art direction, read from resources/art/art.json below `sourceDir`.
bool LoadArt(art::Art &art, const QString &sourceDir, QString *error);

// Writes every file into `dataFolder` (resources/data): "Styles.data",
// HTMLFiles/backgrnd, HTMLFiles/graphics, the ISP presets in Servers and the
// templates with their thumbnails, each thumbnail made by the page's own save. False with a
// message on the first failure.
bool WriteShippedData(const QString &dataFolder, const art::Art &art, QString *error);

}  // namespace vx::shipdata
