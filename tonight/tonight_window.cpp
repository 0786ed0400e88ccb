#include "tonight/tonight_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "tonight/altitude_plot.h"
#include "tonight/moon_picture.h"
#include "tonight/terminator_lists.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_moon_view.h"
#include "tonight/tonight_planning.h"
#include "widgets/messages.h"

namespace {
// Names listed after the limb that libration favours.
constexpr std::size_t kLimbNamesShown = 6;

QString Fixed(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

QString Signed(double value, int decimals) {
  return (value >= 0 ? QStringLiteral("+") : QString()) + Fixed(value, decimals);
}

QString Degrees(double value, int decimals) {
  return Fixed(value, decimals) + QChar(0x00B0);
}

QString Compass(double azimuthDeg) {
  static const char* kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const int index = static_cast<int>(std::lround(azimuthDeg / 45.0)) % 8;
  return QString::fromLatin1(kPoints[(index + 8) % 8]);
}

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

QDateTime LocalAt(double unixSeconds, const QTimeZone& zone) {
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(unixSeconds * 1000.0)),
                                        zone);
}

QString Clock(double unixSeconds, const QTimeZone& zone) {
  return QLocale::c().toString(LocalAt(unixSeconds, zone), QStringLiteral("HH:mm"));
}

QString DateAndClock(double unixSeconds, const QTimeZone& zone) {
  return QLocale::c().toString(LocalAt(unixSeconds, zone), QStringLiteral("ddd d MMM HH:mm"));
}

QString ZoneText(const QDateTime& local) {
  const int seconds = local.offsetFromUtc();
  const int minutes = std::abs(seconds) / 60;
  return QStringLiteral("UTC%1%2:%3")
      .arg(seconds < 0 ? '-' : '+')
      .arg(minutes / 60, 2, 10, QLatin1Char('0'))
      .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

double Seconds(const QDateTime& time) {
  return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

QPushButton* StepButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  button->setFixedWidth(52);
  return button;
}

QLabel* Heading(QWidget* parent, const QString& text) {
  auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(text), parent);
  return label;
}
}  // namespace

TonightWindow::TonightWindow(TonightInstant& instant, TonightContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), instant_(instant), context_(std::move(context)) {
  setObjectName(QStringLiteral("Tonight"));
  setWindowTitle(QStringLiteral("Tonight"));
  BuildLayout();
  connect(&instant_, &TonightInstant::Changed, this, [this] {
    if (isVisible()) Refresh();
  });
}

