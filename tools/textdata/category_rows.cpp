#include "tools/textdata/category_rows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "tools/textdata/ascii_text.h"
#include "tools/textdata/row_order.h"

namespace {

enum class Category { kCraters, kMaria, kMountains, kOthers, kLeftOut };

// How a gazetteer type becomes a row. The first match wins; an empty first word matches any
// name. A type missing here stops the build, so a new gazetteer cannot drop one unseen. Crater rows
// carry the name's origin alone; the others say what kind of feature the name stands for first.
struct FeatureKind {
  const char* typeCode;
  const char* firstWord;
  const char* label;  // nullptr: the description is the origin alone
  Category category;
};
constexpr std::array<FeatureKind, 20> kKinds{{
    {"AA", "", nullptr, Category::kCraters},
    {"SF", "", nullptr, Category::kLeftOut},  // lettered satellite craters such as "Tycho A"
    {"ME", "", "Mare", Category::kMaria},
    {"OC", "", "Oceanus", Category::kMaria},
    {"LC", "", "Lacus", Category::kMaria},
    {"SI", "", "Sinus", Category::kMaria},
    {"PA", "", "Palus", Category::kMaria},
    {"MO", "Montes", "Mountain range", Category::kMountains},
    {"MO", "", "Mountain", Category::kMountains},
    {"PR", "", "Promontorium (cape)", Category::kMountains},
    {"VA", "", "Valley", Category::kOthers},
    {"RI", "Rimae", "Rilles", Category::kOthers},
    {"RI", "", "Rille", Category::kOthers},
    {"RU", "", "Scarp", Category::kOthers},
    {"DO", "Dorsa", "Wrinkle ridges", Category::kOthers},
    {"DO", "", "Wrinkle ridge", Category::kOthers},
    {"CA", "", "Crater chain", Category::kOthers},
    {"AL", "", "Albedo feature", Category::kOthers},
    {"PL", "", "Plain", Category::kOthers},
    {"LF", "", "Landing-site name", Category::kOthers},
}};

const FeatureKind* KindOf(const GazetteerFeature& feature) {
  const QString firstWord = feature.name.section(QLatin1Char(' '), 0, 0);
  for (const FeatureKind& kind : kKinds) {
    if (feature.typeCode != QLatin1String(kind.typeCode)) continue;
    if (*kind.firstWord && firstWord != QLatin1String(kind.firstWord)) continue;
    return &kind;
  }
  return nullptr;
}

// Cells hold no double quotes (the program drops them): a leading quoted meaning such as
// "Sea of Crises." loses its quotes, any other quotes become single ones.
QString Unquoted(QString origin) {
  if (origin.startsWith(QLatin1Char('"'))) {
    const int close = origin.indexOf(QLatin1Char('"'), 1);
    if (close > 0) origin = origin.mid(1, close - 1) + origin.mid(close + 1);
  }
  origin.replace(QLatin1Char('"'), QLatin1Char('\''));
  return origin.simplified();
}

std::string Formatted(const char* format, double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

std::string CategoryRows::SignedDegrees(double degrees) {
  double rounded = std::round(degrees * 10.0) / 10.0;
  if (rounded == 0.0) rounded = 0.0;  // no "-0.0"
  return Formatted("%+.1f", rounded);
}

std::string CategoryRows::SizeKm(double km) {
  // Thresholds keep about two significant figures for small features.
  constexpr double kWholeKmFrom = 10.0;
  constexpr double kOneDecimalFrom = 1.0;
  if (km <= 0.0) return {};
  if (km >= kWholeKmFrom) return Formatted("%.0f", km);
  if (km >= kOneDecimalFrom) return Formatted("%.1f", km);
  return Formatted("%.2f", km);
}

CategoryRows CategoryRows::Build(const std::vector<GazetteerFeature>& features) {
  CategoryRows out;
  for (const GazetteerFeature& feature : features) {
    const FeatureKind* kind = KindOf(feature);
    if (!kind) {
      out.error = QStringLiteral("%1: gazetteer type %2 has no category")
                      .arg(feature.name, feature.typeCode);
      return out;
    }
    if (kind->category == Category::kLeftOut) continue;
    QString description = Unquoted(feature.origin);
    if (kind->label) description = QLatin1String(kind->label) + QStringLiteral(": ") + description;
    QString offending;
    const auto name = AsciiText::Fold(feature.name, &offending);
    const auto text = name ? AsciiText::Fold(description, &offending) : std::nullopt;
    if (!name || !text) {
      out.error = QStringLiteral("%1: no ASCII form for '%2'").arg(feature.name, offending);
      return out;
    }
    if (name->find('"') != std::string::npos) {
      out.error = QStringLiteral("%1: double quote in the name").arg(feature.name);
      return out;
    }
    const std::string row = *name + '\t' + SignedDegrees(feature.latitudeDeg) + '\t' +
                            SignedDegrees(feature.longitudeDeg) + '\t' + SizeKm(feature.sizeKm) +
                            '\t' + *text;
    switch (kind->category) {
      case Category::kCraters:
        out.craters.push_back(row);
        break;
      case Category::kMaria:
        out.maria.push_back(row);
        break;
      case Category::kMountains:
        out.mountains.push_back(row);
        break;
      case Category::kOthers:
        out.others.push_back(row);
        break;
      case Category::kLeftOut:
        break;
    }
  }
  for (auto* rows : {&out.craters, &out.maria, &out.mountains, &out.others}) {
    std::sort(rows->begin(), rows->end(), RowOrder::Less);
  }
  return out;
}
