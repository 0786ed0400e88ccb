/*
 * Connects the viewer's map canvas and its controls to hover naming, feature selection, the
 * regional maps and Clear. Canvas mouse moves go to Hover, which fills the position, name and
 * selenographic labels; a release goes to MouseUp, which selects the last feature whose rectangle
 * holds the point. Selecting opens a Vquad close-up, writes the information panel and loads the
 * feature's regional map unless Check3D1 is ticked. The state that links these steps sits in
 * GLOBAL: MapLocked stops hover while a regional map is shown, SelectedImagePath blocks further
 * clicks until a full reset, and OverlayReset picks which kind of Clear runs.
 */
#include "map/map_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <utility>

#include "app/viewer.h"
#include "database/located_feature_lines.h"
#include "map/cursor_readout.h"
#include "map/feature_marker.h"
#include "map/map_canvas.h"
#include "map/map_pictures.h"
#include "map/overlay_controls.h"
#include "map/regional_maps.h"
#include "map/shipped_feature_table.h"
#include "map/vquad.h"
#include "state/global.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/picture_file.h"
#include "widgets/program_folder.h"

namespace {
// The selenographic readout beside the hover name.
const QColor kReadoutColour(255, 255, 0);

// A point where a click selects the row: its rectangle's centre unless a later row covers
// that, else the first whole-unit point that the row alone names.
std::optional<std::pair<double, double>> PointNaming(const std::vector<MapFeature>& rows,
                                                     std::size_t row) {
  // LastFeatureAt gives the last row whose rectangle holds the point, so a row names a point only
  // where no later row overlaps it.
  const MapFeature& feature = rows[row];
  const double centreX = (feature.Left + feature.Right) / 2.0;
  const double centreY = (feature.Top + feature.Bottom) / 2.0;
  // Comparing the optional with `row` is true only when it holds a value equal to `row`; an empty
  // result never matches.
  if (LastFeatureAt(rows, centreX, centreY) == row) return std::pair{centreX, centreY};
  // The scan leaves out the border units. For Left 10 and Right 12 only x = 11 is tried, and a row
  // no more than one unit wide or high has no inner point at all, so only its centre can name it.
  for (int x = feature.Left + 1; x < feature.Right; ++x) {
    for (int y = feature.Top + 1; y < feature.Bottom; ++y) {
      if (LastFeatureAt(rows, x, y) == row) return std::pair{double(x), double(y)};
    }
  }
  // No point names this row; SelectTableRow then selects it directly.
  return std::nullopt;
}

// The length is passed explicitly, so the whole string is converted, including any zero bytes
// inside it.
QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// The viewer is the Qt parent, so the panel is deleted together with the viewer.
MapPanel::MapPanel(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {
  const FeatureTableLoad& table = ShippedFeatureTable::Load();
  // When the table fails to load, features_ stays empty, so hover names nothing and no click
  // selects anything.
  if (table.ok) {
    features_ = table.rows;
  } else {
    Messages::Problem(&viewer, QStringLiteral("The feature table could not be read (%1); the map "
                                              "names no features.")
                                   .arg(QString::fromStdString(table.error)));
  }
  overlays_ = new OverlayControls(viewer, features_, this);

  QPalette palette = viewer.Label10->palette();
  palette.setColor(QPalette::WindowText, kReadoutColour);
  viewer.Label10->setPalette(palette);
  // The readout's end lies over the light control panel; a dark edge keeps it legible there.
  auto* edge = new QGraphicsDropShadowEffect(viewer.Label10);
  // A blur radius of 0 with a (1, 1) offset gives a hard black copy one pixel down and right, an
  // edge rather than a soft shadow.
  edge->setBlurRadius(0);
  edge->setOffset(1, 1);
  edge->setColor(Qt::black);
  viewer.Label10->setGraphicsEffect(edge);

  MapCanvas* canvas = viewer.Picture1;
  // The lambdas drop the buttons and modifiers, and with `this` as the context object the
  // connections end when the panel is destroyed.
  connect(canvas, &MapCanvas::MouseMoved, this,
          [this](double x, double y, Qt::MouseButtons, Qt::KeyboardModifiers) { Hover(x, y); });
  connect(canvas, &MapCanvas::MouseReleased, this,
          [this](double x, double y, Qt::MouseButton, Qt::KeyboardModifiers) { MouseUp(x, y); });
  // Off the canvas there is no position to read out.
  connect(canvas, &MapCanvas::MouseLeft, viewer.Label10, &QLabel::clear);
  connect(viewer.RegionalGroup, &QButtonGroup::buttonClicked, this,
          [this](QAbstractButton* button) {
            RegionalOptionClicked(viewer_.RegionalMapNumber(qobject_cast<QRadioButton*>(button)));
          });
  // Command1 is the "Clear" button.
  connect(viewer.Command1, &QPushButton::clicked, this, &MapPanel::Clear);
}

Vquad* MapPanel::CloseUp() const {
  // closeUp_ is a QPointer, so this is null once the window is deleted, and also after its
  // Unloaded signal.
  return closeUp_;
}

void MapPanel::Hover(double x, double y) {
  // RegionalOptionClicked sets MapLocked and only FullReset clears it, so the readout stays frozen
  // while a regional map is shown.
  if (GLOBAL.MapLocked == 1) return;
  // The name is cleared first so that a point over no feature leaves it empty.
  viewer_.Label6->clear();
  viewer_.Label5->setText(QString::fromStdString(CursorReadout::PositionText(x, y)));
  if (const std::optional<std::size_t> row = LastFeatureAt(features_, x, y)) {
    viewer_.Label6->setText(FromUtf8(features_[*row].Name));
  }
  // Read back from the label, the global name is exactly what is shown, and empty when the cursor
  // is over no feature.
  GLOBAL.HoverFeatureName = viewer_.Label6->text().toStdString();
  viewer_.Label10->setText(QString::fromStdString(CursorReadout::SelenographicText(x, y)));
}

void MapPanel::MouseUp(double x, double y) {
  // Once a feature is selected, further clicks do nothing until FullReset clears
  // SelectedImagePath.
  if (!GLOBAL.SelectedImagePath.empty()) return;
  if (viewer_.AnyRegionalOptionSelected()) return;
  // The feature the hover names here, so the panel, picture, title and description agree.
  const std::optional<std::size_t> row = LastFeatureAt(features_, x, y);
  if (!row) return;
  viewer_.Picture1->Repaint();
  SelectFeature(features_[*row]);
}

void MapPanel::SelectFeature(const MapFeature& feature) {
  // The old close-up is closed and any located mark ended before the new selection is recorded.
  UnloadCloseUp();
  EndLocated();
  // A non-empty path is what blocks MouseUp and what makes LocateFeature treat the map as in use.
  GLOBAL.SelectedImagePath = ProgramFolder::Join(feature.ImagePath);
  viewer_.Information->ShowLines(PanelWriter::SelectedFeature, FromUtf8(feature.TitleLine),
                                 FromUtf8(feature.SizeLine), FromUtf8(feature.LatitudeLine),
                                 FromUtf8(feature.LongitudeLine));
  closeUp_ = new Vquad(viewer_, feature);
  // closeUp_ is nulled when the window unloads itself, so CloseUp and UnloadCloseUp do not reach a
  // closed window.
  connect(closeUp_, &Vquad::Unloaded, this, [this] { closeUp_ = nullptr; });
  closeUp_->show();
  // With Check3D1 ticked the canvas keeps its current picture.
  if (viewer_.Check3D1->isChecked()) return;
  LoadRegionalMap(feature.RegionMapPath);
}

bool MapPanel::LoadRegionalMap(int number) {
  const std::optional<std::string> path = RegionalMaps::PathOf(number);
  // A number PathOf does not know returns false with no message.
  return path && LoadRegionalMap(*path);
}

bool MapPanel::LoadRegionalMap(const std::string& relativePath) {
  const QString path = QString::fromStdString(NativePath(ProgramFolder::Join(relativePath)));
  const PictureLoad picture = LoadPictureFile(path.toStdString());
  // A null image means the load failed; the reason is reported and the canvas is not touched.
  if (picture.image.isNull()) {
    Messages::Problem(&viewer_, QStringLiteral("The regional map %1 could not be read (%2); the "
                                               "map stays as it is.")
                                    .arg(path, picture.reason));
    return false;
  }
  // SetPicture discards every drawing on the canvas.
  viewer_.Picture1->SetPicture(picture.image);
  return true;
}

void MapPanel::RegionalOptionClicked(int number) {
  // The lock is set before loading and stays set even if the load fails, until a full reset.
  GLOBAL.MapLocked = 1;
  OverlayControls::SetUsable(viewer_, false);
  viewer_.Label10->clear();
  LoadRegionalMap(number);
}

void MapPanel::UnloadCloseUp() {
  if (closeUp_) {
    // closeUp_ is nulled before close() so that code reached during the close sees no loaded
    // close-up.
    Vquad* window = closeUp_;
    closeUp_ = nullptr;
    window->close();
  }
}

void MapPanel::Clear() {
  UnloadCloseUp();
  // A located feature ends as a closed close-up does, so this press is a full reset.
  if (!GLOBAL.LocatedFeatureName.empty()) GLOBAL.OverlayReset = 0;
  // OverlayReset is 1 only straight after FullReset. Press one runs a full reset and sets it to 1,
  // press two takes this quick path and sets it to 0, and press three is full again.
  if (GLOBAL.OverlayReset == 1) {
    viewer_.DeselectOverlayOptions();
    GLOBAL.OverlayReset = 0;
    viewer_.RestoreDefaultMap();
    return;
  }
  FullReset();
}

void MapPanel::FullReset() {
  // The default picture is restored first because that discards all drawings; the overlays are
  // redrawn over it further down.
  viewer_.RestoreDefaultMap();
  OverlayControls::SetUsable(viewer_, true);
  viewer_.DeselectRegionalOptions();
  viewer_.Picture1->setCursor(Qt::ArrowCursor);
  GLOBAL.EphemerisShown = 0;
  for (QLabel* label : {viewer_.Label4, viewer_.Label5, viewer_.Label6, viewer_.Label10}) {
    label->clear();
  }
  viewer_.Information->ShowMoonFacts();
  viewer_.Picture1->Repaint();
  overlays_->RedrawOverlays();
  // The globals are cleared last; setting OverlayReset to 1 makes the next Clear the quick kind.
  GLOBAL.SelectedImagePath.clear();
  GLOBAL.CaptionKey.clear();
  GLOBAL.HoverFeatureName.clear();
  GLOBAL.LocateCancelled = 0;
  GLOBAL.MapLocked = 0;
  GLOBAL.CloseUpOpen = 0;
  GLOBAL.LocatedFeatureName.clear();
  GLOBAL.OverlayReset = 1;
}

const FeatureCatalog& MapPanel::Catalog() {
  // The catalogue is loaded on the first call and kept, so read errors are reported only once.
  if (!catalog_) {
    catalog_ = LoadFeatureCatalog(ProgramFolder::Path(), features_);
    // One box for all files, not one per file.
    QStringList problems;
    for (const std::string& error : catalog_->errors) {
      problems << QString::fromLocal8Bit(error.c_str());
    }
    if (!problems.isEmpty()) {
      Messages::Problem(&viewer_,
                        QStringLiteral("The find box leaves out what it could not read:\n%1")
                            .arg(problems.join(QLatin1Char('\n'))));
    }
  }
  return *catalog_;
}

void MapPanel::LocateFeature(const NamedFeature& feature) {
  // A negative or out-of-range tableRow means the feature is not one of the map's table rows.
  const bool tableRow =
      feature.tableRow >= 0 && static_cast<std::size_t>(feature.tableRow) < features_.size();
  // A selection or a regional map gives way as on "Clear"; a located mark is replaced.
  const bool mapInUse = !GLOBAL.SelectedImagePath.empty() || viewer_.AnyRegionalOptionSelected() ||
                        GLOBAL.MapLocked == 1;
  // A full reset first, so a selection, regional map or lock cannot block what follows.
  if (mapInUse) {
    UnloadCloseUp();
    FullReset();
  }
  if (tableRow) {
    // A table row is selected along the same path a click takes, so the labels and panel match a
    // click.
    SelectTableRow(static_cast<std::size_t>(feature.tableRow));
    return;
  }

  const FeatureMarker marker =
      FeatureMarkers::Mark(feature.latDeg, feature.lonDeg, feature.diameterKm);
  ShowPanelLines(LocatedFeatureLines(feature, marker.placement));
  // Only a feature placed on the disc gets strokes; any other placement clears the old mark and
  // shows only panel lines.
  if (marker.placement == FeatureMarker::Placement::OnDisc) {
    viewer_.Picture1->SetMarker(marker.strokes);
  } else {
    viewer_.Picture1->ClearMarker();
  }
  // EndLocated and Clear both test this name to know that a mark is showing.
  GLOBAL.LocatedFeatureName = feature.name;
}

void MapPanel::SelectTableRow(std::size_t row) {
  const MapFeature& feature = features_[row];
  if (const std::optional<std::pair<double, double>> point = PointNaming(features_, row)) {
    // Hover runs before MouseUp so the labels and the hover name are set as a real move would set
    // them; MouseUp then looks the feature up again.
    Hover(point->first, point->second);
    MouseUp(point->first, point->second);
    return;
  }
  // Wholly under a later row: no click reaches it, so select it as one would.
  GLOBAL.HoverFeatureName = feature.Name;
  viewer_.Picture1->Repaint();
  SelectFeature(feature);
}

void MapPanel::EndLocated() {
  // When no feature is located there is no mark to clear.
  if (GLOBAL.LocatedFeatureName.empty()) return;
  GLOBAL.LocatedFeatureName.clear();
  viewer_.Picture1->ClearMarker();
}

void MapPanel::ShowPanelLines(const std::array<std::string, 4>& lines) {
  // The four lines are passed in array order.
  viewer_.Information->ShowLines(PanelWriter::LocatedFeature, FromUtf8(lines[0]),
                                 FromUtf8(lines[1]), FromUtf8(lines[2]), FromUtf8(lines[3]));
}
