#pragma once
#include <QImage>
#include <QList>

// Pictures of the widgets in their states, for the review gallery.
namespace WidgetSamples {

// The tile's add button (caption "添加") in its normal, hover and pressed looks, and the
// desktop's shortcut button in the same three, side by side.
QImage PicButtonLooks();

// A pager on its first page, on page 7 of 20, and on its last page, one under the other.
QImage PagerStates();

// Every resource of the library at the given zoom, each with its type and name under it.
QImage ResourceSheet(int zoom = 4);

} // namespace WidgetSamples
