#pragma once

#include <QImage>
#include <QString>
#include <string>

// A picture file the program shows (phase pictures, regional maps, close-ups). The image
// reader happily decodes a cut-off bitmap as a partly black picture; this refuses it instead,
// so the user hears which file is damaged.
struct PictureLoad {
  QImage image;   // null when the file could not be used
  QString error;  // names the file; empty on success
  bool ok() const { return error.isEmpty(); }
};

// Loads a picture from a native path.
PictureLoad LoadPictureFile(const std::string& nativePath);

// Checks a bitmap's bytes against the sizes its own header declares. Any other format passes.
bool BitmapIsComplete(const QByteArray& bytes);
