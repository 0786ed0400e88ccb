#pragma once

#include <QString>

#include "map/globe_surface.h"

// The globe textures built into the program, decoded on first use (they are not needed at
// start-up).
namespace GlobePictures {

// The surface, or nullptr with a message naming the picture that could not be read.
const GlobeSurface* Surface(QString* problem = nullptr);

// Where the two pictures are read from (resource paths), for messages and tests.
QString AlbedoPath();
QString NormalsPath();
QString HeightsPath();

}  // namespace GlobePictures
