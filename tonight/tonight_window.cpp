/*
 * Shows the Moon for the instant and place held by a shared TonightInstant in a Qt window with a
 * time row, a place row, a picture column and three tabs. Each Changed signal from the instant
 * while the window is visible, and each show, leads to Refresh. Refresh reads the instant and
 * place once, computes `day_`, and the Show methods then draw from `day_`. The date box holds the
 * place's wall clock; edits go back to the instant through DateTimeEdited, and SetBox writes the
 * instant back without echoing a signal. Clicks on the picture or in the lists reach context_.show
 * through FeatureChosen.
 */
#include "tonight/tonight_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "time/qt_time.h"
#include "tonight/altitude_plot.h"
#include "tonight/light_and_libration.h"
#include "tonight/moon_picture.h"
#include "tonight/night_lines.h"
#include "tonight/terminator_lists.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_moon_view.h"
#include "tonight/tonight_planning.h"
#include "widgets/control_descriptions.h"
#include "widgets/messages.h"
#include "widgets/typed_date_time.h"
#include "widgets/user_file_save.h"

namespace {
// Names listed after the limb that libration favours.
constexpr std::size_t kLimbNamesShown = 6;
// The size the window opens at where the screen has room, logical pixels.
constexpr int kPreferredWidth = 940;
constexpr int kPreferredHeight = 660;

// QString::number always uses a dot as the decimal mark, whatever the system locale.
QString Fixed(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

// Zero and positive values get a plus sign. For example, 0 with two decimals gives "+0.00" and
// −1.234 gives "-1.23".
QString Signed(double value, int decimals) {
  return (value >= 0 ? QStringLiteral("+") : QString()) + Fixed(value, decimals);
}

// Adds the degree sign, U+00B0, after the number.
QString Degrees(double value, int decimals) {
  return Fixed(value, decimals) + QChar(0x00B0);
}

// Rounds to the nearest of eight 45° sectors. For example, 350° gives 7.78, which rounds to 8,
// wraps to 0 and prints "N". For −30°, lround gives −1, and adding 8 before the second modulo
// turns it into 7, "NW".
QString Compass(double azimuthDeg) {
  static const char* kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const int index = static_cast<int>(std::lround(azimuthDeg / 45.0)) % 8;
  return QString::fromLatin1(kPoints[(index + 8) % 8]);
}

// Thresholds on the lit fraction, tested in order: below 0.03 is new, above 0.97 is full, between
// 0.47 and 0.53 is a quarter, and anything else is a crescent or gibbous Moon. For example, a
// fraction of 0.3 at an age of 20 days gives "waning crescent".
QString PhaseName(const MoonFigures& m) {
  const bool waxing = m.ageDays < 14.765;  // half a mean synodic month
  const double k = m.illuminatedFraction;
  if (k < 0.03) return QStringLiteral("new");
  if (k > 0.97) return QStringLiteral("full");
  if (k > 0.47 && k < 0.53)
    return waxing ? QStringLiteral("first quarter") : QStringLiteral("last quarter");
  return QStringLiteral("%1 %2").arg(waxing ? "waxing" : "waning",
                                     k < 0.5 ? "crescent" : "gibbous");
}

// The C locale gives the same English day and month names on every system.
QString DateAndClock(Instant instant, const QTimeZone& zone) {
  return QLocale::c().toString(ToQDateTime(instant, zone), QStringLiteral("ddd d MMM HH:mm"));
}

// The sign and the absolute value are handled apart, so that a negative offset does not print a
// minus on the minutes. For example, −12600 s gives 210 minutes, printed as "UTC-03:30".
QString ZoneText(const QDateTime& local) {
  const int seconds = local.offsetFromUtc();
  const int minutes = std::abs(seconds) / 60;
  return QStringLiteral("UTC%1%2:%3")
      .arg(seconds < 0 ? '-' : '+')
      .arg(minutes / 60, 2, 10, QLatin1Char('0'))
      .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// With auto-default turned off, pressing Enter in the date box does not click the step button.
QPushButton* StepButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setFixedWidth(52);
  return button;
}

// A part of the window that scrolls when the window is smaller than it. Kept whole across, it
// is as wide as its content and scrolls only up and down.
QScrollArea* Scrolling(QWidget* parent, QWidget* content, const QString& name, bool wholeWidth) {
  auto* area = new QScrollArea(parent);
  area->setObjectName(name);
  area->setWidget(content);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  if (wholeWidth) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The minimum width leaves room for the content plus a vertical scroll bar, so the content
    // never needs to scroll sideways.
    area->setMinimumWidth(content->minimumSizeHint().width() +
                          area->verticalScrollBar()->sizeHint().width());
  }
  return area;
}

QLabel* Heading(QWidget* parent, const QString& text) {
  auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(text), parent);
  return label;
}
}  // namespace

