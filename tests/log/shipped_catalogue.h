#pragma once

#include <QFile>
#include <QString>

#include "features/feature_catalog.h"
#include "features/feature_table.h"

// The catalogue the program ships, read from the source tree without the built-in resources.
inline const FeatureCatalog& ShippedCatalogue() {
  static const FeatureCatalog kCatalogue = [] {
    QFile table(QStringLiteral(SELENARA_SOURCE_DIR "/map/feature_table.tsv"));
    table.open(QIODevice::ReadOnly);
    const FeatureTableLoad rows = LoadFeatureTable(table.readAll().toStdString());
    return LoadFeatureCatalog(SELENARA_SOURCE_DIR, rows.rows);
  }();
  return kCatalogue;
}
