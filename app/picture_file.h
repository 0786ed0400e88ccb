#pragma once

#include <QImage>
#include <QString>
#include <string>

// A picture file the program shows (phase pictures, regional maps, close-ups), read whole.
// The image reader decodes a cut-off bitmap as a partly black picture; this refuses it, so the
// user hears which file is damaged.
struct PictureLoad {
  QImage image;    // null when the file cannot be used
  QString reason;  // why not, for a message that names the file; empty on success
  bool ok() const { return reason.isEmpty(); }
};

// Loads a picture from a native path: missing, unreadable, empty, cut-short and garbled files
// all give a null image and a reason.
PictureLoad LoadPictureFile(const std::string& nativePath);