// While the window is hidden, instant changes are ignored, and showEvent's Refresh catches up when
// it appears.
TonightWindow::TonightWindow(TonightInstant& instant, TonightContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), instant_(instant), context_(std::move(context)) {
  setObjectName(QStringLiteral("Tonight"));
  setWindowTitle(QStringLiteral("Tonight"));
  BuildLayout();
  connect(&instant_, &TonightInstant::Changed, this, [this] {
    if (isVisible()) Refresh();
  });
}

// Laid out to fit a 960 x 540 screen: the time and place across the top; the picture on the
// left; the figures with the night, and the terminator lists, on two tabs at the right. Each
// part scrolls where the screen is shorter than it.
void TonightWindow::BuildLayout() {
  auto* outer = new QVBoxLayout(this);

  auto* timeRow = new QHBoxLayout;
  when_ = new QLabel(this);
  when_->setObjectName(QStringLiteral("TonightWhen"));
  QFont bigger = when_->font();
  bigger.setPointSizeF(bigger.pointSizeF() + 2);
  bigger.setBold(true);
  when_->setFont(bigger);
  timeRow->addWidget(when_, 1);
  dateTime_ = new QDateTimeEdit(this);
  dateTime_->setObjectName(QStringLiteral("TonightDateTime"));
  // The editor holds the place's wall clock; the zone is applied when it is read.
  dateTime_->setTimeSpec(Qt::UTC);
  dateTime_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  dateTime_->setCalendarPopup(true);
  // Centuries either side of today, as far as the lunar series holds.
  dateTime_->setDateTimeRange(TonightInstant::FirstWallClock(), TonightInstant::LastWallClock());
  dateTime_->setLocale(QLocale::c());
  TakeTypedDateTimes(dateTime_);
  dateTime_->setToolTip(QStringLiteral("Show the Moon for this date and time at the place"));
  timeRow->addWidget(dateTime_);
  now_ = StepButton(this, "TonightNow", "Now");
  // These four buttons are created here but are added to the place row below, under the date box
  // they change.
  QPushButton* hourBack = StepButton(this, "TonightHourBack", "\u22121 h");
  QPushButton* minuteBack = StepButton(this, "TonightMinuteBack", "\u22121 m");
  QPushButton* minuteOn = StepButton(this, "TonightMinuteOn", "+1 m");
  QPushButton* hourOn = StepButton(this, "TonightHourOn", "+1 h");
  timeRow->addWidget(now_);
  outer->addLayout(timeRow);
  // The place, and the steps under the box they move.
  auto* placeRow = new QHBoxLayout;
  place_ = new QLabel(this);
  place_->setObjectName(QStringLiteral("TonightPlace"));
  place_->setWordWrap(true);
  placeRow->addWidget(place_, 1);
  // The buttons follow the place label, which takes the rest of the row's width.
  for (QPushButton* button : {hourBack, minuteBack, minuteOn, hourOn}) placeRow->addWidget(button);
  outer->addLayout(placeRow);

  auto* columns = new QHBoxLayout;
  outer->addLayout(columns, 1);

  // Left: the picture, its orientation, the hover line and the libration.
  auto* pictureColumn = new QWidget;
  auto* left = new QVBoxLayout(pictureColumn);
  left->setContentsMargins(0, 0, 0, 0);
  moon_ = new TonightMoonView(pictureColumn);
  left->addWidget(moon_);
  auto* orientationRow = new QHBoxLayout;
  orientation_ = new QComboBox(pictureColumn);
  orientation_->setObjectName(QStringLiteral("TonightOrientation"));
  orientation_->addItem(QStringLiteral("North up (naked eye)"), int(DiscOrientation::NorthUp));
  orientation_->addItem(QStringLiteral("South up (telescope)"), int(DiscOrientation::SouthUp));
  orientation_->addItem(QStringLiteral("Mirrored (star diagonal)"), int(DiscOrientation::Mirrored));
  skyTurn_ = new QCheckBox(QStringLiteral("As in the sky"), pictureColumn);
  skyTurn_->setObjectName(QStringLiteral("TonightSkyTurn"));
  skyTurn_->setToolTip(
      QStringLiteral("Turn the picture as the Moon stands in the sky from the Rise/Set place"));
  orientationRow->addWidget(orientation_);
  orientationRow->addWidget(skyTurn_);
  left->addLayout(orientationRow);
  // PictureRow reads from moon_ and connects to it, so it must be called after moon_ exists.
  left->addLayout(PictureRow());
  hover_ = new QLabel(pictureColumn);
  hover_->setObjectName(QStringLiteral("TonightHover"));
  hover_->setMinimumHeight(hover_->fontMetrics().height() + 4);
  left->addWidget(hover_);
  left->addWidget(Heading(pictureColumn, QStringLiteral("Libration")));
  libration_ = new QLabel(pictureColumn);
  libration_->setObjectName(QStringLiteral("TonightLibration"));
  libration_->setWordWrap(true);
  // Keeps the libration text from widening the column beyond the picture.
  libration_->setMaximumWidth(TonightMoonView::kSizePixels);
  left->addWidget(libration_);
  left->addStretch(1);
  columns->addWidget(Scrolling(this, pictureColumn, QStringLiteral("TonightPictureScroll"), true));

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("TonightTabs"));
  columns->addWidget(tabs_, 1);

  // First tab: the figures, tonight's events and the plot of the night, the next phases.
  auto* moonPage = new QWidget;
  auto* right = new QVBoxLayout(moonPage);
  figures_ = new QLabel(moonPage);
  figures_->setObjectName(QStringLiteral("TonightFigures"));
  figures_->setTextFormat(Qt::RichText);
  right->addWidget(figures_);
  right->addWidget(Heading(moonPage, QStringLiteral("Tonight")));
  events_ = new QLabel(moonPage);
  events_->setObjectName(QStringLiteral("TonightEvents"));
  events_->setWordWrap(true);
  right->addWidget(events_);
  night_ = new QLabel(moonPage);
  night_->setObjectName(QStringLiteral("TonightNight"));
  night_->setWordWrap(true);
  right->addWidget(night_);
  plot_ = new AltitudePlot(moonPage);
  right->addWidget(plot_);
  phases_ = new QLabel(moonPage);
  phases_->setObjectName(QStringLiteral("TonightPhases"));
  phases_->setWordWrap(true);
  right->addWidget(phases_);
  right->addStretch(1);
  tabs_->addTab(Scrolling(this, moonPage, QStringLiteral("TonightMoonScroll"), false),
                QStringLiteral("The Moon tonight"));

  // Second tab: the features on the terminator, and planning from them.
  auto* terminatorPage = new QWidget;
  auto* lists = new QVBoxLayout(terminatorPage);
  terminator_ = new TerminatorLists(terminatorPage);
  connect(terminator_, &TerminatorLists::FeatureChosen, this, &TonightWindow::FeatureChosen);
  lists->addWidget(terminator_, 1);
  // Planning works on this window and on the same TonightInstant, and both lists are attached to
  // it below.
  planning_ = new TonightPlanning(*this, instant_, context_.features);
  planning_->SetMapFeature(context_.mapFeature);
  planning_->SetLog(context_.log.openLog, context_.log.logFeature);
  for (QListWidget* list : {terminator_->SunriseList(), terminator_->SunsetList()})
    planning_->AttachList(list);
  lists->addLayout(planning_->MakeButtons());
  tabs_->addTab(terminatorPage, QStringLiteral("On the terminator"));

  // Third tab: tonight's light effects and the limb libration favours this month.
  light_ = new LightAndLibration;
  connect(light_, &LightAndLibration::PlanRequested, this,
          [this](std::size_t site) { planning_->OpenPlan(site); });
  tabs_->addTab(Scrolling(this, light_, QStringLiteral("TonightLightScroll"), false),
                QStringLiteral("Light and libration"));
  // On a narrow screen the tab bar scrolls: its arrows are controls a screen reader names too.
  for (QToolButton* arrow : tabs_->tabBar()->findChildren<QToolButton*>()) {
    const bool left = arrow->arrowType() == Qt::LeftArrow;
    arrow->setAccessibleDescription(left ? QStringLiteral("Show the tabs to the left")
                                         : QStringLiteral("Show the tabs to the right"));
  }

  // The step buttons change only the shared instant. The window redraws when the instant's Changed
  // signal arrives.
  connect(now_, &QPushButton::clicked, &instant_, &TonightInstant::FollowNow);
  connect(hourBack, &QPushButton::clicked, this, [this] { instant_.StepMinutes(-60); });
  connect(minuteBack, &QPushButton::clicked, this, [this] { instant_.StepMinutes(-1); });
  connect(minuteOn, &QPushButton::clicked, this, [this] { instant_.StepMinutes(1); });
  connect(hourOn, &QPushButton::clicked, this, [this] { instant_.StepMinutes(60); });
  connect(dateTime_, &QDateTimeEdit::dateTimeChanged, this, &TonightWindow::DateTimeEdited);
  // Brings the box back to the shown time once typing ends, which catches up with any update
  // ShowInBox skipped while the box had focus.
  connect(dateTime_, &QDateTimeEdit::editingFinished, this, [this] { SetBox(instant_.Local()); });
  // Changing the orientation or the sky turn only redraws the picture; nothing is recomputed.
  connect(orientation_, &QComboBox::currentIndexChanged, this, [this] { ShowPicture(); });
  connect(skyTurn_, &QCheckBox::toggled, this, [this] { ShowPicture(); });
  connect(moon_, &TonightMoonView::Hovered, hover_, &QLabel::setText);
  connect(moon_, &TonightMoonView::SiteClicked, this, &TonightWindow::SiteChosen);
  // Each entry is found by the object name set above, so renaming a control also means changing
  // its entry here.
  DescribeControls(
      this,
      {
          {"TonightDateTime", "Date and time", "Show the Moon for this date and time at the place"},
          {"TonightNow", "Now", "Follow the clock again"},
          {"TonightHourBack", "One hour back", "One hour earlier"},
          {"TonightMinuteBack", "One minute back", "One minute earlier"},
          {"TonightMinuteOn", "One minute on", "One minute later"},
          {"TonightHourOn", "One hour on", "One hour later"},
          {"TonightOrientation", "Orientation",
           "North up as the naked eye sees it, south up as a telescope shows it, or "
           "mirrored as with a star diagonal"},
          {"TonightMoon", "Tonight's Moon",
           "The Moon lit for the instant: wheel or +/- to zoom, drag to pan, click a "
           "feature to show it on the map"},
          {"TonightTelescope", "Telescope view",
           "The Moon large, with your eyepiece's field drawn to scale (Ctrl+E)"},
          {"TonightTabs", "Tonight's figures, the terminator, light and libration",
           "The Moon's figures and the night, the features on the terminator, or tonight's "
           "light effects and the limb libration favours"},
      });
  // A starting size only. FitOnScreen limits it to the screen on the first show.
  resize(kPreferredWidth, kPreferredHeight);
}

