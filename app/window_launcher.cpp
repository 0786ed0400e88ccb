#include "app/window_launcher.h"

#include <QPushButton>
#include <optional>

#include "app/about_window.h"
#include "app/options_window.h"
#include "app/remembered_settings.h"
#include "app/viewer.h"
#include "database/craters.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"

WindowLauncher::WindowLauncher(Viewer& viewer) : QObject(&viewer), viewer_(viewer) {
  connect(viewer_.Command12, &QPushButton::clicked, this, &WindowLauncher::OpenDatabase);
  connect(viewer_.Command15, &QPushButton::clicked, this, &WindowLauncher::OpenOptions);
  connect(viewer_.Command2, &QPushButton::clicked, this, &WindowLauncher::OpenAbout);
}

void WindowLauncher::OpenDatabase() {
  viewer_.Picture1->Repaint();
  viewer_.setCursor(Qt::WaitCursor);
  auto* craters = new Craters(&viewer_);  // deletes itself when closed
  Remembered::KeepGeometry(*craters, QStringLiteral("database"));
  std::optional<Craters::ChosenRow> chosen;
  connect(craters, &QDialog::finished, this, [&chosen, craters] { chosen = craters->Chosen(); });
  craters->exec();
  viewer_.setCursor(Qt::ArrowCursor);
  // A feature chosen in the list is shown once the modal window has closed.
  if (chosen) {
    MapSelection& map = viewer_.Map();
    const FeatureCatalog& catalog = map.Catalog(MapSelection::CatalogUser::DatabaseChoice);
    if (const std::optional<std::size_t> feature =
            catalog.FindCategoryRow(chosen->categoryFile, chosen->fileRow)) {
      map.LocateFeature(catalog.features[*feature]);
    }
  }
}

void WindowLauncher::OpenOptions() {
  PrepareCanvas();
  viewer_.DeselectOverlayOptions();
  OptionsWindow().exec();
}

Options& WindowLauncher::OptionsWindow() {
  if (!options_) options_ = new Options(viewer_);
  return *options_;
}

void WindowLauncher::OpenAbout() {
  PrepareCanvas();
  if (!about_) about_ = new About(&viewer_);
  about_->exec();
}

void WindowLauncher::PrepareCanvas() {
  viewer_.Picture1->setCursor(Qt::ArrowCursor);
  viewer_.Picture1->Repaint();
}
