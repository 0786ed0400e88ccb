/*
 * Owns the overlay and regional-map radios through two QButtonGroups and draws the overlays on the
 * canvas given at construction. The constructor groups Labels, Images and Chart so that at most
 * one stays checked. It gives each regional option its map number as group id and forwards
 * idClicked straight to RegionalChosen. Labels and Images call Repaint first, while Chart and
 * Sites draw over the current picture. Labels, Images and Chart report Session::OverlayDrawn.
 * Canvas and rows are references and must outlive this object.
 */
#include "map/overlay_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "map/map_canvas.h"
#include "map/overlay_painter.h"
#include "session/session.h"
#include "state/global.h"

OverlayOptions::OverlayOptions(const Controls& controls, MapCanvas& canvas,
                               const std::vector<MapEntry>& rows, QObject* parent)
    : QObject(parent),
      controls_(controls),
      canvas_(canvas),
      rows_(rows),
      overlayGroup_(new QButtonGroup(this)),
      regionalGroup_(new QButtonGroup(this)) {
  for (QRadioButton* option : {controls_.labels, controls_.images, controls_.chart}) {
    overlayGroup_->addButton(option);
  }
  for (int number = 1; number <= 12; ++number) {
    // Ids equal map numbers (regional[0] gets id 1), so idClicked delivers the map number
    // directly.
    regionalGroup_->addButton(controls_.regional[number - 1], number);
  }
  connect(controls_.labels, &QRadioButton::clicked, this, &OverlayOptions::LabelsClicked);
  connect(controls_.images, &QRadioButton::clicked, this, &OverlayOptions::ImagesClicked);
  connect(controls_.chart, &QRadioButton::clicked, this, &OverlayOptions::ChartClicked);
  connect(controls_.sites, &QPushButton::clicked, this, &OverlayOptions::SitesClicked);
  // A signal-to-signal connection: RegionalChosen is emitted with the clicked button's id.
  connect(regionalGroup_, &QButtonGroup::idClicked, this, &OverlayOptions::RegionalChosen);
}

void OverlayOptions::SetUsable(bool usable) {
  for (QWidget* control :
       {static_cast<QWidget*>(controls_.labels), static_cast<QWidget*>(controls_.images),
        static_cast<QWidget*>(controls_.chart), static_cast<QWidget*>(controls_.sites)}) {
    control->setEnabled(usable);
  }
}

void OverlayOptions::DeselectOverlays() {
  // An exclusive group will not uncheck its last checked button. Exclusivity is therefore lifted
  // while all three are cleared, then restored.
  overlayGroup_->setExclusive(false);
  for (QRadioButton* option : {controls_.labels, controls_.images, controls_.chart}) {
    option->setChecked(false);
  }
  overlayGroup_->setExclusive(true);
}

void OverlayOptions::DeselectRegional() {
  // Same lift-and-restore as DeselectOverlays, for all twelve regional options.
  regionalGroup_->setExclusive(false);
  for (QRadioButton* option : controls_.regional) option->setChecked(false);
  regionalGroup_->setExclusive(true);
}

bool OverlayOptions::AnyRegionalSelected() const {
  // checkedButton is null when no regional option is checked.
  return regionalGroup_->checkedButton() != nullptr;
}

QRadioButton* OverlayOptions::RegionalOption(int mapNumber) const {
  // The range check comes before indexing: 13 or 0 gives nullptr, while 1 gives regional[0].
  if (mapNumber < 1 || mapNumber > 12) return nullptr;
  return controls_.regional[static_cast<std::size_t>(mapNumber - 1)];
}

int OverlayOptions::RegionalMapNumber(const QAbstractButton* option) const {
  // Linear scan of the twelve pointers; a null pointer or a non-regional button such as labels
  // yields 0.
  for (int number = 1; number <= 12; ++number) {
    if (controls_.regional[static_cast<std::size_t>(number - 1)] == option) return number;
  }
  return 0;
}

bool OverlayOptions::MapOff() const {
  return controls_.mapOff->isChecked();
}

void OverlayOptions::LabelsClicked() {
  canvas_.Repaint();
  canvas_.SetForeColour(OverlayTables::kLabelsColour);
  // OverlayDrawn is reported even when Labels ends up unchecked and nothing is printed.
  Session::OverlayDrawn();
  if (!controls_.labels->isChecked()) return;
  canvas_.SetFontSize(OverlayTables::kLabelsFontPoints);
  OverlayPainter::PrintLabels(canvas_);
}

void OverlayOptions::ImagesClicked() {
  canvas_.Repaint();
  OverlayPainter::DrawImageBoxes(canvas_, rows_);
  Session::OverlayDrawn();
}

void OverlayOptions::ChartClicked() {
  canvas_.SetForeColour(OverlayTables::kChartMarksColour);
  // Ten-degree lines are drawn only when TenDegreeLines is exactly 1; otherwise only the main
  // lines and marks appear.
  OverlayPainter::DrawChart(canvas_, OverlayTables::ChartVariant::Chart,
                            GLOBAL.TenDegreeLines == 1);
  Session::OverlayDrawn();
}

void OverlayOptions::SitesClicked() {
  // Unlike the three options, Sites reports nothing to Session and does not repaint first.
  OverlayPainter::DrawSites(canvas_);
}

void OverlayOptions::RedrawOverlays() {
  if (controls_.labels->isChecked()) {
    canvas_.SetFontSize(OverlayTables::kLabelsFontPoints);
    canvas_.SetForeColour(OverlayTables::kLabelsColour);
    OverlayPainter::PrintLabels(canvas_);
  }
  if (controls_.images->isChecked()) {
    canvas_.Repaint();
    OverlayPainter::DrawImageBoxes(canvas_, rows_);
  }
  if (controls_.chart->isChecked()) {
    // The marks keep whatever fore colour the canvas has now (Sites leaves its own).
    canvas_.SetFontSize(OverlayTables::kChartRedrawFontPoints);
    OverlayPainter::DrawChart(canvas_, OverlayTables::ChartVariant::Redraw,
                              GLOBAL.TenDegreeLines == 1);
  }
}