TonightWindow::~TonightWindow() {
  // Closing takes the focus from the box; its end of editing must not reach a window half gone.
  dateTime_->disconnect(this);
}

QListWidget* TonightWindow::SunriseList() const {
  return terminator_->SunriseList();
}

QListWidget* TonightWindow::SunsetList() const {
  return terminator_->SunsetList();
}

// The telescope button is added only when the context supplies openTelescope. The Shadows box
// starts with the view's current setting.
QHBoxLayout* TonightWindow::PictureRow() {
  auto* row = new QHBoxLayout;
  shadows_ = new QCheckBox(QStringLiteral("Shadows"), this);
  shadows_->setObjectName(QStringLiteral("TonightShadows"));
  shadows_->setToolTip(QStringLiteral("Shadows cast by crater walls, mountains and peaks"));
  shadows_->setChecked(moon_->Shadows());
  savePicture_ = new QPushButton(QStringLiteral("Save picture..."), this);
  savePicture_->setObjectName(QStringLiteral("TonightSavePicture"));
  savePicture_->setToolTip(QStringLiteral("Save the Moon as shown, at 1024 pixels, as a PNG"));
  row->addWidget(shadows_);
  row->addStretch(1);
  if (context_.openTelescope) {
    telescope_ = new QPushButton(QStringLiteral("Telescope..."), this);
    telescope_->setObjectName(QStringLiteral("TonightTelescope"));
    telescope_->setToolTip(
        QStringLiteral("The Moon large, with your eyepiece's field drawn to scale (Ctrl+E)"));
    row->addWidget(telescope_);
    connect(telescope_, &QPushButton::clicked, this, [this] { context_.openTelescope(); });
  }
  row->addWidget(savePicture_);
  connect(shadows_, &QCheckBox::toggled, moon_, &TonightMoonView::SetShadows);
  connect(savePicture_, &QPushButton::clicked, this, &TonightWindow::SavePicture);
  return row;
}

