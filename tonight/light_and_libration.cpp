/*
 * Fills two rich-text labels for a night. The first lists the light effects whose spans overlap
 * the night, each with when the place sees it. The second lists the limb features libration
 * favours over the coming month. That month's list is cached and worked out again only when the
 * day number or the catalogue vector's address changes. Each feature name is a link whose target
 * is its catalogue index; clicking it emits PlanRequested.
 */
#include "tonight/light_and_libration.h"

#include <QLabel>
#include <QLocale>
#include <QTimeZone>
#include <QVBoxLayout>
#include <cmath>

#include "text/number_text.h"
#include "time/qt_time.h"

namespace {

constexpr double kSecondsPerDay = 86400;

QString Clock(Instant instant, const QTimeZone& zone, const QString& format) {
  return QLocale::c().toString(ToQDateTime(instant, zone), format);
}

QLabel* Heading(QWidget* parent, const QString& text) {
  return new QLabel(QStringLiteral("<b>%1</b>").arg(text), parent);
}

}  // namespace

LightAndLibration::LightAndLibration(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->addWidget(Heading(this, QStringLiteral("Light effects tonight")));
  eventsLabel_ = new QLabel(this);
  eventsLabel_->setObjectName(QStringLiteral("TonightLightEvents"));
  eventsLabel_->setWordWrap(true);
  eventsLabel_->setTextFormat(Qt::RichText);
  // No name of its own: a screen reader reads the list itself, and the description says what
  // it is.
  eventsLabel_->setAccessibleDescription(
      QStringLiteral("Clair-obscur effects of the night shown, and when the place sees them"));
  column->addWidget(eventsLabel_);
  column->addWidget(Heading(this, QStringLiteral("Libration: the limb in the coming month")));
  librationLabel_ = new QLabel(this);
  librationLabel_->setObjectName(QStringLiteral("TonightLibrationList"));
  librationLabel_->setWordWrap(true);
  librationLabel_->setTextFormat(Qt::RichText);
  librationLabel_->setToolTip(QStringLiteral("Click a name to plan it in \"When to see it\""));
  librationLabel_->setAccessibleDescription(QStringLiteral(
      "Limb features libration turns toward us with the Sun over them, in the coming 30 days"));
  // The link target is the index written into the href below. Any text that does not parse as an
  // unsigned number emits nothing.
  connect(librationLabel_, &QLabel::linkActivated, this, [this](const QString& link) {
    bool ok = false;
    const qulonglong index = link.toULongLong(&ok);
    if (ok) emit PlanRequested(static_cast<std::size_t>(index));
  });
  column->addWidget(librationLabel_);
  column->addStretch(1);
}

void LightAndLibration::Show(const NightWindow& night, const ObserverSite& site,
                             const QTimeZone& zone, const std::vector<NamedFeature>& sites) {
  events_.clear();
  // The night's length in days for FindLightEvents; for example, 20:00 to 06:00 is 36000 s, or
  // about 0.417 days.
  const double days = night.end.SecondsSince(night.start) / kSecondsPerDay;
  for (const LightEvent& e : FindLightEvents(night.start, days, site)) {
    // The strict comparisons drop an event that only touches the night at an edge. An event partly
    // outside the night is kept with its full times.
    if (e.end > night.start && e.start < night.end) events_.push_back(e);
  }
  const QString format = QStringLiteral("ddd HH:mm");
  QStringList lines;
  for (const LightEvent& e : events_) {
    const LightEffect& effect = LightEffects()[e.effect];
    QString line = QStringLiteral("<b>%1</b> %2 to %3 (colongitude %4\u00B0 to %5\u00B0): ")
                       .arg(QString::fromUtf8(effect.name), Clock(e.start, zone, format),
                            Clock(e.end, zone, format),
                            QString::fromStdString(FixedNumberText(effect.startColongitudeDeg, 1)),
                            QString::fromStdString(FixedNumberText(effect.endColongitudeDeg, 1)));
    // The optional visibility times are dereferenced only when the event is visible.
    line += e.visible
                ? QStringLiteral("seen %1 to %2")
                      .arg(Clock(*e.visibleFrom, zone, format), Clock(*e.visibleTo, zone, format))
                : QStringLiteral("not seen from here (daylight or the Moon low)");
    lines << line + QStringLiteral("<br><i>%1</i>")
                        .arg(QString::fromUtf8(effect.what).toHtmlEscaped());
  }
  eventsLabel_->setText(lines.isEmpty() ? QStringLiteral("None tonight.")
                                        : lines.join(QStringLiteral("<br><br>")));

  // The month's list depends on the day only: worked out once a day.
  const double day = std::floor(night.start.UnixSeconds() / kSecondsPerDay);
  if (!favouredDay_ || *favouredDay_ != day || favouredSites_ != &sites) {
    favoured_ = FavouredLimbFeatures(sites, night.start, kLibrationListDays);
    favouredDay_ = day;
    favouredSites_ = &sites;
  }
  QStringList limb;
  for (const FavouredLimbFeature& f : favoured_) {
    QStringList spans;
    for (const LibrationSpan& s : f.spans)
      spans << QStringLiteral("%1 to %2 (%3\u00B0 toward us)")
                   .arg(Clock(s.start, zone, QStringLiteral("d MMM")),
                        Clock(s.end, zone, QStringLiteral("d MMM")),
                        QString::fromStdString(FixedNumberText(s.turnedTowardUsDeg, 1)));
    // The href is the catalogue index `f.site`, which the link handler turns back into
    // PlanRequested. The feature name is HTML-escaped.
    limb << QStringLiteral("<a href=\"%1\">%2</a>: %3")
                .arg(f.site)
                .arg(QString::fromStdString(sites[f.site].name).toHtmlEscaped(),
                     spans.join(QStringLiteral(", ")));
  }
  librationLabel_->setText(limb.isEmpty()
                               ? QStringLiteral("No limb feature is favoured in the coming month.")
                               : limb.join(QStringLiteral("<br>")));
}
