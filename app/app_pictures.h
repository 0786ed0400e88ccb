#pragma once

#include <QCursor>
#include <QPixmap>
#include <QSize>

// The pictures built into the About and splash windows.
namespace AppPictures {

// The named picture ("about_title", "splash_banner", ...) at its own size; a black box of the
// designed size when the picture is not built in.
QPixmap Load(const char* name, const QSize& designedPixels);

// The arrow cursor shown over links; the pointing hand when its icon is not built in.
QCursor LinkCursor();

}  // namespace AppPictures