void TonightWindow::SavePicture() {
  const QString path =
      AskSavePath(this, QStringLiteral("Save picture"), QStringLiteral("moon.png"),
                  QStringLiteral("PNG pictures (*.png)"), QStandardPaths::PicturesLocation);
  // An empty path means the dialog was cancelled, and no message is shown.
  if (path.isEmpty()) return;
  QString problem;
  if (!SaveMoonPicture(path, &problem)) Messages::Problem(this, problem);
}

bool TonightWindow::SaveMoonPicture(const QString& path, QString* problem) {
  // Works out the figures afresh for the shown instant and place. The orientation, the sky turn
  // and the shadows follow what the view shows.
  const MoonFigures figures = instant_.FiguresAt(instant_.Shown(), instant_.Place().site);
  MoonPictureOptions options;
  options.sizePixels = kSavedPicturePixels;
  options.orientation = moon_->View().orientation;
  options.skyTurnDeg = moon_->View().skyTurnDeg;
  options.shadows = shadows_->isChecked();
  const QImage picture = RenderMoonPicture(figures, options, Sites(), problem);
  // A null image means rendering failed, and RenderMoonPicture has been passed `problem` to
  // explain why.
  if (picture.isNull()) return false;
  UserFileSave file(path);
  // Stops at the first failing step. Any failure cancels the file and replaces `problem` with a
  // message built from the path and the reason.
  if (!file.Begin() || !picture.save(&file, "PNG") || !file.Commit()) {
    file.Cancel();
    *problem = QStringLiteral("The picture %1 could not be written: %2.")
                   .arg(file.ShownPath(), file.Reason());
    return false;
  }
  return true;
}

