#pragma once

#include <QImage>

// The pictures built into the program.
namespace MapPictures {

// The whole-disc map, 404 x 406 pixels.
QImage WholeDisc();

// The small disc under the regional-map ring, 59 x 59 pixels.
QImage SmallDisc();

}  // namespace MapPictures
