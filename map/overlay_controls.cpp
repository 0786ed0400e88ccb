/*
 * Connects the Viewer's Option3D1–3 radios and Command16 button to drawing on Picture1, and
 * redraws the checked overlays on request. Labels and Images call Repaint before drawing, while
 * Chart and Sites draw over the current picture. Labels, Images and Chart each set
 * GLOBAL.OverlayReset to 0. Because rows_ is a reference, the feature vector passed in must
 * outlive this object.
 */
#include "map/overlay_controls.h"

#include <QPushButton>
#include <QRadioButton>

#include "app/viewer.h"
#include "map/map_canvas.h"
#include "map/overlay_painter.h"
#include "state/global.h"

OverlayControls::OverlayControls(Viewer& viewer, const std::vector<MapFeature>& rows,
                                 QObject* parent)
    : QObject(parent), viewer_(viewer), rows_(rows) {
  connect(viewer.Option3D1, &QRadioButton::clicked, this, &OverlayControls::LabelsClicked);
  connect(viewer.Option3D2, &QRadioButton::clicked, this, &OverlayControls::ImagesClicked);
  connect(viewer.Option3D3, &QRadioButton::clicked, this, &OverlayControls::ChartClicked);
  connect(viewer.Command16, &QPushButton::clicked, this, &OverlayControls::SitesClicked);
}

// Static and given the Viewer explicitly, so it can be called without an OverlayControls instance.
void OverlayControls::SetUsable(Viewer& viewer, bool usable) {
  for (QWidget* control :
       {static_cast<QWidget*>(viewer.Option3D1), static_cast<QWidget*>(viewer.Option3D2),
        static_cast<QWidget*>(viewer.Option3D3), static_cast<QWidget*>(viewer.Command16)}) {
    control->setEnabled(usable);
  }
}

void OverlayControls::LabelsClicked() {
  MapCanvas& canvas = *viewer_.Picture1;
  canvas.Repaint();
  // The colour is set before the checked test, so it changes even when nothing is printed.
  canvas.SetForeColour(OverlayTables::kLabelsColour);
  GLOBAL.OverlayReset = 0;
  // An unchecked option after the click leaves only the Repaint and the new fore colour.
  if (!viewer_.Option3D1->isChecked()) return;
  canvas.SetFontSize(OverlayTables::kLabelsFontPoints);
  OverlayPainter::PrintLabels(canvas);
}

void OverlayControls::ImagesClicked() {
  MapCanvas& canvas = *viewer_.Picture1;
  canvas.Repaint();
  OverlayPainter::DrawImageBoxes(canvas, rows_);
  GLOBAL.OverlayReset = 0;
}

void OverlayControls::ChartClicked() {
  MapCanvas& canvas = *viewer_.Picture1;
  canvas.SetForeColour(OverlayTables::kChartMarksColour);
  // No Repaint here: the chart is drawn over the current picture. Ten-degree lines appear only
  // when TenDegreeLines is exactly 1.
  OverlayPainter::DrawChart(canvas, OverlayTables::ChartVariant::Chart, GLOBAL.TenDegreeLines == 1);
  GLOBAL.OverlayReset = 0;
}

void OverlayControls::SitesClicked() {
  // Sites neither repaints nor touches OverlayReset; DrawSites sets its own fore colour, which
  // stays for later drawings.
  OverlayPainter::DrawSites(*viewer_.Picture1);
}

void OverlayControls::RedrawOverlays() {
  MapCanvas& canvas = *viewer_.Picture1;
  // Branches run in the order Labels, Images, Chart. The Images branch calls Repaint before its
  // boxes, as ImagesClicked does.
  if (viewer_.Option3D1->isChecked()) {
    canvas.SetFontSize(OverlayTables::kLabelsFontPoints);
    canvas.SetForeColour(OverlayTables::kLabelsColour);
    OverlayPainter::PrintLabels(canvas);
  }
  if (viewer_.Option3D2->isChecked()) {
    canvas.Repaint();
    OverlayPainter::DrawImageBoxes(canvas, rows_);
  }
  if (viewer_.Option3D3->isChecked()) {
    // The marks keep whatever fore colour the canvas has now (Sites leaves its own).
    canvas.SetFontSize(OverlayTables::kChartRedrawFontPoints);
    // The redraw uses the Redraw tables and sets a font size, whereas ChartClicked sets a fore
    // colour and uses the Chart tables.
    OverlayPainter::DrawChart(canvas, OverlayTables::ChartVariant::Redraw,
                              GLOBAL.TenDegreeLines == 1);
  }
}