// The window is fitted to the screen only on its first show, so later shows keep whatever size the
// user chose. Every show refreshes it.
void TonightWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!fitted_) {
    fitted_ = true;
    FitOnScreen();
  }
  Refresh();
}

void TonightWindow::closeEvent(QCloseEvent* event) {
  // Windows opened for planning are closed with this window.
  planning_->CloseWindows();
  QWidget::closeEvent(event);
}

// Places the window on the screen of the parent's window when there is one, centred on it, and
// otherwise centred on its own screen.
void TonightWindow::FitOnScreen() {
  const QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
  QScreen* shown = anchor ? anchor->screen() : screen();
  if (!shown) return;
  const QRect free = shown->availableGeometry();
  // The window manager's frame, where one has been seen; otherwise none.
  const QSize frame = frameGeometry().size() - geometry().size();
  // First limited to the free area minus the frame, then raised to the layout's minimum hint, so
  // the minimum wins on a screen too small for it.
  const QSize size = QSize(kPreferredWidth, kPreferredHeight)
                         .boundedTo(free.size() - frame)
                         .expandedTo(minimumSizeHint());
  resize(size);
  QRect placed(QPoint(0, 0), size + frame);
  placed.moveCenter(anchor ? anchor->frameGeometry().center() : free.center());
  // The max keeps the lower bound no greater than the upper one, as std::clamp requires. For
  // example, with free x from 0 to 959 and a placed width of 1000, the upper bound is max(0, −40)
  // = 0, so the window sits at the left edge.
  placed.moveLeft(std::clamp(placed.left(), free.left(),
                             std::max(free.left(), free.right() + 1 - placed.width())));
  placed.moveTop(std::clamp(placed.top(), free.top(),
                            std::max(free.top(), free.bottom() + 1 - placed.height())));
  move(placed.topLeft());
}

