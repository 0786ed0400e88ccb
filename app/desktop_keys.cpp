/*
 * Attaches keyboard and menu behaviour to the main window: shortcuts for quitting, help, printing,
 * PDF saving and Alt+letter buttons, the panel's tab order, accessible descriptions of its
 * controls and a right-click menu on the control panel. The object is a child of the window it
 * serves, so it lives and dies with that window. The constructor does all the wiring once,
 * creating the window-size helper before the menu that uses it can be opened. The help window is
 * made only on the first request and reused afterwards.
 */
#include "app/desktop_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "app/help_window.h"
#include "app/main_window.h"
#include "app/view_document.h"
#include "app/window_size.h"
#include "map/map_canvas.h"
#include "widgets/control_descriptions.h"

namespace {

// Holds a pointer to a MainWindow button member, resolved against the actual window only when the
// shortcuts are added.
struct ButtonKey {
  QPushButton* MainWindow::*button;
  Qt::Key key;
};
// Letters that no two buttons share; the captions stay as designed.
constexpr ButtonKey kButtonKeys[] = {
    {&MainWindow::clearButton, Qt::Key_L},    {&MainWindow::currentButton, Qt::Key_U},
    {&MainWindow::databaseButton, Qt::Key_D}, {&MainWindow::riseSetButton, Qt::Key_R},
    {&MainWindow::optionsButton, Qt::Key_O},  {&MainWindow::aboutButton, Qt::Key_A},
    {&MainWindow::sitesButton, Qt::Key_S},
};

}  // namespace

DesktopKeys::DesktopKeys(MainWindow& viewer) : QObject(&viewer), viewer_(viewer) {
  AddShortcuts();
  size_ = new WindowSize(viewer_);
  SetTabOrder();
  DescribeMainWindow();
  // With this policy, a right-click on the panel emits customContextMenuRequested instead of
  // showing Qt's default menu.
  viewer_.controlPanel->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(viewer_.controlPanel, &QWidget::customContextMenuRequested, this,
          &DesktopKeys::ShowPanelMenu);
}

void DesktopKeys::AddShortcuts() {
  // Each shortcut is owned by the viewer and, by default, works only while the viewer's window is
  // active.
  const auto add = [this](const QKeySequence& keys, auto action,
                          Qt::ShortcutContext context = Qt::WindowShortcut) {
    auto* shortcut = new QShortcut(keys, &viewer_);
    shortcut->setContext(context);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  // Ctrl+Q quits through the Quit button's click, the same path as pressing it. The
  // application-wide context lets Ctrl+Q and F1 work from any of the program's windows.
  add(
      QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { viewer_.quitButton->click(); },
      Qt::ApplicationShortcut);
  add(
      QKeySequence(Qt::Key_F1), [this] { ShowHelp(); }, Qt::ApplicationShortcut);
  // The print and PDF keys act only while the main window is active.
  add(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { ViewOutput::PrintWithDialog(viewer_); });
  add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
      [this] { ViewOutput::SaveAsPdfWithDialog(viewer_); });
  for (const ButtonKey& row : kButtonKeys) {
    QPushButton* button = viewer_.*row.button;
    // A hidden or disabled button ignores its letter; animateClick shows the press as a mouse
    // click would.
    add(QKeySequence(Qt::ALT | row.key), [button] {
      if (button->isVisible() && button->isEnabled()) button->animateClick();
    });
  }
}

void DesktopKeys::SetTabOrder() {
  // The panel from top to bottom, as the eye reads it: the find box stands above "Clear".
  std::vector<QWidget*> order = {
      viewer_.databaseButton, viewer_.riseSetButton,   viewer_.dayUpButton,  viewer_.dayDownButton,
      viewer_.monthUpButton,  viewer_.monthDownButton, viewer_.yearUpButton, viewer_.yearDownButton,
      viewer_.labelsOption,   viewer_.imagesOption,    viewer_.chartOption,  viewer_.mapOffCheck};
  // The twelve regional options go between Map Off and the find box, in order of map number.
  for (int map = 1; map <= 12; ++map) order.push_back(viewer_.RegionalOption(map));
  for (QWidget* w : std::initializer_list<QWidget*>{
           viewer_.FindFeature, viewer_.clearButton, viewer_.currentButton, viewer_.optionsButton,
           viewer_.aboutButton, viewer_.sitesButton, viewer_.quitButton})
    order.push_back(w);
  // Neighbours are linked pairwise, and a null widget skips both of its links, so the chain breaks
  // there: a null regional option 5 leaves 4 and 6 unlinked.
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (order[i - 1] && order[i]) QWidget::setTabOrder(order[i - 1], order[i]);
  }
}

