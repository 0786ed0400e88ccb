/*
 * Presents the log's entries as a Qt table model. Rows hold indexes into the LogBook's entry list,
 * and SetRows replaces them all at once, so filtering and ordering happen elsewhere and the model
 * only maps a row to an entry. data() gives display text, tooltips, a sort key per column and the
 * entry id, looking up feature and instrument names through the book. Time zones are built once
 * per id and then reused from a cache.
 */
#include "log/log_table_model.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "log/log_book.h"
#include "log/log_entry.h"
#include "text/number_text.h"
#include "time/qt_time.h"

namespace {

// Notes show their first line, this long at most; the tooltip has them whole.
constexpr int kNotesShownChars = 80;
constexpr int kTooltipChars = 2000;

// Non-finite figures, which mean unknown, become an empty cell rather than a printed NaN.
QString Number(double value, int decimals) {
  return std::isfinite(value) ? QString::fromStdString(FixedNumberText(value, decimals))
                              : QString();
}

}  // namespace

LogTableModel::LogTableModel(LogBook& book, QObject* parent)
    : QAbstractTableModel(parent), book_(book) {}

// A full reset is needed because every row may now point at a different entry.
void LogTableModel::SetRows(std::vector<std::size_t> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

// There are two bounds checks: the row against the row list, and the stored index against the
// book's entries, which can shrink before SetRows runs again. Either failing gives null, and
// data() then returns nothing.
const LogEntry* LogTableModel::EntryAt(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  const std::vector<LogEntry>& entries = book_.Entries();
  const std::size_t index = rows_[row];
  return index < entries.size() ? &entries[index] : nullptr;
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

// An id that QTimeZone does not recognise falls back to UTC. The fallback is cached as well, so
// each id is looked up only once.
const QTimeZone& LogTableModel::Zone(const std::string& id) const {
  const QString key = QString::fromStdString(id);
  auto found = zones_.find(key);
  if (found == zones_.end()) {
    QTimeZone zone(id.c_str());
    found = zones_.insert(key, zone.isValid() ? zone : QTimeZone::utc());
  }
  return *found;
}

QString LogTableModel::Text(const LogEntry& e, int column) const {
  switch (column) {
    case kStart:
      // The C locale and a fixed pattern make the start read the same in every locale, on the
      // entry's own clock rather than the viewer's.
      return QLocale::c().toString(ToQDateTime(e.start, Zone(e.zoneId)),
                                   QStringLiteral("yyyy-MM-dd HH:mm"));
    case kFeatures: {
      QStringList names;
      for (const LoggedFeature& f : e.features)
        names << QString::fromStdString(book_.Features().DisplayName(f));
      return names.join(QStringLiteral(", "));
    }
    case kPlace:
      // With no place name, the cell shows latitude and longitude to two decimals, joined by a
      // comma.
      return e.placeName.empty() ? QStringLiteral("%1, %2").arg(Number(e.site.latitudeDeg, 2),
                                                                Number(e.site.longitudeDeg, 2))
                                 : QString::fromStdString(e.placeName);
    case kInstrument: {
      const EntryInstrumentNames names = book_.Instruments().NamesOf(e);
      QString text = QString::fromStdString(names.telescope);
      // The comma goes in only when a telescope name came first, so an eyepiece on its own has no
      // leading comma.
      if (!names.eyepiece.empty())
        text += (text.isEmpty() ? QString() : QStringLiteral(", ")) +
                QString::fromStdString(names.eyepiece);
      return text;
    }
    case kMagnification:
      // A magnification of 0 or less means unset and leaves the cell empty; 150 shows as "150x".
      return e.magnification > 0 ? Number(e.magnification, 0) + QLatin1Char('x') : QString();
    case kSeeing:
      return QString::fromStdString(SeeingNumeral(e.seeing));
    case kTransparency:
      return e.transparency > 0 ? QString::number(e.transparency) : QString();
    case kColongitude:
      return Number(e.figures.colongitudeDeg, 1);
    case kIlluminated:
      // The fraction becomes a per cent, so 0.5 shows as 50.
      return Number(100 * e.figures.illuminatedFraction, 0);
    case kMoonAltitude:
      return Number(e.figures.moonAltitudeDeg, 0);
    case kNotes: {
      QString notes = QString::fromStdString(e.notes);
      // The note is cut at the first CR or LF and marked with an ellipsis, then capped at
      // kNotesShownChars. A first line longer than the cap loses the " …" mark and gets a single
      // "…" instead.
      const int lineEnd = notes.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
      if (lineEnd >= 0) notes = notes.left(lineEnd) + QStringLiteral(" \u2026");
      if (notes.size() > kNotesShownChars)
        notes = notes.left(kNotesShownChars) + QStringLiteral("\u2026");
      return notes;
    }
  }
  return {};
}

// Numeric columns sort by number. Missing figures get a key below any real value: -1 for
// colongitude and illuminated fraction, and -99 for altitude, which is never below -90. All other
// columns sort by lower-cased display text, so letter case does not split the order.
QVariant LogTableModel::SortValue(const LogEntry& e, int column) const {
  switch (column) {
    case kStart:
      return e.start.UnixSeconds();
    case kMagnification:
      return e.magnification;
    case kSeeing:
      return e.seeing;
    case kTransparency:
      return e.transparency;
    case kColongitude:
      return std::isfinite(e.figures.colongitudeDeg) ? e.figures.colongitudeDeg : -1.0;
    case kIlluminated:
      return std::isfinite(e.figures.illuminatedFraction) ? e.figures.illuminatedFraction : -1.0;
    case kMoonAltitude:
      return std::isfinite(e.figures.moonAltitudeDeg) ? e.figures.moonAltitudeDeg : -99.0;
    default:
      return Text(e, column).toLower();
  }
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
  const LogEntry* e = EntryAt(index.row());
  if (!e) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Text(*e, index.column());
    case Qt::ToolTipRole:
      // The notes tooltip shows the whole note, line breaks included, up to kTooltipChars
      // characters.
      if (index.column() == kNotes) return QString::fromStdString(e->notes).left(kTooltipChars);
      return Text(*e, index.column());
    case kSortRole:
      return SortValue(*e, index.column());
    case kIdRole:
      return static_cast<qlonglong>(e->id);
    case Qt::TextAlignmentRole:
      // This range test right-aligns the numeric columns, from magnification to moon altitude. It
      // relies on those column constants being consecutive.
      return index.column() >= kMagnification && index.column() <= kMoonAltitude
                 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                 : QVariant();
  }
  return {};
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  static const char* const kTitles[kColumnCount] = {"Start", "Features",  "Place",   "Instrument",
                                                    "Power", "Seeing",    "Transp.", "Colong.",
                                                    "Lit %", "Moon alt.", "Notes"};
  static const char* const kTips[kColumnCount] = {"Start, in the place's clock",
                                                  "Features seen",
                                                  "Where",
                                                  "Telescope and eyepiece",
                                                  "Magnification",
                                                  "Seeing, Antoniadi I (perfect) to V (very bad)",
                                                  "Transparency, 1 (poor) to 5 (excellent)",
                                                  "Colongitude at the start, degrees",
                                                  "Illuminated per cent",
                                                  "The Moon's altitude at the start, degrees",
                                                  "Notes"};
  // The section is checked before either table is indexed, so an out-of-range column gets no
  // header.
  if (section < 0 || section >= kColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kTitles[section]);
  if (role == Qt::ToolTipRole) return QString::fromLatin1(kTips[section]);
  return {};
}