void TonightWindow::DateTimeEdited() {
  const QDateTime wall = dateTime_->dateTime();
  // Converts the box's wall clock in the place's zone and compares it with the shown instant, to
  // tell a real change from a time that lands on the instant already shown.
  const Instant edited = InstantOfWallClock(wall.date(), wall.time(), instant_.Place().zone);
  if (edited != instant_.Shown()) {
    instant_.ShowWallClock(wall.date(), wall.time());
  } else {
    // A time the clock skips, moved on to the one shown: the box says where it went.
    ShowInBox(instant_.Local());
  }
}

void TonightWindow::ShowInBox(const QDateTime& local) {
  // Not under the user's typing: an hour typed into a skipped time, moved on at once, would
  // move the section the next digits go to. The box catches up when the editing ends.
  if (dateTime_->hasFocus()) return;
  SetBox(local);
}

// Seconds are dropped and the wall clock is stored with a UTC spec to match the box. The signal
// blocker stops setDateTime from calling DateTimeEdited again.
void TonightWindow::SetBox(const QDateTime& local) {
  const QSignalBlocker quiet(dateTime_);
  const QDateTime wall(local.date(), QTime(local.time().hour(), local.time().minute()),
                       QTimeZone::utc());
  if (dateTime_->dateTime() != wall) dateTime_->setDateTime(wall);
}

// Before the sites are loaded, or when there is no features source, this returns an empty list
// that is never freed.
const std::vector<NamedFeature>& TonightWindow::Sites() const {
  static const std::vector<NamedFeature> kNone;
  return sites_ ? *sites_ : kNone;
}

// Loads the sites once. Only a pointer to what features() returns is kept, so that list must
// outlive the window.
void TonightWindow::LoadSites() {
  if (sites_ || !context_.features) return;
  sites_ = &context_.features();
  moon_->SetSites(sites_);
}

