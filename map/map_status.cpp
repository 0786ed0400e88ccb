/*
 * Writes the map's status labels. The constructor styles the selenographic readout once; every
 * other method overwrites or empties labels passed in at construction, converting each std::string
 * to QString. Nothing is read back from a label, so the last call decides what each label shows.
 */
#include "map/map_status.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace {
// The selenographic readout beside the hover name.
const QColor kReadoutColour(255, 255, 0);

}  // namespace

MapStatusRow::MapStatusRow(const Labels& labels, QObject* parent)
    : QObject(parent), labels_(labels) {
  // Every pointer in labels_ must be non-null: the constructor and all methods dereference them
  // without checking.
  QLabel* readout = labels_.selenographic;
  QPalette palette = readout->palette();
  palette.setColor(QPalette::WindowText, kReadoutColour);
  readout->setPalette(palette);
  // The readout's end lies over the light control panel; a dark edge keeps it legible there.
  auto* edge = new QGraphicsDropShadowEffect(readout);
  // A zero blur radius with a (1, 1) offset gives a hard black copy one pixel down and right, not
  // a soft glow.
  edge->setBlurRadius(0);
  edge->setOffset(1, 1);
  edge->setColor(Qt::black);
  readout->setGraphicsEffect(edge);
}

void MapStatusRow::ShowHover(const std::string& position, const std::string& featureName,
                             const std::string& selenographic) {
  labels_.position->setText(QString::fromStdString(position));
  labels_.featureName->setText(QString::fromStdString(featureName));
  labels_.selenographic->setText(QString::fromStdString(selenographic));
}

void MapStatusRow::ClearFeatureName() {
  labels_.featureName->clear();
}

void MapStatusRow::ClearReadout() {
  labels_.selenographic->clear();
}

void MapStatusRow::ShowFile(const std::string& text) {
  labels_.file->setText(QString::fromStdString(text));
}

void MapStatusRow::Clear() {
  for (QLabel* label :
       {labels_.file, labels_.position, labels_.featureName, labels_.selenographic}) {
    label->clear();
  }
}
