/*
 * Loads the two built-in disc pictures from the program's Qt resources.
 */
#include "map/map_pictures.h"

namespace MapPictures {

QImage WholeDisc() {
  return QImage(QStringLiteral(":/map/pictures/disc.bmp"));
}

QImage SmallDisc() {
  return QImage(QStringLiteral(":/map/pictures/small_disc.bmp"));
}

}  // namespace MapPictures