void TonightWindow::Refresh() {
  // Sites are loaded first because Sites() must be filled before `day_` is computed and the Show
  // methods run.
  LoadSites();
  const Session::Place place = instant_.Place();
  // One reading of the clock and the place for everything shown, so all agree on the minute.
  const Instant t = instant_.Shown();
  const QDateTime local = ToQDateTime(t, place.zone);
  const QTimeZone zone = place.zone;
  // Unlike the command-line report, this uses the zone's own offset at each instant, so a
  // daylight-saving change during the night is followed.
  const NightWindow night = TonightNightWindow(t, place.site, [&zone](Instant instant) {
    return static_cast<double>(ToQDateTime(instant, zone).offsetFromUtc());
  });
  day_ = ComputeTonightDay(instant_.FiguresAt(t, place.site), place.site, Sites(), night);

  when_->setText(QLocale::c().toString(local, QStringLiteral("ddd d MMM yyyy  HH:mm  ")) +
                 ZoneText(local) + (instant_.FollowsNow() ? QStringLiteral("  (now)") : QString()));
  now_->setEnabled(!instant_.FollowsNow());
  ShowInBox(local);
  // Shows the latitude and longitude as absolute values with a letter. For example, a latitude of
  // −33.87 shows as "33.87°S".
  const QString where = QStringLiteral("%1\u00B0%2  %3\u00B0%4")
                            .arg(Fixed(std::fabs(place.site.latitudeDeg), 2))
                            .arg(place.site.latitudeDeg >= 0 ? 'N' : 'S')
                            .arg(Fixed(std::fabs(place.site.longitudeDeg), 2))
                            .arg(place.site.longitudeDeg >= 0 ? 'E' : 'W');
  // Without a stored place the label says which coordinates are used and how to set the place.
  place_->setText(place.stored
                      ? QStringLiteral("From %1 %2").arg(QString::fromStdString(place.name), where)
                      : QStringLiteral("No Rise/Set location stored: from %1, system "
                                       "clock. Rise/Set sets the place.")
                            .arg(where));
  ShowFigures();
  ShowEvents(t, place.zone);
  ShowTerminator();
  light_->Show(day_.summary.night.window, place.site, place.zone, Sites());
  ShowPicture();
}

// Reads only `day_`, so Refresh must have computed it first.
void TonightWindow::ShowFigures() {
  const MoonFigures& m = day_.summary.figures;
  const auto row = [](const QString& name, const QString& value) {
    return QStringLiteral("<tr><td>%1&nbsp;&nbsp;</td><td>%2</td></tr>").arg(name, value);
  };
  QString html = QStringLiteral("<table cellspacing='1'>");
  html += row(
      QStringLiteral("Illuminated"),
      QStringLiteral("<b>%1 %</b> (%2)").arg(Fixed(100 * m.illuminatedFraction, 1), PhaseName(m)));
  html += row(QStringLiteral("Age"), QStringLiteral("%1 days").arg(Fixed(m.ageDays, 2)));
  html += row(QStringLiteral("Phase angle, elongation"),
              Degrees(m.phaseAngleDeg, 1) + QStringLiteral(", ") + Degrees(m.elongationDeg, 1));
  html += row(QStringLiteral("Distance"),
              QStringLiteral("%1 km, diameter %2\u2032")
                  .arg(QLocale::c().toString(std::lround(m.distanceKm)).replace(',', ' '),
                       Fixed(m.diameterArcmin, 2)));
  html += row(QStringLiteral("Libration"),
              QStringLiteral("latitude %1\u00B0, longitude %2\u00B0")
                  .arg(Signed(m.librationLatDeg, 2), Signed(m.librationLonDeg, 2)));
  html +=
      row(QStringLiteral("Position angles"),
          QStringLiteral("axis %1, bright limb %2")
              .arg(Degrees(m.axisPositionAngleDeg, 1), Degrees(m.brightLimbPositionAngleDeg, 1)));
  html += row(QStringLiteral("Sub-solar point"),
              QStringLiteral("%1\u00B0, %2\u00B0; colongitude %3")
                  .arg(Signed(m.subsolarLatDeg, 2), Signed(m.subsolarLonDeg, 2),
                       Degrees(m.colongitudeDeg, 2)));
  html += row(QStringLiteral("In the sky"),
              QStringLiteral("<b>altitude %1</b>, azimuth %2 %3")
                  .arg(Degrees(m.altitudeDeg, 1), Degrees(m.azimuthDeg, 1), Compass(m.azimuthDeg)));
  html += QStringLiteral("</table>");
  figures_->setText(html);
}

