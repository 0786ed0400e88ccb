/*
 * Builds the telescope window: a TelescopeMoonView on the left and, on the right, a scrolling side
 * panel of fixed width with the instrument, the field's figures and check boxes. Refresh
 * recomputes the Moon's figures for the Tonight instant and place, shows the view turned for the
 * telescope's orientation (and, if asked, the sky's parallactic angle), renders the small finder
 * picture, then calls ShowField. ShowField works from the figures Refresh stored last. Changes of
 * instant refresh the window only while it is visible, and each showing refreshes it again, so a
 * hidden window catches up when shown.
 */
#include "tonight/telescope_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "map/disc_view.h"
#include "text/number_text.h"
#include "time/qt_time.h"
#include "tonight/moon_picture.h"
#include "tonight/telescope_moon_view.h"
#include "tonight/tonight_instant.h"
#include "widgets/control_descriptions.h"

namespace {
// The picture is never smaller than Tonight's.
constexpr int kSmallestPicturePixels = 360;
// The share of the screen's free area the window first takes.
constexpr double kScreenShare = 0.9;
// The whole disc for the finder's view: a few times the size it is shown at.
constexpr int kFinderPicturePixels = 96;
// The side panel is at least this wide, and as wide as its figures need.
constexpr int kSidePanelWidth = 280;

QString Number(double value, int decimals) {
  return QString::fromStdString(FixedNumberText(value, decimals));
}

// An enum value outside the three listed falls back to SouthUp.
DiscOrientation DiscOrientationOf(ViewOrientation orientation) {
  switch (orientation) {
    case ViewOrientation::NorthUp:
      return DiscOrientation::NorthUp;
    case ViewOrientation::SouthUp:
      return DiscOrientation::SouthUp;
    case ViewOrientation::Mirrored:
      return DiscOrientation::Mirrored;
  }
  return DiscOrientation::SouthUp;
}

QString OrientationText(ViewOrientation orientation) {
  switch (orientation) {
    case ViewOrientation::NorthUp:
      return QStringLiteral("North up, as the naked eye and binoculars show it");
    case ViewOrientation::SouthUp:
      return QStringLiteral("South up: turned half a circle, as the telescope shows it");
    case ViewOrientation::Mirrored:
      return QStringLiteral("Mirrored: north up, east and west swapped by the star diagonal");
  }
  return QString();
}

// Panel text wraps and can be selected and copied, but not edited.
QLabel* Line(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}
}  // namespace

// Qt::Window makes it a top-level window even with a parent.
TelescopeWindow::TelescopeWindow(TonightInstant& instant, TelescopeContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), instant_(instant), context_(std::move(context)) {
  setObjectName(QStringLiteral("Telescope"));
  setWindowTitle(QStringLiteral("Telescope view"));
  BuildLayout();
  connect(&instant_, &TonightInstant::Changed, this, [this] {
    if (isVisible()) Refresh();
  });
}

