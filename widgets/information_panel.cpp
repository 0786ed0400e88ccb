/*
 * Writes the four lines of the panel and decides, on each exposure of the main window, whether the
 * fixed Moon texts come back. Every write ends in Wrote, which records the writer, sets or clears
 * the feature-line claim, and moves areas uncovered so far into the before-write region. An
 * application-wide event filter passes Hide events of other top-level windows to WindowClosedOver,
 * which adds their frames to the since-write region. It passes Expose events of this window to
 * WindowExposed. The texts return only if an exposure reaches beyond stale before-write areas or
 * touches since-write ones, and nothing claims the panel.
 */
#include "widgets/information_panel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QLabel>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// Window-system rounding of a scaled frame may reach one pixel past it.
constexpr int kFrameMarginPixels = 1;

QRegion ExposedRegion(const QExposeEvent& expose) {
  // The region is all the window system says about what was uncovered; paint events merge
  // it with the window's own updates.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  return expose.region();
  QT_WARNING_POP
}

// Ephemeris, RiseSet and Location writes neither set nor clear the claim flag.
bool IsFeatureLines(PanelWriter writer) {
  return writer == PanelWriter::SelectedFeature || writer == PanelWriter::LocatedFeature ||
         writer == PanelWriter::Other;
}

}  // namespace

const std::array<const char*, 4> InformationPanel::kMoonFacts = {
    "Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms", "Apogee 406700 kms"};

// The filter is installed on the application, so it sees events for every object in the program
// and not only for this window.
InformationPanel::InformationPanel(QWidget& window, const std::array<QLabel*, 4>& lines,
                                   ClaimTest claimed)
    : QObject(&window), window_(window), lines_(lines), claimed_(std::move(claimed)) {
  // Other windows of the program going away, and the window system's reports for this one.
  QCoreApplication::instance()->installEventFilter(this);
}

void InformationPanel::ShowMoonFacts() {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i]->setText(QString::fromLatin1(kMoonFacts[i]));
  }
  Wrote(PanelWriter::MoonFacts);
}

void InformationPanel::ShowLines(PanelWriter writer, const QString& line1, const QString& line2,
                                 const QString& line3, const QString& line4) {
  lines_[0]->setText(line1);
  lines_[1]->setText(line2);
  lines_[2]->setText(line3);
  lines_[3]->setText(line4);
  Wrote(writer);
}

void InformationPanel::SetLine(PanelWriter writer, int line, const QString& text) {
  // Lines outside 1 to 4 are ignored and do not count as a write.
  if (line < 1 || line > static_cast<int>(lines_.size())) return;
  lines_[static_cast<std::size_t>(line - 1)]->setText(text);
  Wrote(writer);
}

QString InformationPanel::Line(int line) const {
  // Out-of-range lines read as an empty string.
  if (line < 1 || line > static_cast<int>(lines_.size())) return QString();
  return lines_[static_cast<std::size_t>(line - 1)]->text();
}

QStringList InformationPanel::Lines() const {
  QStringList lines;
  for (const QLabel* label : lines_) lines << label->text();
  return lines;
}

bool InformationPanel::Claimed() const {
  // Feature lines claim the panel whatever the test says. An empty test counts as no claim.
  return featureLines_ || (claimed_ && claimed_());
}

void InformationPanel::ApplyRule() {
  if (!Claimed()) ShowMoonFacts();
}

void InformationPanel::Wrote(PanelWriter writer) {
  lastWriter_ = writer;
  // For example, SelectedFeature sets the flag, a later Ephemeris write leaves it set, and only
  // ShowMoonFacts clears it.
  if (writer == PanelWriter::MoonFacts) featureLines_ = false;
  if (IsFeatureLines(writer)) featureLines_ = true;
  // Whatever closed before now uncovered older lines, not these.
  uncoveredBeforeWrite_ += uncoveredSinceWrite_;
  uncoveredSinceWrite_ = QRegion();
}

void InformationPanel::WindowExposed(const QRegion& region, bool exposed) {
  // The window is hidden or minimised, so both regions are cleared. With the before-write region
  // empty, any later non-empty exposure then counts as uncovering the present lines.
  if (!exposed || region.isEmpty()) {
    // Off the screen: the next exposure shows the whole window afresh.
    uncoveredBeforeWrite_ = QRegion();
    uncoveredSinceWrite_ = QRegion();
    return;
  }
  // For example, suppose a dialog closed over area A before the present lines were written. An
  // exposure of exactly A lies inside the before-write region and misses the since-write one, so
  // it changes nothing. An exposure of A plus any other area applies the rule.
  const bool uncoversPresentLines = !region.subtracted(uncoveredBeforeWrite_).isEmpty() ||
                                    region.intersects(uncoveredSinceWrite_);
  // Each reported area is removed, so one close is matched by one report only.
  uncoveredBeforeWrite_ -= region;
  uncoveredSinceWrite_ -= region;
  if (uncoversPresentLines) ApplyRule();
}

void InformationPanel::WindowClosedOver(const QRect& frame) {
  const QWindow* own = window_.windowHandle();
  // Nothing is recorded while this window is not on screen, because the next exposure counts in
  // full anyway.
  if (own == nullptr || !own->isExposed()) return;
  const QRect local(own->mapFromGlobal(frame.topLeft()), frame.size());
  // The frame is mapped into window coordinates, grown by the margin and clipped to the window.
  // For example, a 200x100 frame at screen position (500,300) over a window at (400,200) becomes
  // (99,99) with size 202x102.
  const QRect covered = local.adjusted(-kFrameMarginPixels, -kFrameMarginPixels, kFrameMarginPixels,
                                       kFrameMarginPixels) &
                        QRect(QPoint(), own->size());
  if (!covered.isEmpty()) uncoveredSinceWrite_ += covered;
}

bool InformationPanel::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Expose: {
      const QWindow* own = window_.windowHandle();
      // Expose events of other windows are ignored.
      if (own != nullptr && watched == own) {
        WindowExposed(ExposedRegion(*static_cast<QExposeEvent*>(event)), own->isExposed());
      }
      break;
    }
    case QEvent::Hide:
      // A Hide may arrive both for the QWindow and for its top-level QWidget. Adding the same
      // frame twice leaves the region unchanged.
      if (auto* window = qobject_cast<QWindow*>(watched)) {
        if (window != window_.windowHandle() && window->isTopLevel()) {
          WindowClosedOver(window->frameGeometry());
        }
      } else if (auto* widget = qobject_cast<QWidget*>(watched)) {
        if (widget != &window_ && widget->isWindow()) WindowClosedOver(widget->frameGeometry());
      }
      break;
    default:
      break;
  }
  // Events are observed only and never consumed.
  return QObject::eventFilter(watched, event);
}
