// Regenerates the map pictures, the regional maps, the close-ups, the phase pictures, the
// window pictures and the feature table from public-domain lunar data.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <clocale>
#include <cstdio>
#include <string>

#include "features/moon_projection.h"
#include "tools/imagery/artwork_painter.h"
#include "tools/imagery/control_points.h"
#include "tools/imagery/feature_catalog.h"
#include "tools/imagery/feature_table_builder.h"
#include "tools/imagery/gazetteer.h"
#include "tools/imagery/globe_textures.h"
#include "tools/imagery/height_field_builder.h"
#include "tools/imagery/lunar_surface.h"
#include "tools/imagery/map_pictures_painter.h"
#include "tools/imagery/moon_renderer.h"
#include "tools/imagery/phase_painter.h"
#include "tools/imagery/projection_fit.h"
#include "tools/imagery/region_layout.h"

namespace {
struct Options {
  QString stellarium = "/usr/share/stellarium";
  QString gazetteer;  // plain-text nomenclature list
  QString sites;
  QString toolDir;
  QString out;
  QString font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  QString titleFont = "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf";
  QString only;  // empty: everything
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "selenara_imagery: %s\n", message.c_str());
  return 1;
}

bool WriteFile(const QString& path, const std::string& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(text.data(), static_cast<qint64>(text.size())) ==
         static_cast<qint64>(text.size());
}

