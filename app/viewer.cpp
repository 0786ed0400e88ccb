/*
 * Builds the main window in code from designed twip geometry and joins its controls to the helpers
 * that run them. BuildLayout makes every control, StartUp points the process at the data folder
 * and shows the disc and today's date, and the constructor then hands the controls to the date
 * controls, the Rise/Set handler, the map selection, the finder, the launcher and the Tonight
 * controls before restoring remembered settings. ApplySizeRule, run on each resize, keeps the
 * window at least its minimum size (or at the fixed remote-control size) and pins the control
 * panel to the right edge. SetFormScale rescales fonts, controls and pictures together.
 */
#include "app/viewer.h"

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
#include "app/night_vision.h"
#include "app/remembered_settings.h"
#include "app/tonight_controls.h"
#include "app/vendor.h"
#include "app/window_launcher.h"
#include "ephemeris/moon_date_controls.h"
#include "location/rise_set_handler.h"
#include "map/feature_finder.h"
#include "map/globe_pictures.h"
#include "map/map_canvas.h"
#include "map/map_pictures.h"
#include "map/map_selection.h"
#include "map/map_status.h"
#include "map/overlay_options.h"
#include "map/sharp_disc.h"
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
constexpr int kStartTop = 1170;
constexpr int kClientWidth = 9480;
constexpr int kClientHeight = 6795;
// Smallest outer size, frame included, at form scale 1.
constexpr int kMinimumOuterWidth = 9600;
constexpr int kMinimumOuterHeight = 7200;
// The fixed outer size while only the control panel (remote) is shown.
constexpr int kRemoteOuterWidth = 2600;
constexpr int kRemoteOuterHeight = 7200;
// At an outer width of 9600 twips the panel's left edge is at 6950.
constexpr int kPanelFromRightEdge = 2650;  // control panel left = outer width - this
// The find box fills the empty strip of the command panel above "Clear" and "Current".
constexpr int kFindLeft = 150;
constexpr int kFindTop = 100;
constexpr int kFindWidth = 1785;
constexpr int kFindHeight = 300;

const QColor kPanelGrey(192, 192, 192);

// Twips at a form scale, whole.
int ScaledTwips(int twips, double scale) {
  // Rounds half away from zero: 2650 × 1.25 = 3312.5 gives 3313.
  return static_cast<int>(std::lround(twips * scale));
}

// The text colour is set for labels, edit text and buttons alike; a background is painted only
// when one is given, through auto-fill.
void SetColours(QWidget* widget, const QColor& text, const QColor* background) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  if (background) {
    palette.setColor(QPalette::Window, *background);
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QColor& text, const QColor* background, const char* caption = "") {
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
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  Place(panel, left, top, width, height);
  const QColor text(Qt::black);
  SetColours(panel, text, &kPanelGrey);
  return panel;
}

}  // namespace

// BuildLayout must come first because every helper below takes its controls, and date_ must exist
// before StartUp shows today's date on it. Remembered::Restore runs last, once every helper is in
// place.
Viewer::Viewer(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("viewer"));
  setWindowTitle(QStringLiteral("Selenara - ") + QString::fromLatin1(Vendor::kWebAddressText));
  BuildLayout();
  date_ = new DisplayedDate({Label15, Label16, Label17}, this);
  status_ = new MapStatusRow({Label4, Label5, Label6, Label10}, this);
  StartUp();
  dateControls_ = new MoonDateControls(
      {Command5, Command7, Command13, Command8, Command14, Command9, Command10}, *date_,
      *Information, *Picture2, this);
  // The callback reaches mapSelection_, which is made only below, so it must not run before then.
  auto* riseSet = new RiseSetHandler(*this, *date_, *Information, [this] {
    Picture1->update();
    DeselectOverlayOptions();
  });
  connect(Command11, &QPushButton::clicked, riseSet, &RiseSetHandler::Command11Click);
  MapSelection::Surfaces map{this,
                             Picture1,
                             status_,
                             Information,
                             Command1,
                             OverlayOptions::Controls{Option3D1, Option3D2, Option3D3, Command16,
                                                      Check3D1, regionalOptions_}};
  mapSelection_ = new MapSelection(map);
  new FeatureFinder(*FindFeature, *this, *mapSelection_);
  auto* launcher = new WindowLauncher(*this);
  // Made after the layout; ApplySizeRule checks tonight_ for null because resizes during the
  // layout arrive before it exists.
  tonight_ = new TonightControls(*this);
  new DesktopKeys(*this);
  qApp->installEventFilter(new WindowsOnScreen(this));
  auto* nightVision = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), this);
  nightVision->setContext(Qt::ApplicationShortcut);
  connect(nightVision, &QShortcut::activated, this, [] { NightVision::Instance().Toggle(); });
  Remembered::Restore(*this, *launcher);
}

