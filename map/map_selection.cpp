/*
 * Handles hover, selection, regional maps, features found by name and Clear for the map canvas,
 * writing to a status row and an information panel that it holds by reference from Surfaces. The
 * canvas's mouse signals go to Hover and MouseUp; a release selects the last feature whose
 * rectangle holds the point, opens a CloseUpWindow at the canvas's view scale and loads the
 * feature's regional map unless Map Off is set. Changes to what is selected go through Session
 * calls, while the checks read GLOBAL fields. The catalogue is read on first use, and
 * LocateFeature records which catalogue entry was found so LocatedCatalogIndex can tell namesakes
 * apart.
 */
#include "map/map_selection.h"

#include <QImage>
#include <QPushButton>
#include <QStringList>
#include <utility>

#include "map/close_up_window.h"
#include "map/cursor_readout.h"
#include "map/feature_marker.h"
#include "map/located_feature_lines.h"
#include "map/map_canvas.h"
#include "map/map_pictures.h"
#include "map/map_status.h"
#include "map/regional_maps.h"
#include "map/shipped_feature_table.h"
#include "session/session.h"
#include "state/global.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/picture_file.h"
#include "widgets/program_folder.h"

namespace {
// A point where a click selects the row: its rectangle's centre unless a later row covers
// that, else the first whole-unit point that the row alone names.
std::optional<std::pair<double, double>> PointNaming(const std::vector<MapEntry>& rows,
                                                     std::size_t row) {
  // LastFeatureAt picks the last row whose rectangle holds a point, so this row names a point only
  // where no later row overlaps it.
  const MapEntry& feature = rows[row];
  const double centreX = (feature.Left + feature.Right) / 2.0;
  const double centreY = (feature.Top + feature.Bottom) / 2.0;
  if (LastFeatureAt(rows, centreX, centreY) == row) return std::pair{centreX, centreY};
  // The border units are left out; a row no more than one unit wide or high has no inner points,
  // so only its centre can name it.
  for (int x = feature.Left + 1; x < feature.Right; ++x) {
    for (int y = feature.Top + 1; y < feature.Bottom; ++y) {
      if (LastFeatureAt(rows, x, y) == row) return std::pair{double(x), double(y)};
    }
  }
  // Nothing names this row; SelectTableRow then selects it directly.
  return std::nullopt;
}

}  // namespace

// Every pointer in Surfaces is dereferenced at once, so each must be non-null; the main window
// parents this object.
MapSelection::MapSelection(const Surfaces& surfaces)
    : QObject(surfaces.window),
      window_(*surfaces.window),
      canvas_(*surfaces.canvas),
      status_(*surfaces.status),
      panel_(*surfaces.panel) {
  const FeatureTableLoad& table = ShippedFeatureTable::Load();
  if (table.ok) {
    // When the table fails to load, features_ stays empty and no hover or click finds a feature.
    features_ = table.rows;
  } else {
    Messages::Problem(&window_, QStringLiteral("The feature table could not be read (%1); the "
                                               "map names no features.")
                                    .arg(QString::fromStdString(table.error)));
  }
  overlays_ = new OverlayOptions(surfaces.options, canvas_, features_, this);

  // The lambdas drop the buttons and modifiers; `this` as the context object ends the connections
  // when this object goes.
  connect(&canvas_, &MapCanvas::MouseMoved, this,
          [this](double x, double y, Qt::MouseButtons, Qt::KeyboardModifiers) { Hover(x, y); });
  connect(&canvas_, &MapCanvas::MouseReleased, this,
          [this](double x, double y, Qt::MouseButton, Qt::KeyboardModifiers) { MouseUp(x, y); });
  // Off the canvas there is no position to read out.
  connect(&canvas_, &MapCanvas::MouseLeft, &status_, &MapStatusRow::ClearReadout);
  connect(overlays_, &OverlayOptions::RegionalChosen, this, &MapSelection::RegionalOptionClicked);
  connect(surfaces.clear, &QPushButton::clicked, this, &MapSelection::Clear);
}

CloseUpWindow* MapSelection::CloseUp() const {
  return closeUp_;
}