bool Wanted(const Options& options, const char* part) {
  return options.only.isEmpty() || options.only.split(',').contains(part);
}
}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // What the tool writes is the same on every desktop: the application object has just set the
  // C library's locale from the environment, and printf-style numbers must not follow it.
  std::setlocale(LC_NUMERIC, "C");
  Options options;
  const QStringList args = app.arguments();
  const struct {
    const char* flag;
    QString Options::*value;
  } flags[] = {
      {"--stellarium", &Options::stellarium},
      {"--gazetteer", &Options::gazetteer},
      {"--sites", &Options::sites},
      {"--tool-dir", &Options::toolDir},
      {"--out", &Options::out},
      {"--only", &Options::only},
      {"--font", &Options::font},
      {"--title-font", &Options::titleFont},
  };
  for (int i = 1; i + 1 < args.size(); i += 2) {
    bool known = false;
    for (const auto& flag : flags) {
      if (args[i] != QLatin1String(flag.flag)) continue;
      options.*flag.value = args[i + 1];
      known = true;
    }
    if (!known) return Fail("unknown option " + args[i].toStdString());
  }
  if (options.sites.isEmpty() || options.toolDir.isEmpty() || options.out.isEmpty() ||
      options.gazetteer.isEmpty())
    return Fail(
        "usage: --gazetteer FILE --sites FILE --tool-dir DIR --out DIR [--stellarium DIR] "
        "[--font FILE] [--title-font FILE] [--only "
        "fit,table,disc,maps,images,phase,artwork,globe]");

  std::string error;
  const auto gazetteer = Gazetteer::Load(options.gazetteer.toStdString(), &error);
  if (!gazetteer) return Fail(error);
  const auto catalog = FeatureCatalog::Load(
      (options.toolDir + "/feature_sources.tsv").toStdString(),
      (options.toolDir + "/listed_rows.tsv").toStdString(),
      (options.toolDir + "/pinned_rectangles.tsv").toStdString(), *gazetteer, &error);
  if (!catalog) return Fail(error);

  if (Wanted(options, "fit")) {
    std::vector<ControlPoint> points = FeatureControlPoints(*catalog);
    const auto sites = SiteControlPoints(options.sites.toStdString(), &error);
    if (sites.empty()) return Fail(error);
    points.insert(points.end(), sites.begin(), sites.end());
    const auto chart = ChartControlPoints();
    points.insert(points.end(), chart.begin(), chart.end());
    const ProjectionFit fit(points);
    const MoonProjection::ViewGeometry planning{6.3, 5.3, 0.0};  // the first estimate
    const auto result = fit.Fit(planning);
    std::vector<ProjectionFit::GroupFit> groupFits;
    for (const char* group : {"feature", "site", "chart"}) {
      std::vector<ControlPoint> members;
      for (const ControlPoint& point : points)
        if (point.group.rfind(group, 0) == 0) members.push_back(point);
      groupFits.push_back({std::string(group) + " points", ProjectionFit(members).Fit(planning)});
    }
    const std::string report =
        fit.Report(result, groupFits, MoonProjection::ViewGeometry{}, planning);
    if (!WriteFile(options.out + "/tools/imagery/FIT.md", report))
      return Fail("cannot write FIT.md");
  }

  const auto regions = RegionLayout();
  const FeatureTableBuilder builder(*catalog, regions);
  const auto rows = builder.Build(&error);
  if (!rows) return Fail(error);
  if (Wanted(options, "table")) {
    if (!WriteFile(options.out + "/map/feature_table.tsv", FeatureTableBuilder::Format(*rows)))
      return Fail("cannot write the feature table");
  }

  const auto surface =
      LunarSurface::Load(options.stellarium + "/textures/moon_4k.jpg",
                         options.stellarium + "/textures/moon_normals.png", &error);
  if (!surface) return Fail(error);
  const MoonRenderer renderer(*surface, MoonProjection::ViewGeometry{});
  const MapPicturesPainter painter(renderer, options.font);
  if (Wanted(options, "disc")) {
    std::string report;
    if (!painter.PaintWholeDisc(options.out + "/map/pictures/disc.bmp", &report) ||
        !painter.PaintSmallDisc(options.out + "/map/pictures/small_disc.bmp"))
      return Fail("cannot write the disc pictures");
    if (!WriteFile(options.out + "/tools/imagery/DISC.md",
                   "# Whole disc\n\nGenerated by tools/imagery/regenerate.sh; do not edit.\n\n"
                   "The ray systems against the relief: correlation of the whole-disc picture "
                   "with a rendering of the albedo alone, over 41 x 41 pixels round each ray "
                   "centre and over the whole picture.\n\n" +
                       report))
      return Fail("cannot write DISC.md");
  }
  if (Wanted(options, "maps")) {
    std::string report =
        "# Regional map labels\n\nGenerated by tools/imagery/regenerate.sh; do not edit.\n\n"
        "Every feature of a map is named on it, with a dot on the feature and a leader line "
        "when the name stands off it. The tool refuses a map where a name covers the inner "
        "60 % of another named crater (unless its own feature lies inside that crater), stands "
        "as near another named feature's dot as its own, or covers another name or dot. "
        "Features of other maps are added by prominence (size weighted by brightness against "
        "the ground around). The placements are in map_labels.tsv.\n\n"
        "| Map | Own features | Labels | Labels of other maps' features | Leader lines | "
        "Area covered (%) |\n|---|---|---|---|---|---|\n";
    std::string placements =
        "# Generated by tools/imagery/regenerate.sh; do not edit. Picture pixels.\n"
        "# map\tfile\tcentre x (map units)\tcentre y\tpixels per unit\n"
        "# label\tfile\tname\tanchor x\tanchor y\tbox left\tbox top\tbox width\tbox "
        "height\tleader\n";
    for (const MapRegion& region : regions) {
      const QString path = options.out + QString::asprintf("/maps/map%03d.bmp", region.number);
      if (!painter.PaintRegionalMap(region, *rows, catalog->Features(), path, &report, &placements,
                                    &error))
        return Fail(error.empty() ? path.toStdString() + ": cannot write" : error);
    }
    if (!WriteFile(options.out + "/tools/imagery/LABELS.md", report) ||
        !WriteFile(options.out + "/tools/imagery/map_labels.tsv", placements))
      return Fail("cannot write LABELS.md");
  }
  if (Wanted(options, "images")) {
    std::string report;
    const auto fine =
        LoadFineFeatures((options.toolDir + "/fine_features.tsv").toStdString(), &error);
    if (!fine) return Fail(error);
    if (!painter.PaintCloseUps(*rows, catalog->Features(), *fine, options.out + "/images", &report,
                               &error))
      return Fail(error);
    if (!WriteFile(options.out + "/tools/imagery/CLOSEUPS.md",
                   "# Close-ups\n\nGenerated by tools/imagery/regenerate.sh; do not edit.\n\n"
                   "View: from Earth, or face on for a feature more than 60 degrees from the "
                   "disc's centre. Field: the "
                   "picture's width on the Moon. Magnification: picture pixels per "
                   "albedo mosaic pixel at the centre, in the direction magnified most. Relief: "
                   "share of the normal map's shading. Every crater a picture is about has four "
                   "ticks outside its rim; Small: craters under 8 pixels across, found only by "
                   "their ticks. Pointed at: features too fine to show at this scale "
                   "(fine_features.tsv), marked by arrows at their position and, where their "
                   "direction is given, a bracket along their length. Grey levels over the whole "
                   "picture; the brightest ground is eased in under 247.\n\n" +
                       report))
      return Fail("cannot write CLOSEUPS.md");
  }
  if (Wanted(options, "phase")) {
    const PhasePainter phase(renderer);
    if (!phase.Paint(options.out + "/phase", false) ||
        !phase.Paint(options.out + "/phase/north", true))
      return Fail("cannot write the phase pictures");
  }
  if (Wanted(options, "artwork")) {
    const ArtworkPainter artwork(*surface, renderer, gazetteer->Craters(), options.titleFont,
                                 options.font);
    const struct {
      const char* name;
      QImage image;
    } pictures[] = {
        {"about_title", artwork.AboutTitle()}, {"splash_banner", artwork.SplashBanner()},
        {"full_moon", artwork.FullMoon()},     {"binoculars", artwork.Binoculars()},
        {"telescope", artwork.Telescope()},    {"book_cover", artwork.BookCover()},
        {"link_cursor", artwork.LinkCursor()},
    };
    QDir().mkpath(options.out + "/app/pictures");
    for (const auto& picture : pictures) {
      const QString path = options.out + "/app/pictures/" + picture.name + ".png";
      if (!picture.image.save(path, "PNG")) return Fail(path.toStdString() + ": cannot write");
    }
  }
  if (Wanted(options, "globe")) {
    if (!GlobeTextures::Write(options.stellarium + "/textures/moon_4k.jpg",
                              options.stellarium + "/textures/moon_normals.png",
                              options.out + "/map/pictures", &error) ||
        !HeightFieldBuilder::Write(options.stellarium + "/textures/moon_normals.png",
                                   options.out + "/map/pictures", &error))
      return Fail(error);
  }
  return 0;
}