void TonightWindow::BuildLayout() {
  auto* columns = new QHBoxLayout(this);

  auto* left = new QVBoxLayout;
  moon_ = new TonightMoonView(this);
  moon_->SetSites(&sites_);
  left->addWidget(moon_);
  auto* orientationRow = new QHBoxLayout;
  orientation_ = new QComboBox(this);
  orientation_->setObjectName(QStringLiteral("TonightOrientation"));
  orientation_->addItem(QStringLiteral("North up (naked eye)"), int(DiscOrientation::NorthUp));
  orientation_->addItem(QStringLiteral("South up (telescope)"), int(DiscOrientation::SouthUp));
  orientation_->addItem(QStringLiteral("Mirrored (star diagonal)"), int(DiscOrientation::Mirrored));
  skyTurn_ = new QCheckBox(QStringLiteral("As in the sky"), this);
  skyTurn_->setObjectName(QStringLiteral("TonightSkyTurn"));
  skyTurn_->setToolTip(
      QStringLiteral("Turn the picture as the Moon stands in the sky from the Rise/Set place"));
  orientationRow->addWidget(orientation_);
  orientationRow->addWidget(skyTurn_);
  left->addLayout(orientationRow);
  left->addLayout(PictureRow());
  hover_ = new QLabel(this);
  hover_->setObjectName(QStringLiteral("TonightHover"));
  hover_->setMinimumHeight(hover_->fontMetrics().height() + 4);
  left->addWidget(hover_);
  left->addWidget(Heading(this, QStringLiteral("Libration")));
  libration_ = new QLabel(this);
  libration_->setObjectName(QStringLiteral("TonightLibration"));
  libration_->setWordWrap(true);
  libration_->setMaximumWidth(TonightMoonView::kSizePixels);
  left->addWidget(libration_);
  left->addStretch(1);
  columns->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* timeRow = new QHBoxLayout;
  when_ = new QLabel(this);
  when_->setObjectName(QStringLiteral("TonightWhen"));
  QFont bigger = when_->font();
  bigger.setPointSizeF(bigger.pointSizeF() + 2);
  bigger.setBold(true);
  when_->setFont(bigger);
  timeRow->addWidget(when_, 1);
  now_ = StepButton(this, "TonightNow", "Now");
  QPushButton* hourBack = StepButton(this, "TonightHourBack", "\u22121 h");
  QPushButton* minuteBack = StepButton(this, "TonightMinuteBack", "\u22121 m");
  QPushButton* minuteOn = StepButton(this, "TonightMinuteOn", "+1 m");
  QPushButton* hourOn = StepButton(this, "TonightHourOn", "+1 h");
  for (QPushButton* button : {now_, hourBack, minuteBack, minuteOn, hourOn})
    timeRow->addWidget(button);
  right->addLayout(timeRow);
  place_ = new QLabel(this);
  place_->setObjectName(QStringLiteral("TonightPlace"));
  right->addWidget(place_);

  figures_ = new QLabel(this);
  figures_->setObjectName(QStringLiteral("TonightFigures"));
  figures_->setTextFormat(Qt::RichText);
  right->addWidget(figures_);

  right->addWidget(Heading(this, QStringLiteral("Rise, transit and set")));
  events_ = new QLabel(this);
  events_->setObjectName(QStringLiteral("TonightEvents"));
  events_->setWordWrap(true);
  right->addWidget(events_);
  plot_ = new AltitudePlot(this);
  right->addWidget(plot_);
  phases_ = new QLabel(this);
  phases_->setObjectName(QStringLiteral("TonightPhases"));
  phases_->setWordWrap(true);
  right->addWidget(phases_);

  right->addWidget(Heading(this, QStringLiteral("On the terminator")));
  terminator_ = new TerminatorLists(this);
  connect(terminator_, &TerminatorLists::FeatureChosen, this, &TonightWindow::FeatureChosen);
  right->addWidget(terminator_, 1);
  planning_ = new TonightPlanning(*this, instant_, context_.features);
  for (QListWidget* list : {terminator_->SunriseList(), terminator_->SunsetList()})
    planning_->AttachList(list);
  right->addLayout(planning_->MakeButtons());
  columns->addLayout(right, 1);

  connect(now_, &QPushButton::clicked, &instant_, &TonightInstant::FollowNow);
  connect(hourBack, &QPushButton::clicked, this, [this] { instant_.StepMinutes(-60); });
  connect(minuteBack, &QPushButton::clicked, this, [this] { instant_.StepMinutes(-1); });
  connect(minuteOn, &QPushButton::clicked, this, [this] { instant_.StepMinutes(1); });
  connect(hourOn, &QPushButton::clicked, this, [this] { instant_.StepMinutes(60); });
  connect(orientation_, &QComboBox::currentIndexChanged, this, [this] { ShowPicture(); });
  connect(skyTurn_, &QCheckBox::toggled, this, [this] { ShowPicture(); });
  connect(moon_, &TonightMoonView::Hovered, hover_, &QLabel::setText);
  connect(moon_, &TonightMoonView::SiteClicked, this, &TonightWindow::SiteChosen);
  resize(940, 660);
}

QListWidget* TonightWindow::SunriseList() const {
  return terminator_->SunriseList();
}

QListWidget* TonightWindow::SunsetList() const {
  return terminator_->SunsetList();
}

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
  row->addWidget(savePicture_);
  connect(shadows_, &QCheckBox::toggled, moon_, &TonightMoonView::SetShadows);
  connect(savePicture_, &QPushButton::clicked, this, &TonightWindow::SavePicture);
  return row;
}

void TonightWindow::SavePicture() {
  const QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"), QStringLiteral("moon.png"),
                                   QStringLiteral("PNG pictures (*.png)"));
  if (path.isEmpty()) return;
  QString problem;
  if (!SaveMoonPicture(path, &problem)) Messages::Problem(this, problem);
}

bool TonightWindow::SaveMoonPicture(const QString& path, QString* problem) {
  const MoonFigures figures = ComputeMoonFigures(instant_.UnixSeconds(), instant_.Place().site);
  MoonPictureOptions options;
  options.sizePixels = kSavedPicturePixels;
  options.orientation = moon_->View().orientation;
  options.skyTurnDeg = moon_->View().skyTurnDeg;
  options.shadows = shadows_->isChecked();
  const QImage picture = RenderMoonPicture(figures, options, sites_, problem);
  if (picture.isNull()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
    *problem = QStringLiteral("The picture %1 could not be written: %2.")
                   .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
  }
  return true;
}

void TonightWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

void TonightWindow::LoadSites() {
  if (sitesLoaded_) return;
  sitesLoaded_ = true;
  if (context_.features) sites_ = LunarSitesFrom(context_.features());
}