void DesktopKeys::DescribeMainWindow() {
  // Controls are found by object name, so the Command, Label and Option numbers must match the
  // names the main window gives its controls. The key hints in the texts must also match the
  // shortcuts added above.
  DescribeControls(
      &viewer_,
      {
          {"Picture1", "Moon map",
           "The near side, south up as in a telescope: hover names a feature, a click shows it"},
          {"FindFeature", "", "Find a feature: type its name (Ctrl+F; Esc back to the map)"},
          {"Command12", "", "The feature database (Alt+D)"},
          {"Command11", "", "Moonrise and moonset for your place on the shown date (Alt+R)"},
          {"Command7", "Next day", "One day later"},
          {"Command13", "Previous day", "One day earlier"},
          {"Command8", "Next month", "One month later"},
          {"Command14", "Previous month", "One month earlier"},
          {"Command9", "Next year", "One year later (the first press shows this year)"},
          {"Command10", "Previous year", "One year earlier (the first press shows this year)"},
          // No name of their own: a screen reader reads the value ("13") and the description.
          {"Label15", "", "The shown date's day"},
          {"Label16", "", "The shown date's month"},
          {"Label17", "", "The shown date's year"},
          {"Picture2", "Phase", "The Moon's phase on the shown date"},
          {"Option3D1", "Labels", "Names of the maria on the map"},
          {"Option3D2", "Images", "A frame round every feature with a close-up picture"},
          {"Option3D3", "Chart", "Latitude and longitude lines"},
          {"Check3D1", "Map Off", "Keep the whole disc when a feature is clicked"},
          {"Option3D5", "Regional map 1: Tycho, Clavius", "Regional map: Tycho, Clavius, Maginus"},
          {"Option3D6", "Regional map 2: Schickard, Bullialdus",
           "Regional map: Schickard, Schiller, Bullialdus"},
          {"Option3D7", "Regional map 3: Gassendi, Grimaldi",
           "Regional map: Gassendi, Mare Humorum, Grimaldi"},
          {"Option3D8", "Regional map 4: Copernicus, Kepler",
           "Regional map: Copernicus, Kepler, Marius"},
          {"Option3D9", "Regional map 5: Aristarchus, Sinus Iridum",
           "Regional map: Aristarchus, Schroter Valley, Sinus Iridum"},
          {"Option3D10", "Regional map 6: Plato, Alpine Valley",
           "Regional map: Plato, Alpine Valley, Mons Pico"},
          {"Option3D11", "Regional map 7: Posidonius, Atlas",
           "Regional map: Posidonius, Atlas, Hercules, Endymion"},
          {"Option3D12", "Regional map 8: Mare Crisium, Proclus",
           "Regional map: Mare Crisium, Proclus, Cleomedes"},
          {"Option3D13", "Regional map 9: Langrenus, Theophilus",
           "Regional map: Langrenus, Messier, Theophilus"},
          {"Option3D4", "Regional map 10: Petavius, Janssen",
           "Regional map: Petavius, Janssen, Rheita, Nectaris Basin"},
          {"Option3D14", "Regional map 11: Ptolemaeus, Alphonsus",
           "Regional map: Ptolemaeus, Alphonsus, Arzachel, Albategnius"},
          {"Option3D15", "Regional map 12: Archimedes, Apennines",
           "Regional map: Archimedes, Apennine Mts, Eratosthenes"},
          {"Command1", "", "End the selection; press again to take the overlay away (Alt+L)"},
          {"Command5", "", "Today's Moon (Alt+U)"},
          {"Command15", "", "Chart lines, remote control, reset the place, printing (Alt+O)"},
          {"Command2", "", "About Selenara (Alt+A)"},
          {"Command16", "", "Landing and impact sites of lunar craft (Alt+S)"},
          {"Command3", "", "Quit Selenara (Ctrl+Q)"},
          {"SunlightCheck", "Sunlight", "Light the whole-disc map for the Tonight instant"},
          {"TonightButton", "", "Tonight's Moon (Ctrl+T)"},
      });
}

void DesktopKeys::ShowHelp() {
  // The help window is made on the first request with the viewer as parent and then kept; raising
  // and activating bring an already open one to the front.
  if (!help_) help_ = new HelpWindow(&viewer_);
  help_->show();
  help_->raise();
  help_->activateWindow();
}

void DesktopKeys::ShowPanelMenu(const QPoint& at) {
  // The menu lives on the stack: exec blocks until it closes, and the menu goes away when this
  // call ends.
  QMenu menu(&viewer_);
  menu.addAction(QStringLiteral("Print..."), this,
                 [this] { ViewOutput::PrintWithDialog(viewer_); });
  menu.addAction(QStringLiteral("Save view as PDF..."), this,
                 [this] { ViewOutput::SaveAsPdfWithDialog(viewer_); });
  menu.addSeparator();
  // These entries come from the window-size helper created in the constructor.
  size_->AddMenu(menu);
  menu.addSeparator();
  menu.addAction(QStringLiteral("Help"), this, [this] { ShowHelp(); });
  // The request's point is in the panel's coordinates, while exec wants a global one.
  menu.exec(viewer_.controlPanel->mapToGlobal(at));
}
