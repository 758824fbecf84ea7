#pragma once

// What the page model tells whoever shows it. The model shows nothing
// itself and knows no controls: whenever an operation changes something the
// window shows (the current block, the document's name, the logo choice,
// the style list, a thumbnail) it says so in its own terms, and the main
// window decides what to draw. Every method has a harmless default, so a
// window (or a test) implements only what it shows.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace vx {

class PageObserver {
 public:
  virtual ~PageObserver() = default;

  // ---- blocks ----

  // The block at `position` became the current one (SelectBlock); the
  // window shows its details.
  virtual void SelectedBlockChanged(int position) { (void)position; }
  // The page was cleared (ClearPage): it has no blocks.
  virtual void PageCleared() {}
  // The reader appended the block at `position`. (The window shows a page
  // once it has been read, so it need not follow the reader.)
  virtual void BlockLoaded(int position) { (void)position; }

  // ---- the page as a whole ----

  // The document's name as the user sees it changed: "Untitled" or the file
  // name without its folder. The window's caption shows it.
  virtual void DocumentNameChanged(const QString &shownName) { (void)shownName; }
  // Whether the page carries the maker's logo changed (every load turns it
  // on); the send step's check box shows it.
  virtual void LogoChanged(bool on) { (void)on; }
  // A load set the page title.
  virtual void TitleLoaded(const QByteArray &title) { (void)title; }

  // ---- view step ----

  // The HTML text of the view step's text box as it is now (may be empty).
  virtual QByteArray ViewHTML() const { return {}; }
  // The model replaced the view step's HTML text (a style was applied, or
  // the page was generated for a thumbnail): show it and refresh the preview.
  virtual void ViewHTMLChanged(const QByteArray &html) { (void)html; }

  // ---- styles ----

  // The style list's entries ("[None]" first) changed; `selected` is the
  // page's entry.
  virtual void StyleListChanged(const QStringList &entries, int selected) {
    (void)entries;
    (void)selected;
  }
  // The page's style entry became `index` (a load or the style editor chose
  // it).
  virtual void StyleSelected(int index) { (void)index; }
  // A chosen style is being applied to the HTML text: no other choice is
  // taken until it is done (`applying` false), when the choice has the user's
  // attention again.
  virtual void StyleApplying(bool applying) { (void)applying; }
  // Run the style wizard modally; it writes the style file on Finish.
  virtual void EditStyles() {}

  // ---- template chooser ----

  // A page file's thumbnail was read, or a saved page's made: the choose
  // step shows it as the page's preview.
  virtual void ThumbnailReady(const QImage &thumbnail) { (void)thumbnail; }

  // ---- files ----

  // The page was saved to `fileName`. While the publish step shows, the
  // window gathers the page's files again and lists them.
  virtual void DocumentSaved(const QString &fileName) { (void)fileName; }
};

}  // namespace vx