void TonightWindow::Refresh() {
  LoadSites();
  const TonightPlace place = instant_.Place();
  // One reading of the clock and the place for everything shown, so all agree on the minute.
  const double t = instant_.UnixSeconds();
  const QDateTime local = LocalAt(t, place.zone);
  const QDateTime midnight(local.date(), QTime(0, 0), place.zone);
  // The plotted night runs from noon to noon around the shown instant.
  const QDate noonDay = local.time().hour() >= 12 ? local.date() : local.date().addDays(-1);
  const QDateTime noon(noonDay, QTime(12, 0), place.zone);
  day_ = ComputeTonightDay(t, place.site, sites_, Seconds(midnight), Seconds(midnight.addDays(1)),
                           Seconds(noon), Seconds(noon.addDays(1)));

  when_->setText(QLocale::c().toString(local, QStringLiteral("ddd d MMM yyyy  HH:mm  ")) +
                 ZoneText(local) + (instant_.FollowsNow() ? QStringLiteral("  (now)") : QString()));
  now_->setEnabled(!instant_.FollowsNow());
  const QString where = QStringLiteral("%1\u00B0%2  %3\u00B0%4")
                            .arg(Fixed(std::fabs(place.site.latitudeDeg), 2))
                            .arg(place.site.latitudeDeg >= 0 ? 'N' : 'S')
                            .arg(Fixed(std::fabs(place.site.longitudeDeg), 2))
                            .arg(place.site.longitudeDeg >= 0 ? 'E' : 'W');
  place_->setText(place.stored ? QStringLiteral("From %1 %2").arg(place.name, where)
                               : QStringLiteral("No Rise/Set location stored: from %1, system "
                                                "clock. Rise/Set sets the place.")
                                     .arg(where));
  ShowFigures();
  ShowEvents(Seconds(midnight), t, place.zone);
  ShowTerminator();
  ShowPicture();
}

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

void TonightWindow::ShowEvents(double dayStart, double shownUnixSeconds, const QTimeZone& zone) {
  QStringList parts;
  bool rises = false, sets = false;
  for (const HorizonEvent& event : day_.dayEvents) {
    switch (event.kind) {
      case HorizonEventKind::Rise:
        rises = true;
        parts << QStringLiteral("rises %1").arg(Clock(event.unixSecondsUtc, zone));
        break;
      case HorizonEventKind::Transit:
        parts << QStringLiteral("transits %1 at %2")
                     .arg(Clock(event.unixSecondsUtc, zone), Degrees(event.altitudeDeg, 1));
        break;
      case HorizonEventKind::Set:
        sets = true;
        parts << QStringLiteral("sets %1").arg(Clock(event.unixSecondsUtc, zone));
        break;
    }
  }
  if (!rises) parts << QStringLiteral("does not rise");
  if (!sets) parts << QStringLiteral("does not set");
  events_->setText(QLocale::c().toString(LocalAt(dayStart, zone), QStringLiteral("ddd d MMM: ")) +
                   parts.join(QStringLiteral(", ")));
  plot_->Show(day_.curve, day_.curveEvents, shownUnixSeconds, zone);

  struct Next {
    const char* name;
    double when;
  };
  const auto& p = day_.summary.nextPhases;
  std::vector<Next> next = {{"New", p[int(LunarPhase::New)]},
                            {"First quarter", p[int(LunarPhase::FirstQuarter)]},
                            {"Full", p[int(LunarPhase::Full)]},
                            {"Last quarter", p[int(LunarPhase::LastQuarter)]}};
  std::sort(next.begin(), next.end(), [](const Next& a, const Next& b) { return a.when < b.when; });
  QStringList phases;
  for (const Next& phase : next)
    phases << QStringLiteral("%1 %2").arg(QString::fromLatin1(phase.name),
                                          DateAndClock(phase.when, zone));
  phases_->setText(QStringLiteral("Next: ") + phases.join(QStringLiteral(" \u00B7 ")));
}

void TonightWindow::ShowTerminator() {
  terminator_->Show(day_.summary, sites_);
  const LimbFavour& limb = day_.summary.limb;
  if (limb.limb.empty()) {
    libration_->setText(QStringLiteral("Hardly any libration today."));
    return;
  }
  QStringList names;
  for (std::size_t i = 0; i < limb.sitesBroughtIntoView.size() && i < kLimbNamesShown; ++i)
    names << QString::fromStdString(sites_[limb.sitesBroughtIntoView[i]].name);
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
  const double turn = skyTurn_->isChecked() ? ParallacticAngleDeg(m.altitudeDeg, m.azimuthDeg,
                                                                  instant_.Place().site.latitudeDeg)
                                            : 0.0;
  moon_->Show(m, static_cast<DiscOrientation>(orientation_->currentData().toInt()), turn);
  if (!moon_->Problem().isEmpty()) hover_->setText(moon_->Problem());
}

void TonightWindow::SiteChosen(int siteIndex) {
  if (siteIndex >= 0) FeatureChosen(static_cast<std::size_t>(siteIndex));
}

void TonightWindow::FeatureChosen(std::size_t index) {
  if (index >= sites_.size()) return;
  // The sites are the catalogue's features in its order.
  if (context_.show) context_.show(context_.features()[index]);
}