void MapSelection::Hover(double x, double y) {
  // While a regional map is shown, hover changes nothing.
  if (GLOBAL.MapLocked == 1) return;
  const std::optional<std::size_t> row = LastFeatureAt(features_, x, y);
  // An empty name is recorded when no row holds the point.
  Session::FeatureHovered(row ? features_[*row].Name : std::string());
  status_.ShowHover(CursorReadout::PositionText(x, y), GLOBAL.HoverFeatureName,
                    CursorReadout::SelenographicText(x, y));
}

void MapSelection::MouseUp(double x, double y) {
  // A selection blocks further clicks until the session is cleared by a full reset.
  if (!GLOBAL.SelectedImagePath.empty()) return;
  if (overlays_->AnyRegionalSelected()) return;
  // The feature the hover names here, so the panel, picture, title and description agree.
  const std::optional<std::size_t> row = LastFeatureAt(features_, x, y);
  if (!row) return;
  // The canvas is repainted before the new selection.
  canvas_.Repaint();
  SelectFeature(features_[*row]);
}

void MapSelection::SelectFeature(const MapEntry& feature) {
  // The old close-up is closed and any located mark ended before the new feature is recorded.
  UnloadCloseUp();
  EndLocated();
  Session::FeatureSelected(feature.Name, ProgramFolder::Join(feature.ImagePath));
  panel_.ShowLines(PanelWriter::SelectedFeature, QString::fromStdString(feature.TitleLine),
                   QString::fromStdString(feature.SizeLine),
                   QString::fromStdString(feature.LatitudeLine),
                   QString::fromStdString(feature.LongitudeLine));
  closeUp_ = new CloseUpWindow(window_, feature, *overlays_, status_);
  connect(closeUp_, &CloseUpWindow::Unloaded, this, [this] { closeUp_ = nullptr; });
  // The close-up is scaled to the canvas's view scale before it is shown.
  closeUp_->ShowAtScale(canvas_.ViewScale());
  closeUp_->show();
  // With Map Off set the canvas keeps its current picture.
  if (overlays_->MapOff()) return;
  LoadRegionalMap(feature.RegionMapPath);
}

bool MapSelection::LoadRegionalMap(int number) {
  const std::optional<std::string> path = RegionalMaps::PathOf(number);
  // A number PathOf does not know returns false with no message.
  return path && LoadRegionalMap(*path);
}

bool MapSelection::LoadRegionalMap(const std::string& relativePath) {
  const QString path = QString::fromStdString(NativePath(ProgramFolder::Join(relativePath)));
  const PictureLoad picture = LoadPictureFile(path.toStdString());
  // A null image means the load failed; the reason is reported and the canvas keeps its picture.
  if (picture.image.isNull()) {
    Messages::Problem(&window_, QStringLiteral("The regional map %1 could not be read (%2); the "
                                               "map stays as it is.")
                                    .arg(path, picture.reason));
    return false;
  }
  canvas_.SetPicture(picture.image);
  return true;
}

void MapSelection::RegionalOptionClicked(int number) {
  // The regional map is recorded before loading, even if the load then fails.
  Session::RegionalMapShown(number);
  overlays_->SetUsable(false);
  status_.ClearReadout();
  LoadRegionalMap(number);
}

void MapSelection::UnloadCloseUp() {
  if (closeUp_) {
    // closeUp_ is nulled before close() so code reached during the close sees no loaded close-up.
    CloseUpWindow* window = closeUp_;
    closeUp_ = nullptr;
    window->close();
  }
}

void MapSelection::Clear() {
  UnloadCloseUp();
  // A located feature ends as a closed close-up does, so this press is a full reset.
  if (!GLOBAL.LocatedFeatureName.empty()) Session::OverlayDrawn();
  // The quick path only deselects overlays and restores the default picture; the status row, panel
  // and regional choice stay as they are.
  if (GLOBAL.OverlayReset == 1) {
    overlays_->DeselectOverlays();
    Session::OverlayDrawn();
    canvas_.RestoreDefaultMap();
    return;
  }
  FullReset();
}

void MapSelection::FullReset() {
  // The default picture is restored first because it discards every drawing; the overlays are
  // redrawn over it afterwards.
  canvas_.RestoreDefaultMap();
  overlays_->SetUsable(true);
  overlays_->DeselectRegional();
  canvas_.setCursor(Qt::ArrowCursor);
  status_.Clear();
  panel_.ShowMoonFacts();
  canvas_.Repaint();
  overlays_->RedrawOverlays();
  Session::MapCleared();
}

