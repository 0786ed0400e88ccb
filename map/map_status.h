#pragma once

#include <QObject>
#include <string>

class QLabel;

// The status row under the map: the hover position (kept hidden), the name of the feature
// under the mouse, the selenographic readout and the close-up's file. The one writer of
// those labels; what they say is state kept here, never read back from them.
class MapStatusRow : public QObject {
  Q_OBJECT

 public:
  struct Labels {
    QLabel* file;           // the close-up's description file, and messages
    QLabel* position;       // map position under the mouse
    QLabel* featureName;    // the feature the hover names
    QLabel* selenographic;  // selenographic readout
  };

  MapStatusRow(const Labels& labels, QObject* parent);

  // What the hover at a map position says; an empty name when no feature is there.
  void ShowHover(const std::string& position, const std::string& featureName,
                 const std::string& selenographic);
  void ClearFeatureName();
  void ClearReadout();
  void ShowFile(const std::string& text);
  // Empties the whole row.
  void Clear();

 private:
  Labels labels_;
};
