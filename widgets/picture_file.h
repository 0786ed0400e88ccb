#pragma once

#include <QImage>
#include <QString>
#include <cstddef>
#include <string>

// The largest picture file read: a 5000 x 5000 true-colour bitmap fits, far beyond any
// picture the program ships.
constexpr std::size_t kPictureFileLimitBytes = 128u << 20;

// A picture file the program shows (phase pictures, regional maps, close-ups), read whole.
// The image reader decodes a cut-off bitmap as a partly black picture; this refuses it, so the
// user hears which file is damaged.
struct PictureLoad {
  QImage image;          // null when the file cannot be used
  QString reason;        // why not, for a message that names the file; empty on success
  bool missing = false;  // nothing at the path, as opposed to something unusable there
  bool ok() const { return reason.isEmpty(); }
};

// Loads a picture from a native path: missing, unreadable, empty, cut-short, garbled and
// oversized files, pipes and devices all give a null image and a reason.
PictureLoad LoadPictureFile(const std::string& nativePath);
