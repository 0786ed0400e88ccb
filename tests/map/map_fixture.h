#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "map/regional_maps.h"
#include "map/shipped_feature_table.h"

// A program folder for the map tests: the captions fixture, a small picture for every
// close-up of the shipped table and the twelve regional maps, each in a colour of its own.
class MapFixtureFolder {
 public:
  static constexpr QSize kTychoPicture{200, 150};
  static constexpr QSize kOtherPictures{64, 48};

  static QColor MapColour(int number) { return QColor(10 * number, 100, 50); }

  MapFixtureFolder() {
    QDir root(folder_.path());
    root.mkpath("data");
    root.mkpath("images");
    root.mkpath("maps");
    QFile::copy(QStringLiteral(SELENARA_SOURCE_DIR) + "/tests/data/map/captions.dat",
                root.filePath("data/captions.dat"));
    QSet<QString> pictures;
    for (const MapEntry& row : ShippedFeatureTable::Load().rows) {
      pictures.insert(QString::fromStdString(row.ImagePath));
    }
    for (const QString& picture : pictures) {
      const bool tycho = picture == "\\images\\ltycho8.bmp";
      QImage image(tycho ? kTychoPicture : kOtherPictures, QImage::Format_RGB32);
      image.fill(QColor(90, 90, 90));
      image.save(Native(picture), "BMP");
    }
    for (int n = 1; n <= RegionalMaps::kCount; ++n) {
      QImage map(425, 403, QImage::Format_RGB32);
      map.fill(MapColour(n));
      map.save(Native(QString::fromStdString(*RegionalMaps::PathOf(n))), "BMP");
    }
  }

  std::string Path() const { return folder_.path().toStdString(); }
  // A table-form path ("\images\x.bmp") in this folder, for the file system.
  QString Native(const QString& tablePath) const {
    return folder_.path() + QString(tablePath).replace('\\', '/');
  }

 private:
  QTemporaryDir folder_;
};
