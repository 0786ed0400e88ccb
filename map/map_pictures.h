#pragma once

#include <QImage>
#include <QString>

// The pictures built into the program, and the map pictures read from the program folder.
namespace MapPictures {

// The whole-disc map, 404 x 406 pixels.
QImage WholeDisc();

// The small disc under the regional-map ring, 59 x 59 pixels.
QImage SmallDisc();

struct PictureFile {
  QImage image;     // null when the file cannot be used
  QString problem;  // why not, for a message that names the file
};

// Reads a picture file whole; a missing, unreadable, cut-short or garbled file gives a
// null image and a reason.
PictureFile Load(const QString& nativePath);

}  // namespace MapPictures