void TelescopeWindow::BuildLayout() {
  auto* columns = new QHBoxLayout(this);
  moon_ = new TelescopeMoonView(this);
  // The picture never shrinks below 360 px square.
  moon_->SetResizable(QSize(kSmallestPicturePixels, kSmallestPicturePixels));
  // Stretch 1 gives the view all spare width. The panel's width is fixed below.
  columns->addWidget(moon_, 1);

  auto* side = new QWidget;
  auto* panel = new QVBoxLayout(side);
  panel->setContentsMargins(0, 0, 0, 0);
  when_ = Line(side, "TelescopeWhen");
  panel->addWidget(when_);

  auto* instrumentBox = new QGroupBox(QStringLiteral("Instrument"), side);
  instrumentBox->setObjectName(QStringLiteral("TelescopeInstrument"));
  auto* instrumentColumn = new QVBoxLayout(instrumentBox);
  instruments_ = new InstrumentPanel(instrumentBox);
  instrumentColumn->addWidget(instruments_);
  panel->addWidget(instrumentBox);

  auto* fieldBox = new QGroupBox(QStringLiteral("In the eyepiece"), side);
  fieldBox->setObjectName(QStringLiteral("TelescopeFieldBox"));
  auto* fieldColumn = new QVBoxLayout(fieldBox);
  field_ = Line(fieldBox, "TelescopeField");
  fieldColumn->addWidget(field_);
  orientation_ = Line(fieldBox, "TelescopeOrientation");
  fieldColumn->addWidget(orientation_);
  skyTurn_ = new QCheckBox(QStringLiteral("As in the sky"), fieldBox);
  skyTurn_->setObjectName(QStringLiteral("TelescopeSkyTurn"));
  shadows_ = new QCheckBox(QStringLiteral("Shadows"), fieldBox);
  shadows_->setObjectName(QStringLiteral("TelescopeShadows"));
  // Starts from the view's own shadow setting, so the box and the picture agree.
  shadows_->setChecked(moon_->Shadows());
  darken_ = new QCheckBox(QStringLiteral("Darken outside the field"), fieldBox);
  darken_->setObjectName(QStringLiteral("TelescopeDarken"));
  names_ = new QCheckBox(QStringLiteral("Names"), fieldBox);
  names_->setObjectName(QStringLiteral("TelescopeNames"));
  names_->setChecked(true);
  for (QCheckBox* box : {skyTurn_, shadows_, names_, darken_}) fieldColumn->addWidget(box);
  panel->addWidget(fieldBox);

  hover_ = Line(side, "TelescopeHover");
  // Reserves two text lines, so the panel keeps its height when a hover text appears or
  // disappears.
  hover_->setMinimumHeight(2 * hover_->fontMetrics().height() + 4);
  panel->addWidget(hover_);
  panel->addStretch(1);
  auto* buttons = new QHBoxLayout;
  fullScreen_ = new QPushButton(QStringLiteral("Full screen"), side);
  fullScreen_->setObjectName(QStringLiteral("TelescopeFullScreen"));
  fullScreen_->setCheckable(true);
  close_ = new QPushButton(QStringLiteral("Close"), side);
  close_->setObjectName(QStringLiteral("TelescopeClose"));
  buttons->addWidget(fullScreen_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  panel->addLayout(buttons);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("TelescopePanelScroll"));
  scroll->setWidget(side);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The width is at least 280 px or the panel's minimum width, plus room for the vertical scroll
  // bar, so the bar never covers the figures. The horizontal bar is always off.
  scroll->setFixedWidth(std::max(kSidePanelWidth, side->minimumSizeHint().width()) +
                        scroll->verticalScrollBar()->sizeHint().width());
  columns->addWidget(scroll);

  // Another eyepiece or Barlow changes only the circle; another telescope may turn the Moon.
  connect(instruments_, &InstrumentPanel::Changed, this, [this] {
    // Compares with the orientation last shown: an unchanged orientation needs only the field
    // redone, not a new picture.
    if (OrientationOf(instruments_->Choice().telescope) == shownOrientation_) {
      ShowField();
    } else {
      Refresh();
    }
  });
  connect(skyTurn_, &QCheckBox::toggled, this, &TelescopeWindow::Refresh);
  connect(shadows_, &QCheckBox::toggled, moon_, &TonightMoonView::SetShadows);
  connect(darken_, &QCheckBox::toggled, moon_, &TelescopeMoonView::SetDarkenOutside);
  connect(names_, &QCheckBox::toggled, moon_, &TonightMoonView::SetNames);
  connect(moon_, &TonightMoonView::Hovered, hover_, &QLabel::setText);
  // The index is checked against the current site list, and nothing happens without a show
  // callback.
  connect(moon_, &TonightMoonView::SiteClicked, this, [this](int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < Sites().size() && context_.show)
      context_.show(Sites()[static_cast<std::size_t>(index)]);
  });
  connect(fullScreen_, &QPushButton::clicked, this, &TelescopeWindow::ToggleFullScreen);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);

  // Each entry is keyed by an objectName set above, so a renamed widget loses its description.
  DescribeControls(
      this,
      {
          {"TelescopeMoon", "The Moon in the telescope",
           "The Moon for the Tonight instant with the eyepiece's field: drag the circle to aim, "
           "double-click to aim and centre, arrow keys to nudge, wheel or +/- to zoom, drag "
           "elsewhere to pan, click a feature to show it on the map"},
          {"TelescopeSkyTurn", "As in the sky",
           "Turn the picture as the Moon stands in the sky from the Rise/Set place"},
          {"TelescopeShadows", "Shadows", "Shadows cast by crater walls, mountains and peaks"},
          {"TelescopeNames", "Names", "Name the features as the scale allows, zoomed in"},
          {"TelescopeDarken", "Darken outside the field",
           "Dim everything outside the eyepiece's field, as the eyepiece shows it"},
          {"TelescopeFullScreen", "Full screen", "Fill the screen (F11; Esc comes back)"},
          {"TelescopeClose", "Close", "Close the telescope view (Esc)"},
      });
}

// Fetches the features once from the context and keeps a pointer to them. The view gets the same
// pointer once. Without a source, the static empty list is returned.
const std::vector<NamedFeature>& TelescopeWindow::Sites() {
  static const std::vector<NamedFeature> kNone;
  if (!sites_ && context_.features) {
    sites_ = &context_.features();
    moon_->SetSites(sites_);
  }
  return sites_ ? *sites_ : kNone;
}

void TelescopeWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Sized and placed only on the first showing, so a size the user picks later is kept.
  if (!fitted_) {
    fitted_ = true;
    FitOnScreen();
  }
  if (context_.instruments) {
    // The lists may have changed in the log since the window was last open.
    const InstrumentChoice kept = instruments_->Choice();
    instruments_->SetLists(context_.instruments());
    if (!(instruments_->Choice() == kept)) instruments_->SetChoice(kept);
  }
  Refresh();
}