void TonightWindow::ShowEvents(Instant shown, const QTimeZone& zone) {
  const NightEvents& night = day_.summary.night;
  // The night is named by the evening it begins on.
  events_->setText(
      QLocale::c().toString(ToQDateTime(night.window.start, zone), QStringLiteral("ddd d MMM: ")) +
      MoonTonightLine(night, zone));
  night_->setText(SunNightLine(night, zone));
  plot_->Show(day_, shown, zone);

  struct Next {
    const char* name;
    Instant when;
  };
  const auto& p = day_.summary.nextPhases;
  std::vector<Next> next = {{"New", p[int(LunarPhase::New)]},
                            {"First quarter", p[int(LunarPhase::FirstQuarter)]},
                            {"Full", p[int(LunarPhase::Full)]},
                            {"Last quarter", p[int(LunarPhase::LastQuarter)]}};
  // The phases are sorted by time, so the soonest comes first whichever phase that is.
  std::sort(next.begin(), next.end(), [](const Next& a, const Next& b) { return a.when < b.when; });
  QStringList phases;
  for (const Next& phase : next)
    phases << QStringLiteral("%1 %2").arg(QString::fromLatin1(phase.name),
                                          DateAndClock(phase.when, zone));
  phases_->setText(QStringLiteral("Next: ") + phases.join(QStringLiteral(" \u00B7 ")));
}

void TonightWindow::ShowTerminator() {
  // Programme marks are passed on only when the context supplies them, and before the lists are
  // filled.
  if (context_.log.programmeMarks) {
    auto [programme, unseen] = context_.log.programmeMarks();
    terminator_->SetMarks(programme, std::move(unseen));
  }
  terminator_->Show(day_.summary, Sites());
  const LimbFavour& limb = day_.summary.limb;
  if (limb.limb.empty()) {
    libration_->setText(QStringLiteral("Hardly any libration today."));
    return;
  }
  QStringList names;
  // Shows at most kLimbNamesShown names, which is six, in the order the limb result gives them.
  for (std::size_t i = 0; i < limb.sitesBroughtIntoView.size() && i < kLimbNamesShown; ++i)
    names << QString::fromStdString(Sites()[limb.sitesBroughtIntoView[i]].name);
  libration_->setText(QStringLiteral("Favours the %1 limb by %2 (position angle %3).%4")
                          .arg(QString::fromStdString(limb.limb), Degrees(limb.amountDeg, 1),
                               Degrees(limb.positionAngleDeg, 0),
                               names.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" Brought into view: ") +
                                         names.join(QStringLiteral(", ")) + QStringLiteral(".")));
}

void TonightWindow::ShowPicture() {
  const MoonFigures& m = day_.summary.figures;
  // With the sky turn enabled, the picture is turned by the parallactic angle worked out from the
  // Moon's altitude and azimuth and the place's latitude; otherwise it is not turned.
  const double turn = skyTurn_->isChecked() ? ParallacticAngleDeg(m.altitudeDeg, m.azimuthDeg,
                                                                  instant_.Place().site.latitudeDeg)
                                            : 0.0;
  moon_->Show(m, static_cast<DiscOrientation>(orientation_->currentData().toInt()), turn);
  // A problem drawing the picture is shown in the hover line.
  if (!moon_->Problem().isEmpty()) hover_->setText(moon_->Problem());
}

void TonightWindow::SiteChosen(int siteIndex) {
  // Negative indices are dropped.
  if (siteIndex >= 0) FeatureChosen(static_cast<std::size_t>(siteIndex));
}

void TonightWindow::FeatureChosen(std::size_t index) {
  // Indices past the loaded sites are ignored, and so is any choice when the context has no show
  // handler.
  if (index >= Sites().size()) return;
  if (context_.show) context_.show(Sites()[index]);
}
