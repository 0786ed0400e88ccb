#pragma once

#include <QString>
#include <vector>

// One named lunar feature of the IAU Gazetteer of Planetary Nomenclature, as the
// nomenclature file gives it.
struct GazetteerFeature {
  QString name;             // as printed, accents included
  QString typeCode;         // two letters: "AA" crater, "ME" mare, "RI" rima, ...
  double latitudeDeg = 0;   // north positive
  double longitudeDeg = 0;  // east positive, -180..180
  double sizeKm = 0;        // diameter or length; 0 when the gazetteer gives none
  QString origin;           // what the name honours or means
};

// The one reader of the nomenclature file for both asset tools: tab-separated lines "Moon, id,
// _("name","type"), code, latitude, east longitude, size", each after a comment line that tells the
// name's origin. Lines of other bodies are skipped.
class GazetteerFile {
 public:
  struct Result {
    std::vector<GazetteerFeature> features;  // in file order
    QString error;                           // empty when read; else "<file>:<line>: ..."
    bool ok() const { return error.isEmpty(); }
  };

  static Result ReadMoon(const QString& path);
};
