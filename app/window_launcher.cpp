/*
 * Wires the main window's Database, Options and About buttons to handlers that open modal windows
 * over it. Options and About windows are created on first use and kept in members for later
 * clicks, while each Database click builds a new database window. Before Options or About opens,
 * PrepareCanvas gives the canvas back its arrow cursor and repaints it. A feature chosen in the
 * database window is captured when that dialog finishes and located on the map only after exec has
 * returned.
 */
#include "app/window_launcher.h"

#include <QPushButton>
#include <optional>

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "app/remembered_settings.h"
#include "database/feature_database_window.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"

WindowLauncher::WindowLauncher(MainWindow& viewer) : QObject(&viewer), viewer_(viewer) {
  connect(viewer_.databaseButton, &QPushButton::clicked, this, &WindowLauncher::OpenDatabase);
  connect(viewer_.optionsButton, &QPushButton::clicked, this, &WindowLauncher::OpenOptions);
  connect(viewer_.aboutButton, &QPushButton::clicked, this, &WindowLauncher::OpenAbout);
}

void WindowLauncher::OpenDatabase() {
  viewer_.mapCanvas->Repaint();
  viewer_.setCursor(Qt::WaitCursor);
  auto* craters = new FeatureDatabaseWindow(&viewer_);  // deletes itself when closed
  Remembered::KeepGeometry(*craters, QStringLiteral("database"));
  std::optional<FeatureDatabaseWindow::ChosenRow> chosen;
  // The lambda writes to the local chosen by reference; exec below blocks until finished is
  // emitted, so the write happens before this function returns.
  connect(craters, &QDialog::finished, this, [&chosen, craters] { chosen = craters->Chosen(); });
  craters->exec();
  viewer_.setCursor(Qt::ArrowCursor);
  // A feature chosen in the list is shown once the modal window has closed.
  if (chosen) {
    MapSelection& map = viewer_.Map();
    const FeatureCatalog& catalog = map.Catalog(MapSelection::CatalogUser::DatabaseChoice);
    // The chosen row is looked up by its category file and row within that file; a row the catalog
    // does not hold shows nothing.
    if (const std::optional<std::size_t> feature =
            catalog.FindCategoryRow(chosen->categoryFile, chosen->fileRow)) {
      map.LocateFeature(catalog.features[*feature]);
    }
  }
}

void WindowLauncher::OpenOptions() {
  PrepareCanvas();
  viewer_.DeselectOverlayOptions();
  SharedOptions().exec();
}

OptionsWindow& WindowLauncher::SharedOptions() {
  // Created once with the viewer and reused, so later opens reuse the same window.
  if (!options_) options_ = new OptionsWindow(viewer_);
  return *options_;
}

void WindowLauncher::OpenAbout() {
  PrepareCanvas();
  if (!about_) about_ = new AboutWindow(&viewer_);
  about_->exec();
}

void WindowLauncher::PrepareCanvas() {
  viewer_.mapCanvas->setCursor(Qt::ArrowCursor);
  viewer_.mapCanvas->Repaint();
}