void TelescopeWindow::FitOnScreen() {
  // Uses the parent window's screen when there is one, so the window opens beside it.
  const QWidget* anchor = parentWidget() ? parentWidget()->window() : nullptr;
  QScreen* shown = anchor ? anchor->screen() : screen();
  if (!shown) return;
  const QRect free = shown->availableGeometry();
  // The frame's size is the difference between outer and inner geometry. For example, free
  // 1920×1040 with a 0×30 frame gives 1728×936 − 0×30 = 1728×906, grown to the minimum size hint
  // and bounded by the free area less the frame.
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize size = (free.size() * kScreenShare - frame).expandedTo(minimumSizeHint());
  resize(size.boundedTo(free.size() - frame));
  // Centres the outer frame, not only the client area, in the free area.
  QRect placed(QPoint(0, 0), this->size() + frame);
  placed.moveCenter(free.center());
  move(placed.topLeft());
}

void TelescopeWindow::Refresh() {
  const Session::Place place = instant_.Place();
  const Instant t = instant_.Shown();
  figures_ = instant_.FiguresAt(t, place.site);
  // The time is shown in the Rise/Set place's own time zone.
  const QDateTime local = ToQDateTime(t, place.zone);
  when_->setText(QStringLiteral("<b>%1</b><br>%2")
                     .arg(QLocale::c().toString(local, QStringLiteral("ddd d MMM yyyy  HH:mm")),
                          place.stored ? QString::fromStdString(place.name)
                                       : QStringLiteral("No Rise/Set place: 0 N 0 E")));
  const InstrumentChoice choice = instruments_->Choice();
  const ViewOrientation orientation = OrientationOf(choice.telescope);
  // Stored for the instrument panel's handler, which redoes only the field while the orientation
  // stays the same.
  shownOrientation_ = orientation;
  orientation_->setText(OrientationText(orientation));
  // Without "As in the sky" there is no turn, only the telescope's orientation.
  const double turn =
      skyTurn_->isChecked()
          ? ParallacticAngleDeg(figures_.altitudeDeg, figures_.azimuthDeg, place.site.latitudeDeg)
          : 0.0;
  // Called for its side effect: the view gets the features before Show draws names.
  Sites();
  moon_->Show(figures_, DiscOrientationOf(orientation), turn);
  // The whole disc, small, for the finder's view.
  DiscView small =
      MoonPictureView(figures_, DiscOrientationOf(orientation), turn, kFinderPicturePixels);
  QString problem;
  moon_->SetFinderPicture(
      RenderMoonView(figures_, small, kFinderPicturePixels, kFinderPicturePixels, false, &problem));
  // A problem the view reports replaces the hover line.
  if (!moon_->Problem().isEmpty()) hover_->setText(moon_->Problem());
  ShowField();
}

void TelescopeWindow::ShowField() {
  const InstrumentChoice choice = instruments_->Choice();
  // No field comes back when a needed focal length is missing, and the text below says so.
  const std::optional<EyepieceField> field =
      FieldOnTheMoon(choice.telescope, &choice.eyepiece, &choice.barlow,
                     figures_.topocentricDiameterArcmin, figures_.topocentricDistanceKm);
  moon_->SetField(field);
  QStringList lines;
  if (!field) {
    lines << QStringLiteral(
        "The magnification needs the telescope's and the eyepiece's focal "
        "lengths.");
  } else {
    QString magnification =
        QStringLiteral("<b>%1\u00D7</b>").arg(Number(field->view.magnification, 0));
    // The exit pupil is shown only when it is known, that is, positive.
    if (field->view.exitPupilMm > 0)
      magnification += QStringLiteral(", exit pupil %1 mm").arg(Number(field->view.exitPupilMm, 1));
    lines << magnification;
    if (field->trueFieldArcmin > 0) {
      lines << QStringLiteral(
                   "Field <b>%1\u2032</b> (%2\u00B0), %3 km across at the "
                   "disc's centre")
                   .arg(Number(field->trueFieldArcmin, 1), Number(field->view.trueFieldDeg, 2),
                        Number(field->fieldKm, 0));
    } else {
      lines << QStringLiteral("The field needs the eyepiece's apparent field.");
    }
    // The finder line appears only when a finder's field is known.
    if (field->finderShareOfDisc > 0)
      lines << QStringLiteral("Finder %1\u00B0 (the dashed circle)")
                   .arg(Number(choice.telescope.finderFieldDeg, 1));
  }
  // Shown in every case, even without a field.
  lines << QStringLiteral("The Moon %1\u2032 across from here, %2 km away")
               .arg(Number(figures_.topocentricDiameterArcmin, 1),
                    Number(figures_.topocentricDistanceKm, 0));
  field_->setText(lines.join(QStringLiteral("<br>")));
}

void TelescopeWindow::ToggleFullScreen() {
  if (isFullScreen()) {
    showNormal();
  } else {
    showFullScreen();
  }
  // The button follows the window's actual state, so F11 and Esc keep it in step.
  fullScreen_->setChecked(isFullScreen());
}

void TelescopeWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F11) {
    ToggleFullScreen();
    return;
  }
  // Only a bare Esc counts. In full screen the first press leaves full screen, and a second closes
  // the window.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (isFullScreen()) {
      ToggleFullScreen();
    } else {
      close();
    }
    return;
  }
  QWidget::keyPressEvent(event);
}