const FeatureCatalog& MapSelection::Catalog(CatalogUser user) {
  // Only the first call loads the catalogue and reports errors, so `user` names the caller in that
  // one message and later calls ignore it.
  if (!catalog_) {
    catalog_ = LoadFeatureCatalog(ProgramFolder::Path(), features_);
    // One box for all files, not one per file.
    QStringList problems;
    for (const std::string& error : catalog_->errors) {
      problems << QString::fromLocal8Bit(error.c_str());
    }
    if (!problems.isEmpty()) {
      const QString who = user == CatalogUser::Tonight ? QStringLiteral("Tonight")
                          : user == CatalogUser::DatabaseChoice
                              ? QStringLiteral("Showing the chosen feature")
                              : QStringLiteral("The find box");
      Messages::Problem(&window_, QStringLiteral("%1 leaves out what it could not read:\n%2")
                                      .arg(who, problems.join(QLatin1Char('\n'))));
    }
  }
  return *catalog_;
}

void MapSelection::LocateFeature(const NamedFeature& feature) {
  // A negative or out-of-range tableRow means the feature is not one of the map's table rows.
  const bool tableRow =
      feature.tableRow >= 0 && static_cast<std::size_t>(feature.tableRow) < features_.size();
  // A selection or a regional map gives way as on "Clear"; a located mark is replaced.
  const bool mapInUse = !GLOBAL.SelectedImagePath.empty() || overlays_->AnyRegionalSelected() ||
                        GLOBAL.MapLocked == 1;
  // A full reset first, so a selection or regional map cannot block the locate.
  if (mapInUse) {
    UnloadCloseUp();
    FullReset();
  }
  if (tableRow) {
    // A table row is selected along the same path a click takes.
    SelectTableRow(static_cast<std::size_t>(feature.tableRow));
    return;
  }

  const FeatureMarker marker =
      FeatureMarkers::Mark(feature.latDeg, feature.lonDeg, feature.diameterKm);
  ShowPanelLines(LocatedFeatureLines(feature, marker.placement));
  // Only a feature placed on the disc gets strokes; otherwise any old mark is cleared.
  if (marker.placement == FeatureMarker::Placement::OnDisc) {
    canvas_.SetMarker(marker.strokes);
  } else {
    canvas_.ClearMarker();
  }
  Session::LocatedShown(feature.name);
  // Which of the catalogue's namesakes it is; the session keeps only the name.
  located_.reset();
  // The index is set only when `feature` lies inside the catalogue's own vector. For an address at
  // features[5] it becomes 5; a copy passed in leaves it empty.
  if (catalog_ && !catalog_->features.empty() && &feature >= &catalog_->features.front() &&
      &feature <= &catalog_->features.back())
    located_ = static_cast<std::size_t>(&feature - &catalog_->features.front());
}

std::optional<std::size_t> MapSelection::LocatedCatalogIndex() const {
  // The index counts only while that same name is still located, so it lapses once the mark ends
  // or a different name is located.
  if (!located_ || GLOBAL.LocatedFeatureName.empty() || !catalog_ ||
      catalog_->features[*located_].name != GLOBAL.LocatedFeatureName)
    return std::nullopt;
  return located_;
}

void MapSelection::SelectTableRow(std::size_t row) {
  const MapEntry& feature = features_[row];
  if (const std::optional<std::pair<double, double>> point = PointNaming(features_, row)) {
    // Hover runs before MouseUp so the status row and hover name are set as a real move sets them.
    Hover(point->first, point->second);
    MouseUp(point->first, point->second);
    return;
  }
  // Wholly under a later row: no click reaches it, so select it as one would.
  Session::FeatureHovered(feature.Name);
  canvas_.Repaint();
  SelectFeature(feature);
}

void MapSelection::EndLocated() {
  // When no feature is located there is no mark to clear.
  if (GLOBAL.LocatedFeatureName.empty()) return;
  Session::LocatedEnded();
  canvas_.ClearMarker();
}

void MapSelection::ShowPanelLines(const std::array<std::string, 4>& lines) {
  panel_.ShowLines(PanelWriter::LocatedFeature, QString::fromStdString(lines[0]),
                   QString::fromStdString(lines[1]), QString::fromStdString(lines[2]),
                   QString::fromStdString(lines[3]));
}