Viewer::~Viewer() = default;

void Viewer::BuildLayout() {
  setFont(Fonts::Window());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
  // The window's first place and client size, converted from twips to pixels.
  setGeometry(QRect(QPoint(Twips::ToPixels(kStartLeft), Twips::ToPixels(kStartTop)),
                    Twips::Size(kClientWidth, kClientHeight)));

  const QColor black(Qt::black);
  const QColor navy(0, 0, 128);
  const QColor darkBlue(0, 0, 64);
  const QColor red(255, 0, 0);

  Picture1 = new MapCanvas(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Place(Picture1, 240, 240, 6375, 6045);

  // Kept hidden; StartUp gives it the whole-disc picture.
  Picture3 = MakeLabel(this, "Picture3", 6120, 4800, 435, 405, black, &black);
  Picture3->hide();

  Label4 = MakeLabel(this, "Label4", 180, 6570, 1680, 210, black, &black);
  Label5 = MakeLabel(this, "Label5", 2400, 6570, 2310, 195, QColor(255, 255, 0), &black);
  Label5->hide();
  Label6 = MakeLabel(this, "Label6", 4800, 6570, 2055, 195, QColor(255, 0, 255), &black);
  Label10 = MakeLabel(this, "Label10", 6435, 6570, 1770, 195, black, &black);
  Label1 = MakeLabel(this, "Label1", 8280, 5040, 1095, 255, black, &black);
  Label1->hide();
  Label9 = MakeLabel(this, "Label9", 9225, 90, 60, 60, black, &black);
  Label9->hide();

  Panel3D1 = MakePanel(this, "Panel3D1", 6960, -30, 2550, 6855);
  const QColor headingGreen(0, 64, 0);
  Label13 = MakeLabel(Panel3D1, "Label13", 480, 170, 1695, 200, QColor(0, 255, 255), &headingGreen,
                      "Selenara Controls");
  Label13->setAlignment(Qt::AlignCenter);
  Command12 = MakeButton(Panel3D1, "Command12", "Database", 240, 480, 975, 255);
  Command11 = MakeButton(Panel3D1, "Command11", "Rise/Set", 1320, 480, 975, 255);

  Panel3D2 = MakePanel(Panel3D1, "Panel3D2", 180, 840, 2175, 1695);
  Picture4 = new QFrame(Panel3D2);
  Picture4->setObjectName(QStringLiteral("Picture4"));
  Place(Picture4, 120, 120, 1935, 1455);
  SetColours(Picture4, Qt::white, &navy);
  const std::array<QLabel*, 4> lines = {
      MakeLabel(Picture4, "Label2", 120, 120, 1815, 225, QColor(0, 255, 255), nullptr),
      MakeLabel(Picture4, "Label3", 120, 390, 1815, 225, QColor(255, 192, 128), nullptr),
      MakeLabel(Picture4, "Label7", 120, 720, 1815, 225, QColor(255, 128, 128), nullptr),
      MakeLabel(Picture4, "Label8", 120, 1020, 1815, 195, QColor(255, 192, 192), nullptr)};
  // An ephemeris, a selected feature or a located one keeps the panel over an uncovering.
  Information = new InformationPanel(*this, lines, [] {
    return GLOBAL.EphemerisShown == 1 || !GLOBAL.SelectedImagePath.empty() ||
           !GLOBAL.LocatedFeatureName.empty();
  });

  Label15 = MakeLabel(Panel3D1, "Label15", 170, 2610, 255, 255, red, &darkBlue);
  Label16 = MakeLabel(Panel3D1, "Label16", 170, 2910, 255, 255, red, &darkBlue);
  Label17 = MakeLabel(Panel3D1, "Label17", 200, 3240, 765, 255, red, &darkBlue);
  for (QLabel* field : {Label15, Label16, Label17}) {
    field->setFrameStyle(QFrame::Box | QFrame::Plain);
    field->setLineWidth(1);
    field->setIndent(1);  // a framed label indents by half an "x" otherwise; two digits must fit
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The year field is centred, unlike the day and month fields set in the loop above.
  Label17->setAlignment(Qt::AlignCenter);
  Command7 = MakeButton(Panel3D1, "Command7", "d+", 440, 2610, 330, 255);
  Command13 = MakeButton(Panel3D1, "Command13", "d-", 770, 2610, 330, 260);
  Command8 = MakeButton(Panel3D1, "Command8", "m+", 440, 2910, 330, 255);
  Command14 = MakeButton(Panel3D1, "Command14", "m-", 770, 2910, 330, 255);
  for (QPushButton* step : {Command7, Command13, Command8, Command14})
    step->setFont(Fonts::Small());
  Command9 = MakeButton(Panel3D1, "Command9", "+", 210, 3540, 380, 225);
  Command10 = MakeButton(Panel3D1, "Command10", "-", 600, 3540, 380, 225);

  Panel3D5 = MakePanel(Panel3D1, "Panel3D5", 1090, 2610, 1260, 1185);
  Picture2 = MakeLabel(Panel3D5, "Picture2", 110, 90, 1035, 975, Qt::white, &black);

  Panel3D4 = MakePanel(Panel3D1, "Panel3D4", 240, 3870, 2120, 1185);
  Label11 =
      MakeLabel(Panel3D4, "Label11", 90, 120, 615, 225, QColor(255, 128, 0), &kPanelGrey, "Labels");
  Option3D1 = MakeOption(Panel3D4, "Option3D1", 840, 120, 195, 195);
  Label12 =
      MakeLabel(Panel3D4, "Label12", 90, 360, 645, 225, QColor(255, 0, 0), &kPanelGrey, "Images");
  Option3D2 = MakeOption(Panel3D4, "Option3D2", 840, 360, 195, 195);
  Label14 =
      MakeLabel(Panel3D4, "Label14", 90, 600, 495, 225, QColor(0, 128, 0), &kPanelGrey, "Chart");
  Option3D3 = MakeOption(Panel3D4, "Option3D3", 840, 600, 195, 195);
  Label18 = MakeLabel(Panel3D4, "Label18", 90, 840, 730, 225,
                      QApplication::palette().color(QPalette::WindowText), &kPanelGrey, "Map Off");
  Check3D1 = new QCheckBox(Panel3D4);
  Check3D1->setObjectName(QStringLiteral("Check3D1"));
  Place(Check3D1, 840, 840, 195, 225);

  Picture5 = MakeLabel(Panel3D4, "Picture5", 1130, 120, 900, 915, black, &kPanelGrey);
  Picture5->setAlignment(Qt::AlignCenter);
  Picture5->setPixmap(QPixmap::fromImage(MapPictures::SmallDisc()));

  // Each entry names the member to fill, so one table both places the buttons and sets the named
  // fields.
  struct RingOption {
    QRadioButton* Viewer::*member;
    const char* name;
    int left, top, width, height;
    int mapNumber;
  };
  // Ten around the limb clockwise from the south (top), two inside.
  static const RingOption kRing[] = {
      {&Viewer::Option3D5, "Option3D5", 360, 0, 195, 195, 1},
      {&Viewer::Option3D6, "Option3D6", 600, 80, 195, 195, 2},
      {&Viewer::Option3D7, "Option3D7", 720, 270, 195, 195, 3},
      {&Viewer::Option3D8, "Option3D8", 700, 500, 195, 195, 4},
      {&Viewer::Option3D9, "Option3D9", 580, 660, 195, 195, 5},
      {&Viewer::Option3D10, "Option3D10", 360, 720, 195, 195, 6},
      {&Viewer::Option3D11, "Option3D11", 120, 660, 195, 195, 7},
      {&Viewer::Option3D12, "Option3D12", 0, 500, 195, 195, 8},
      {&Viewer::Option3D13, "Option3D13", 0, 270, 195, 195, 9},
      {&Viewer::Option3D4, "Option3D4", 120, 80, 210, 195, 10},
      {&Viewer::Option3D14, "Option3D14", 360, 240, 210, 195, 11},
      {&Viewer::Option3D15, "Option3D15", 360, 480, 210, 195, 12},
  };
  for (const RingOption& ring : kRing) {
    QRadioButton* option =
        MakeOption(Picture5, ring.name, ring.left, ring.top, ring.width, ring.height);
    this->*ring.member = option;
    // Stored by map number, not by order in the table: Option3D4 has map number 10 and lands at
    // index 9.
    regionalOptions_[ring.mapNumber - 1] = option;
  }

  Panel3D3 = MakePanel(Panel3D1, "Panel3D3", 240, 5100, 2085, 1515);
  Command1 = MakeButton(Panel3D3, "Command1", "Clear", 150, 440, 855, 275);
  Command5 = MakeButton(Panel3D3, "Command5", "Current", 1080, 440, 855, 275);
  Command15 = MakeButton(Panel3D3, "Command15", "Options", 150, 760, 855, 275);
  Command2 = MakeButton(Panel3D3, "Command2", "About", 1080, 760, 855, 275);
  Command16 = MakeButton(Panel3D3, "Command16", "Sites", 150, 1080, 855, 275);
  Command3 = MakeButton(Panel3D3, "Command3", "Quit", 1080, 1080, 855, 275);
  FindFeature = new QLineEdit(Panel3D3);
  FindFeature->setObjectName(QStringLiteral("FindFeature"));
  FindFeature->setAccessibleName(QStringLiteral("FindFeature"));
  Place(FindFeature, kFindLeft, kFindTop, kFindWidth, kFindHeight);

  // The coordinates readout reaches under the panel's lower edge; keep it on top and let the
  // panel show through around its text.
  Label10->setAutoFillBackground(false);
  Label10->raise();

  connect(Command3, &QPushButton::clicked, this, &Viewer::Quit);
  // The filters are handled in eventFilter below.
  Command2->installEventFilter(this);
  Picture1->installEventFilter(this);
}

void Viewer::StartUp() {
  // NativePath turns the joined path into the platform's form before it becomes the working
  // folder.
  const std::string dataFolder = ProgramFolder::Join("\\data");
  const QString dataPath = QString::fromStdString(NativePath(dataFolder));
  if (!QDir::setCurrent(dataPath)) {
    // "missing" only when nothing is there; otherwise the system's reason.
    const int error = errno;
    const QFileInfo info(dataPath);
    const QString problem = !info.exists() ? QStringLiteral("is missing")
                            : !info.isDir()
                                ? QStringLiteral("is not a folder")
                                : QStringLiteral("cannot be opened (%1)")
                                      .arg(QString::fromLocal8Bit(std::strerror(error)));
    Messages::Problem(this, QStringLiteral("The data folder %1 %2; features that read it "
                                           "will report what they cannot find.")
                                .arg(dataPath, problem));
  }
  // The same disc is used for the hidden Picture3 and as the map's default picture.
  const QImage disc = MapPictures::WholeDisc();
  Picture3->setPixmap(QPixmap::fromImage(disc));
  Picture1->SetDefaultPicture(disc);
  // The globe's texture is read only when the map is first drawn larger than designed.
  Picture1->SetDefaultEnlarger([](const QImage& picture, double factor) {
    const GlobeSurface* surface = GlobePictures::Surface();
    return surface ? SharpDisc::Enlarged(picture, *surface, factor) : QImage();
  });
  Picture1->RestoreDefaultMap();
  Picture1->setCursor(Qt::ArrowCursor);
  Information->ShowMoonFacts();
  GLOBAL.PhaseFolder = ProgramFolder::Join("\\phase");

  // The displayed date and the global current-date fields all start from today.
  const QDate today = Clock::Today();
  date_->Show(TodayFields(today.day(), today.month(), today.year()));
  GLOBAL.CalcYear = today.year();
  GLOBAL.CurDay = today.day();
  GLOBAL.CurMonth = today.month();
  GLOBAL.CurYear = today.year();
}

QImage Viewer::DefaultPicture() const {
  return Picture1->DefaultPicture();
}

void Viewer::DeselectOverlayOptions() {
  mapSelection_->Overlays().DeselectOverlays();
}

QRadioButton* Viewer::RegionalOption(int mapNumber) const {
  return mapSelection_->Overlays().RegionalOption(mapNumber);
}

int Viewer::RegionalMapNumber(const QRadioButton* option) const {
  return mapSelection_->Overlays().RegionalMapNumber(option);
}

bool Viewer::AnyRegionalOptionSelected() const {
  return mapSelection_->Overlays().AnyRegionalSelected();
}

QSize Viewer::OuterSizeTwips() const {
  // The frame geometry includes the window's decorations.
  const QRect frame = frameGeometry();
  return QSize(static_cast<int>(Twips::FromPixels(frame.width())),
               static_cast<int>(Twips::FromPixels(frame.height())));
}

void Viewer::ApplySizeRule() {
  // The guard stops the resizes made here from running the rule again; minimised, maximised and
  // full-screen windows keep the size the system gave them.
  if (applyingSizeRule_ || isMinimized() || isMaximized() || isFullScreen()) return;
  applyingSizeRule_ = true;
  // The window frame is the difference between outer and client sizes.
  const QSize frameExtra = frameGeometry().size() - geometry().size();
  QSize outer = frameGeometry().size();
  const double s = formScale_;
  // In remote mode the size is fixed: minimum and maximum are the same scaled 2600 × 7200 twips.
  if (GLOBAL.RemoteOnly == 1) {
    outer = Twips::Size(ScaledTwips(kRemoteOuterWidth, s), ScaledTwips(kRemoteOuterHeight, s));
    setMinimumSize(outer - frameExtra);
    setMaximumSize(outer - frameExtra);
  } else {
    // When the scale follows the window, the minimum stays at scale 1, so the window can be made
    // small and the controls shrink with it.
    const QSize minimum = MinimumOuterSize(scaleFollowsWindow_ ? 1.0 : s);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(minimum - frameExtra);
    outer = outer.expandedTo(minimum);
  }
  if (outer != frameGeometry().size()) resize(outer - frameExtra);
  // The strip under the map belongs to the map: the control panel alone has no room for it.
  if (tonight_) {
    tonight_->SunlightCheck()->setVisible(GLOBAL.RemoteOnly != 1);
    tonight_->TonightButton()->setVisible(GLOBAL.RemoteOnly != 1);
  }
  // At scale 1.25 the panel sits 3313 twips in from the window's outer right edge.
  Panel3D1->move(frameGeometry().width() - Twips::ToPixels(ScaledTwips(kPanelFromRightEdge, s)),
                 Panel3D1->y());
  applyingSizeRule_ = false;
}

QSize Viewer::MinimumOuterSize(double scale) {
  return Twips::Size(ScaledTwips(kMinimumOuterWidth, scale),
                     ScaledTwips(kMinimumOuterHeight, scale));
}

void Viewer::SetScaleFollowsWindow(bool on) {
  scaleFollowsWindow_ = on;
  ApplySizeRule();
}

void Viewer::SetFormScale(double scale, bool designedSize) {
  // A scale that is not finite or not above zero is ignored.
  if (!std::isfinite(scale) || scale <= 0) return;
  // Fonts, controls, map and phase picture are rescaled only when the scale really changes; the
  // size rule below runs in either case.
  if (scale != formScale_) {
    // The design is read when first needed, with every control made (the strip under the
    // map is added after the layout). The phase box's picture belongs to its owner.
    if (!scaler_)
      scaler_ = std::make_unique<FormScaler>(this, QList<const QWidget*>{Picture2, Picture3});
    formScale_ = scale;
    QFont font = Fonts::Window();
    // The window font grows with the scale: a 1.5 scale turns 8 pt into 12 pt.
    font.setPointSizeF(font.pointSizeF() * scale);
    setFont(font);
    scaler_->Apply(scale);
    Picture1->SetViewScale(scale);
    dateControls_->SetPictureScale(scale);
  }
  if (designedSize && !isMaximized() && !isFullScreen()) {
    ApplySizeRule();  // the smallest size of this scale first: a smaller one may be asked for
    // The designed client size at this scale: 9480 × 1.5 gives 14220 twips across.
    resize(Twips::Size(ScaledTwips(kClientWidth, scale), ScaledTwips(kClientHeight, scale)));
  }
  ApplySizeRule();
}

void Viewer::Quit() {
  // Closing every window first lets each window's close handling run before the event loop ends.
  QApplication::closeAllWindows();
  QApplication::quit();
}

void Viewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ApplySizeRule();
}

void Viewer::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing the main window ends the whole program.
  Quit();
}

void Viewer::focusInEvent(QFocusEvent* event) {
  unsetCursor();
  QWidget::focusInEvent(event);
}

bool Viewer::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the About button clears the Label4 readout.
  if (watched == Command2 && event->type() == QEvent::FocusOut) Label4->clear();
  if (watched == Picture1 && event->type() == QEvent::MouseButtonRelease) unsetCursor();
  return QWidget::eventFilter(watched, event);
}
