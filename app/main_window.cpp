/*
 * Builds the main window from the designed twip geometry: the map canvas, the status row under it,
 * and the right-hand control panel with its information box, date fields, phase picture, overlay
 * options, twelve regional buttons and command buttons. The constructor builds the widgets, then
 * the helper objects that drive them: the date display, the status row, the date controls,
 * rise/set, MapSelection, the finder, the launcher, Tonight, the log and the keys. It restores
 * saved settings last. formScale_ scales fonts and geometry together. ApplySizeRule runs after
 * each resize to keep the window's minimum or fixed size and to pin the control panel to the right
 * edge. GLOBAL is read for the remote-only mode and to decide whether the information panel is
 * kept.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QWindow>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "app/desktop_keys.h"
#include "app/log_controls.h"
#include "app/night_vision.h"
#include "app/remembered_settings.h"
#include "app/tonight_controls.h"
#include "app/vendor.h"
#include "app/window_launcher.h"
#include "location/rise_set_handler.h"
#include "map/feature_finder.h"
#include "map/globe_pictures.h"
#include "map/map_canvas.h"
#include "map/map_pictures.h"
#include "map/map_selection.h"
#include "map/map_status.h"
#include "map/overlay_options.h"
#include "map/sharp_disc.h"
#include "panel/moon_date_controls.h"
#include "session/session.h"
#include "state/global.h"
#include "text/date_fields.h"
#include "widgets/clock.h"
#include "widgets/displayed_date.h"
#include "widgets/fonts.h"
#include "widgets/form_controls.h"
#include "widgets/form_scaler.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"
#include "widgets/screen_fit.h"
#include "widgets/twips.h"

namespace {

using Form::MakeButton;
using Form::MakeOption;
using Form::Place;

// Designed geometry, twips.
constexpr int kStartLeft = 1155;
// Twips are 1/1440 inch; Twips:: converts them to pixels.
constexpr int kStartTop = 1170;
constexpr int kClientWidth = 9480;
constexpr int kClientHeight = 6795;
// The smallest outer window at scale 1; MinimumOuterSize scales it, for example to 14400 by 10800
// at 1.5.
constexpr int kMinimumOuterWidth = 9600;
constexpr int kMinimumOuterHeight = 7200;
// The fixed outer size in remote-only mode: about the control panel alone, with the minimum and
// maximum both set to it.
constexpr int kRemoteOuterWidth = 2600;
constexpr int kRemoteOuterHeight = 7200;
// At scale 1 with an outer width of 9600, the panel goes to 9600 − 2650 = 6950 twips.
constexpr int kPanelFromRightEdge = 2650;  // control panel left = outer width - this
// The find box fills the empty strip of the command panel above "Clear" and "Current".
constexpr int kFindLeft = 150;
// These coordinates are inside commandPanel. The bottom edge at 100 + 300 = 400 stays above the
// buttons at 440.
constexpr int kFindTop = 100;
constexpr int kFindWidth = 1785;
constexpr int kFindHeight = 300;

const QColor kPanelGrey(192, 192, 192);

// Twips at a form scale, whole.
int ScaledTwips(int twips, double scale) {
  // lround rounds halves away from zero: for example 195 × 1.5 = 292.5 becomes 293.
  return static_cast<int>(std::lround(twips * scale));
}

// All three text roles are set so labels, inputs and buttons take the same text colour.
void SetColours(QWidget* widget, const QColor& text, const QColor* background) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  // With no background colour the widget does not fill, so its parent shows through.
  if (background) {
    palette.setColor(QPalette::Window, *background);
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QColor& text, const QColor* background, const char* caption = "") {
  // Captions are Latin-1 literals. Every label is top-left aligned unless the caller changes it.
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, left, top, width, height);
  SetColours(label, text, background);
  return label;
}

QFrame* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  // A raised panel with a 2-pixel border, grey with black text.
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  Place(panel, left, top, width, height);
  const QColor text(Qt::black);
  SetColours(panel, text, &kPanelGrey);
  return panel;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("viewer"));
  setWindowTitle(QStringLiteral("Selenara - ") + QString::fromLatin1(Vendor::kWebAddressText));
  // Every widget must exist before the helpers below are given pointers to them.
  BuildLayout();
  date_ = new DisplayedDate({dayField, monthField, yearField}, this);
  status_ = new MapStatusRow(
      {closeUpFileLabel, mapPositionLabel, featureNameLabel, selenographicLabel}, this);
  // StartUp writes today's date through date_, so it must follow date_ and status_.
  StartUp();
  dateControls_ = new MoonDateControls({currentButton, dayUpButton, dayDownButton, monthUpButton,
                                        monthDownButton, yearUpButton, yearDownButton},
                                       *date_, *Information, *phasePicture, this);
  // The callback only runs on a later press, so it may use mapSelection_ even though that is built
  // further down.
  auto* riseSet = new RiseSetHandler(*this, *date_, *Information, [this] {
    mapCanvas->update();
    DeselectOverlayOptions();
  });
  connect(riseSetButton, &QPushButton::clicked, riseSet, &RiseSetHandler::RiseSetPressed);
  MapSelection::Surfaces map{this,
                             mapCanvas,
                             status_,
                             Information,
                             clearButton,
                             OverlayOptions::Controls{labelsOption, imagesOption, chartOption,
                                                      sitesButton, mapOffCheck, regionalOptions_}};
  mapSelection_ = new MapSelection(map);
  new FeatureFinder(*FindFeature, *this, *mapSelection_);
  auto* launcher = new WindowLauncher(*this);
  // Built before LogControls, which takes a reference to it. ApplySizeRule checks tonight_ in case
  // it runs earlier.
  tonight_ = new TonightControls(*this);
  new LogControls(*this, *tonight_);
  new DesktopKeys(*this);
  // Installed on the whole application, so it sees the events of every window and not only this
  // one.
  qApp->installEventFilter(new WindowsOnScreen(this));
  auto* nightVision = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);
  // As an application shortcut, Ctrl+Shift+N toggles night vision from any of the program's
  // windows.
  nightVision->setContext(Qt::ApplicationShortcut);
  connect(nightVision, &QShortcut::activated, this, [] { NightVision::Instance().Toggle(); });
  // Runs last, so that saved settings can reach every control and the launcher.
  Remembered::Restore(*this, *launcher);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildLayout() {
  setFont(Fonts::Window());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
  // The starting client rectangle comes from the design; ApplySizeRule later adjusts it to the
  // minimum.
  setGeometry(QRect(QPoint(Twips::ToPixels(kStartLeft), Twips::ToPixels(kStartTop)),
                    Twips::Size(kClientWidth, kClientHeight)));

  const QColor black(Qt::black);
  const QColor navy(0, 0, 128);
  const QColor darkBlue(0, 0, 64);
  const QColor red(255, 0, 0);

  mapCanvas = new MapCanvas(this);
  mapCanvas->setObjectName(QStringLiteral("Picture1"));
  Place(mapCanvas, 240, 240, 6375, 6045);

  // Hidden; it holds the whole-disc pixels that StartUp shares with the canvas.
  builtInMapPicture = MakeLabel(this, "Picture3", 6120, 4800, 435, 405, black, &black);
  builtInMapPicture->hide();

  // The status row sits under the map at 6570 twips; the position label starts hidden.
  closeUpFileLabel = MakeLabel(this, "Label4", 180, 6570, 1680, 210, black, &black);
  mapPositionLabel = MakeLabel(this, "Label5", 2400, 6570, 2310, 195, QColor(255, 255, 0), &black);
  mapPositionLabel->hide();
  featureNameLabel = MakeLabel(this, "Label6", 4800, 6570, 2055, 195, QColor(255, 0, 255), &black);
  selenographicLabel = MakeLabel(this, "Label10", 6435, 6570, 1770, 195, black, &black);
  spareLabel = MakeLabel(this, "Label1", 8280, 5040, 1095, 255, black, &black);
  spareLabel->hide();
  cornerLabel = MakeLabel(this, "Label9", 9225, 90, 60, 60, black, &black);
  cornerLabel->hide();

  // Only its y is kept: ApplySizeRule moves x with the window's right edge.
  controlPanel = MakePanel(this, "Panel3D1", 6960, -30, 2550, 6855);
  const QColor headingGreen(0, 64, 0);
  panelTitle = MakeLabel(controlPanel, "Label13", 480, 170, 1695, 200, QColor(0, 255, 255),
                         &headingGreen, "Selenara Controls");
  panelTitle->setAlignment(Qt::AlignCenter);
  databaseButton = MakeButton(controlPanel, "Command12", "Database", 240, 480, 975, 255);
  riseSetButton = MakeButton(controlPanel, "Command11", "Rise/Set", 1320, 480, 975, 255);

  informationFrame = MakePanel(controlPanel, "Panel3D2", 180, 840, 2175, 1695);
  informationBox = new QFrame(informationFrame);
  informationBox->setObjectName(QStringLiteral("Picture4"));
  Place(informationBox, 120, 120, 1935, 1455);
  SetColours(informationBox, Qt::white, &navy);
  // No background, so the navy of informationBox shows behind the four lines.
  const std::array<QLabel*, 4> lines = {
      MakeLabel(informationBox, "Label2", 120, 120, 1815, 225, QColor(0, 255, 255), nullptr),
      MakeLabel(informationBox, "Label3", 120, 390, 1815, 225, QColor(255, 192, 128), nullptr),
      MakeLabel(informationBox, "Label7", 120, 720, 1815, 225, QColor(255, 128, 128), nullptr),
      MakeLabel(informationBox, "Label8", 120, 1020, 1815, 195, QColor(255, 192, 192), nullptr)};
  // An ephemeris, a selected feature or a located one keeps the panel over an uncovering.
  Information = new InformationPanel(*this, lines, [] {
    // Read from GLOBAL each time the panel asks, not once.
    return GLOBAL.EphemerisShown == 1 || !GLOBAL.SelectedImagePath.empty() ||
           !GLOBAL.LocatedFeatureName.empty();
  });

  dayField = MakeLabel(controlPanel, "Label15", 170, 2610, 255, 255, red, &darkBlue);
  monthField = MakeLabel(controlPanel, "Label16", 170, 2910, 255, 255, red, &darkBlue);
  yearField = MakeLabel(controlPanel, "Label17", 200, 3240, 765, 255, red, &darkBlue);
  for (QLabel* field : {dayField, monthField, yearField}) {
    field->setFrameStyle(QFrame::Box | QFrame::Plain);
    field->setLineWidth(1);
    field->setIndent(1);  // a framed label indents by half an "x" otherwise; two digits must fit
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Set after the loop, so the year alone is centred and the day and month stay left-aligned.
  yearField->setAlignment(Qt::AlignCenter);
  dayUpButton = MakeButton(controlPanel, "Command7", "d+", 440, 2610, 330, 255);
  dayDownButton = MakeButton(controlPanel, "Command13", "d-", 770, 2610, 330, 260);
  monthUpButton = MakeButton(controlPanel, "Command8", "m+", 440, 2910, 330, 255);
  monthDownButton = MakeButton(controlPanel, "Command14", "m-", 770, 2910, 330, 255);
  for (QPushButton* step : {dayUpButton, dayDownButton, monthUpButton, monthDownButton})
    step->setFont(Fonts::Small());
  yearUpButton = MakeButton(controlPanel, "Command9", "+", 210, 3540, 380, 225);
  yearDownButton = MakeButton(controlPanel, "Command10", "-", 600, 3540, 380, 225);

  phaseFrame = MakePanel(controlPanel, "Panel3D5", 1090, 2610, 1260, 1185);
  phasePicture = MakeLabel(phaseFrame, "Picture2", 110, 90, 1035, 975, Qt::white, &black);

  overlayPanel = MakePanel(controlPanel, "Panel3D4", 240, 3870, 2120, 1185);
  labelsCaption = MakeLabel(overlayPanel, "Label11", 90, 120, 615, 225, QColor(255, 128, 0),
                            &kPanelGrey, "Labels");
  labelsOption = MakeOption(overlayPanel, "Option3D1", 840, 120, 195, 195);
  imagesCaption = MakeLabel(overlayPanel, "Label12", 90, 360, 645, 225, QColor(255, 0, 0),
                            &kPanelGrey, "Images");
  imagesOption = MakeOption(overlayPanel, "Option3D2", 840, 360, 195, 195);
  chartCaption = MakeLabel(overlayPanel, "Label14", 90, 600, 495, 225, QColor(0, 128, 0),
                           &kPanelGrey, "Chart");
  chartOption = MakeOption(overlayPanel, "Option3D3", 840, 600, 195, 195);
  mapOffCaption =
      MakeLabel(overlayPanel, "Label18", 90, 840, 730, 225,
                QApplication::palette().color(QPalette::WindowText), &kPanelGrey, "Map Off");
  mapOffCheck = new QCheckBox(overlayPanel);
  mapOffCheck->setObjectName(QStringLiteral("Check3D1"));
  Place(mapOffCheck, 840, 840, 195, 225);

  smallDisc = MakeLabel(overlayPanel, "Picture5", 1130, 120, 900, 915, black, &kPanelGrey);
  smallDisc->setAlignment(Qt::AlignCenter);
  smallDisc->setPixmap(QPixmap::fromImage(MapPictures::SmallDisc()));

  // member points at the MainWindow field the button is stored in.
  struct RingOption {
    QRadioButton* MainWindow::*member;
    const char* name;
    int left, top, width, height;
    int mapNumber;
  };
  // Ten around the limb clockwise from the south (top), two inside.
  static const RingOption kRing[] = {
      {&MainWindow::regionalMap1Option, "Option3D5", 360, 0, 195, 195, 1},
      {&MainWindow::regionalMap2Option, "Option3D6", 600, 80, 195, 195, 2},
      {&MainWindow::regionalMap3Option, "Option3D7", 720, 270, 195, 195, 3},
      {&MainWindow::regionalMap4Option, "Option3D8", 700, 500, 195, 195, 4},
      {&MainWindow::regionalMap5Option, "Option3D9", 580, 660, 195, 195, 5},
      {&MainWindow::regionalMap6Option, "Option3D10", 360, 720, 195, 195, 6},
      {&MainWindow::regionalMap7Option, "Option3D11", 120, 660, 195, 195, 7},
      {&MainWindow::regionalMap8Option, "Option3D12", 0, 500, 195, 195, 8},
      {&MainWindow::regionalMap9Option, "Option3D13", 0, 270, 195, 195, 9},
      {&MainWindow::regionalMap10Option, "Option3D4", 120, 80, 210, 195, 10},
      {&MainWindow::regionalMap11Option, "Option3D14", 360, 240, 210, 195, 11},
      {&MainWindow::regionalMap12Option, "Option3D15", 360, 480, 210, 195, 12},
  };
  for (const RingOption& ring : kRing) {
    QRadioButton* option =
        MakeOption(smallDisc, ring.name, ring.left, ring.top, ring.width, ring.height);
    // Each button is stored twice: in its named member and in regionalOptions_ by number, for
    // example map 10 at index 9. The table must hold map numbers 1 to 12 once each.
    this->*ring.member = option;
    regionalOptions_[ring.mapNumber - 1] = option;
  }

  commandPanel = MakePanel(controlPanel, "Panel3D3", 240, 5100, 2085, 1515);
  clearButton = MakeButton(commandPanel, "Command1", "Clear", 150, 440, 855, 275);
  currentButton = MakeButton(commandPanel, "Command5", "Current", 1080, 440, 855, 275);
  optionsButton = MakeButton(commandPanel, "Command15", "Options", 150, 760, 855, 275);
  aboutButton = MakeButton(commandPanel, "Command2", "About", 1080, 760, 855, 275);
  sitesButton = MakeButton(commandPanel, "Command16", "Sites", 150, 1080, 855, 275);
  quitButton = MakeButton(commandPanel, "Command3", "Quit", 1080, 1080, 855, 275);
  // Placed over the empty strip at the top of the command panel.
  FindFeature = new QLineEdit(commandPanel);
  FindFeature->setObjectName(QStringLiteral("FindFeature"));
  FindFeature->setAccessibleName(QStringLiteral("FindFeature"));
  Place(FindFeature, kFindLeft, kFindTop, kFindWidth, kFindHeight);

  // The coordinates readout reaches under the panel's lower edge; keep it on top and let the
  // panel show through around its text.
  selenographicLabel->setAutoFillBackground(false);
  // raise puts the readout above the later-made control panel where the two overlap.
  selenographicLabel->raise();

  connect(quitButton, &QPushButton::clicked, this, &MainWindow::Quit);
  // eventFilter handles both of these.
  aboutButton->installEventFilter(this);
  mapCanvas->installEventFilter(this);
}

void MainWindow::StartUp() {
  const std::string dataFolder = ProgramFolder::Join("\\data");
  const QString dataPath = QString::fromStdString(NativePath(dataFolder));
  // Makes the data folder the working directory, so relative paths used later resolve there.
  if (!QDir::setCurrent(dataPath)) {
    // "missing" only when nothing is there; otherwise the system's reason.
    const int error = errno;
    const QFileInfo info(dataPath);
    // For example, a folder that exists but cannot be entered gives "cannot be opened (<reason>)".
    // The message does not stop start-up.
    const QString problem = !info.exists() ? QStringLiteral("is missing")
                            : !info.isDir()
                                ? QStringLiteral("is not a folder")
                                : QStringLiteral("cannot be opened (%1)")
                                      .arg(QString::fromLocal8Bit(std::strerror(error)));
    Messages::Problem(this, QStringLiteral("The data folder %1 %2; features that read it "
                                           "will report what they cannot find.")
                                .arg(dataPath, problem));
  }
  // One copy of the picture: the canvas's default shares the hidden label's pixels.
  builtInMapPicture->setPixmap(
      QPixmap::fromImage(MapPictures::WholeDisc().convertToFormat(QImage::Format_RGB32)));
  // The canvas's default picture is taken from the label's pixmap, after conversion to RGB32.
  mapCanvas->SetDefaultPicture(builtInMapPicture->pixmap().toImage());
  // The globe's texture is read only when the map is first drawn larger than designed.
  mapCanvas->SetDefaultEnlarger([](const QImage& picture, double factor) {
    const GlobeSurface* surface = GlobePictures::Surface();
    // Without a globe surface the enlarger returns a null QImage.
    return surface ? SharpDisc::Enlarged(picture, *surface, factor) : QImage();
  });
  mapCanvas->RestoreDefaultMap();
  mapCanvas->setCursor(Qt::ArrowCursor);
  Information->ShowMoonFacts();
  Session::PhaseFolderChosen(ProgramFolder::Join("\\phase"));

  const QDate today = Clock::Today();
  // The displayed date and the Session both start on today's date from Clock, which can be pinned
  // for tests.
  date_->Show(TodayFields(today.day(), today.month(), today.year()));
  Session::TodayShown(today.day(), today.month(), today.year());
}

QImage MainWindow::DefaultPicture() const {
  // The rest of these delegate to MapSelection, so they are valid only once the constructor has
  // finished.
  return mapCanvas->DefaultPicture();
}

void MainWindow::DeselectOverlayOptions() {
  mapSelection_->Overlays().DeselectOverlays();
}

QRadioButton* MainWindow::RegionalOption(int mapNumber) const {
  return mapSelection_->Overlays().RegionalOption(mapNumber);
}

int MainWindow::RegionalMapNumber(const QRadioButton* option) const {
  return mapSelection_->Overlays().RegionalMapNumber(option);
}

bool MainWindow::AnyRegionalOptionSelected() const {
  return mapSelection_->Overlays().AnyRegionalSelected();
}

QSize MainWindow::OuterSizeTwips() const {
  const QRect frame = frameGeometry();
  // Converts the frame's pixels to twips, cutting off any fraction.
  return QSize(static_cast<int>(Twips::FromPixels(frame.width())),
               static_cast<int>(Twips::FromPixels(frame.height())));
}

void MainWindow::ApplySizeRule() {
  // Every resize and minimum-size change made below sends a resizeEvent back here. The flag stops
  // that from recursing. Minimised, maximised and full-screen windows keep their size.
  if (applyingSizeRule_ || isMinimized() || isMaximized() || isFullScreen()) return;
  applyingSizeRule_ = true;
  // The window frame is the difference between outer and client sizes.
  const QSize frameExtra = frameGeometry().size() - geometry().size();
  QSize outer = frameGeometry().size();
  const double s = formScale_;
  if (GLOBAL.RemoteOnly == 1) {
    // Remote-only mode fixes the size: at s = 1.5 it is 3900 by 10800 twips, with the minimum
    // equal to the maximum.
    outer = Twips::Size(ScaledTwips(kRemoteOuterWidth, s), ScaledTwips(kRemoteOuterHeight, s));
    setMinimumSize(outer - frameExtra);
    setMaximumSize(outer - frameExtra);
  } else {
    // While the scale follows the window, the minimum stays at the scale-1 size, so the window can
    // shrink back to it.
    const QSize minimum = MinimumOuterSize(scaleFollowsWindow_ ? 1.0 : s);
    // Clears a fixed size left by remote-only mode.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(minimum - frameExtra);
    outer = outer.expandedTo(minimum);
  }
  // Resizes only when the size changed, so a size that is already right causes no further resize.
  if (outer != frameGeometry().size()) resize(outer - frameExtra);
  // The strip under the map belongs to the map: the control panel alone has no room for it.
  if (tonight_) {
    // Hidden in remote-only mode and shown again otherwise.
    tonight_->SunlightCheck()->setVisible(GLOBAL.RemoteOnly != 1);
    tonight_->TonightButton()->setVisible(GLOBAL.RemoteOnly != 1);
  }
  // Run after any resize, so the panel follows the current right edge.
  controlPanel->move(frameGeometry().width() - Twips::ToPixels(ScaledTwips(kPanelFromRightEdge, s)),
                     controlPanel->y());
  applyingSizeRule_ = false;
}

QSize MainWindow::MinimumOuterSize(double scale) {
  return Twips::Size(ScaledTwips(kMinimumOuterWidth, scale),
                     ScaledTwips(kMinimumOuterHeight, scale));
}

void MainWindow::SetScaleFollowsWindow(bool on) {
  scaleFollowsWindow_ = on;
  ApplySizeRule();
}

void MainWindow::SetFormScale(double scale, bool designedSize) {
  // A NaN, infinite, zero or negative scale is ignored.
  if (!std::isfinite(scale) || scale <= 0) return;
  if (scale != formScale_) {
    // The design is read when first needed, with every control made (the strip under the
    // map is added after the layout). The phase box's picture belongs to its owner.
    if (!scaler_)
      scaler_ = std::make_unique<FormScaler>(
          this, QList<const QWidget*>{phasePicture, builtInMapPicture});
    formScale_ = scale;
    QFont font = Fonts::Window();
    // Scaled from the designed font each time, so scales do not compound: 1.5 and then 2.0 gives
    // twice the design size, not three times.
    font.setPointSizeF(font.pointSizeF() * scale);
    setFont(font);
    scaler_->Apply(scale);
    mapCanvas->SetViewScale(scale);
    dateControls_->SetPictureScale(scale);
  }
  if (designedSize && !isMaximized() && !isFullScreen()) {
    // Going from 2.0 down to 1.0, the old larger minimum would block the smaller resize, so the
    // minimum is lowered first.
    ApplySizeRule();  // the smallest size of this scale first: a smaller one may be asked for
    resize(Twips::Size(ScaledTwips(kClientWidth, scale), ScaledTwips(kClientHeight, scale)));
  }
  // Runs whether or not the scale changed, to apply the minimum and the panel position for the
  // current size.
  ApplySizeRule();
}

void MainWindow::Quit() {
  // Closes every top-level window first, then ends the event loop.
  QApplication::closeAllWindows();
  QApplication::quit();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplySizeRule();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Accepting and then quitting means closing the main window also closes every other window and
  // ends the program.
  event->accept();
  Quit();
}

void MainWindow::focusInEvent(QFocusEvent* event) {
  // Focus coming back clears any cursor set on the whole window.
  unsetCursor();
  QWidget::focusInEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Leaving About clears the close-up file label. After a release on the map the window's cursor
  // goes back to the default.
  if (watched == aboutButton && event->type() == QEvent::FocusOut) closeUpFileLabel->clear();
  if (watched == mapCanvas && event->type() == QEvent::MouseButtonRelease) unsetCursor();
  // The base filter decides, so the event still reaches the watched widget.
  return QWidget::eventFilter(watched, event);
}
