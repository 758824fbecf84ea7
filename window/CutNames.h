#pragma once

// Lists whose names can be longer than their place (the choose step's tree
// of pages, the view step's styles): a name cut short shows whole in a tool
// tip over it, and the box that renames an entry in place stays within what
// can be seen of the list.

class QAbstractItemView;

namespace vx {

// Over a name the view cannot show whole, the tool tip is the name; over
// the others the view's own tool tip stays.
void ShowCutNamesInToolTips(QAbstractItemView *view);

// The in-place editor of `view` ends at the edge of what the view shows
// (never under its scroll bar), and is never narrower than a few letters.
void KeepEditorsInView(QAbstractItemView *view);

}  // namespace vx
