#pragma once

// What the page model asks of the window. The model shows nothing itself:
// whenever an operation changes something on screen (the detail panel, the
// caption, the chooser's preview box, the build column, the style list box)
// it tells the observer, which the main window implements. Every method has
// a harmless default, so a window (or a test) implements only what it shows.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace vx {

class PageObserver {
 public:
  virtual ~PageObserver() = default;

  // ---- build area and detail panels ----

  // The block at `position` became the current one (SelectBlock): show its
  // kind's detail panel filled from its record.
  virtual void SelectedBlockChanged(int position) { (void)position; }
  // The page was cleared (ClearPage): empty the build column.
  virtual void PageCleared() {}
  // The reader appended the block at `position` (with its picture set);
  // the build area makes visible cells for the first eight.
  virtual void BlockLoaded(int position) { (void)position; }

  // ---- window frame ----

  // The caption's document part: "Untitled" or the file name without its
  // folder. The window shows the application title, " - " and this text.
  virtual void CaptionChanged(const QString &documentPart) { (void)documentPart; }
  // The logo check box of the publish step is to show `checked`.
  virtual void LogoBoxChanged(bool checked) { (void)checked; }
  // A load set the page title: put it in the view step's title box.
  virtual void TitleLoaded(const QByteArray &title) { (void)title; }

  // ---- view step ----

  // The HTML text of the view step's text box as it is now (may be empty).
  virtual QByteArray ViewHTML() const { return {}; }
  // The model replaced the view step's HTML text (a style was applied, or
  // the page was generated for a thumbnail): show it and refresh the preview.
  virtual void ViewHTMLChanged(const QByteArray &html) { (void)html; }

  // ---- style list box ----

  // Fill the list box with `entries` ("[None]" first) and select `selected`.
  virtual void StyleListShown(const QStringList &entries, int selected) {
    (void)entries;
    (void)selected;
  }
  // Select list-box entry `index` (a load or the style editor chose it).
  virtual void StyleSelected(int index) { (void)index; }
  // Enable or disable the list box; enabling also gives it the focus.
  virtual void StyleListEnabled(bool enabled) { (void)enabled; }
  // Run the style wizard modally; it writes the style file on Finish.
  virtual void EditStyles() {}

  // ---- template chooser ----

  // Show `thumbnail` in the chooser's preview box: hide the placeholder
  // picture and show the box with its "Preview:" label.
  virtual void ThumbnailShown(const QImage &thumbnail) { (void)thumbnail; }

  // ---- files ----

  // The page was saved to `fileName`. While the publish step shows, the
  // window gathers the page's files again and lists them.
  virtual void DocumentSaved(const QString &fileName) { (void)fileName; }
};

}  // namespace vx
