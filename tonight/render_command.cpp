#include "tonight/render_command.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "ephemeris/utc_instant.h"
#include "features/feature_catalog.h"
#include "map/shipped_feature_table.h"
#include "text/message_excerpt.h"
#include "tonight/tonight_day.h"
#include "widgets/program_folder.h"

namespace {
constexpr char kRenderFlag[] = "--render";
// On Qt's scale 0..100 (below about 10 the pixels are stored as they are): 25 writes a 1024 px
// picture three times as fast as the default (60 against 170 ms) and no larger.
constexpr int kPngCompression = 25;
constexpr double kMaxLatitudeDeg = 90.0;
constexpr double kMaxLongitudeDeg = 180.0;

std::optional<double> ParseDegrees(const std::string& text, double limit) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) ||
      std::fabs(value) > limit)
    return std::nullopt;
  return value;
}

std::optional<int> ParseSize(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end || value < kSmallestRenderPixels ||
      value > kLargestRenderPixels)
    return std::nullopt;
  return value;
}
}  // namespace

std::optional<RenderRequest> ParseRenderRequest(const std::vector<std::string>& args,
                                                std::ostream& err) {
  RenderRequest request;
  bool haveAt = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const auto equals = name.find('=');
        name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.erase(equals);
    }
    if (name == "--labels" || name == "--no-shadows") {
      if (value) {
        err << "selenara: " << name << " takes no value\n";
        return std::nullopt;
      }
      (name == "--labels" ? request.options.labels : request.options.shadows) = name == "--labels";
      continue;
    }
    if (name != kRenderFlag && name != "--at" && name != "--lat" && name != "--lon" &&
        name != "--size" && name != "--orientation") {
      err << "selenara: unknown argument " << MessageExcerpt(args[i]) << '\n';
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        err << "selenara: " << name << " needs a value\n";
        return std::nullopt;
      }
      value = args[++i];
    }
    if (name == kRenderFlag) {
      if (value->empty()) {
        err << "selenara: --render needs a file name\n";
        return std::nullopt;
      }
      request.path = *value;
    } else if (name == "--at") {
      const std::optional<double> at = ParseUtcInstant(*value);
      if (!at) {
        err << "selenara: --at: expected YYYY-MM-DDTHH:MM:SSZ, got \"" << MessageExcerpt(*value)
            << "\"\n";
        return std::nullopt;
      }
      request.unixSecondsUtc = *at;
      haveAt = true;
    } else if (name == "--size") {
      const std::optional<int> size = ParseSize(*value);
      if (!size) {
        err << "selenara: --size: expected a whole number of pixels from " << kSmallestRenderPixels
            << " to " << kLargestRenderPixels << ", got \"" << MessageExcerpt(*value) << "\"\n";
        return std::nullopt;
      }
      request.options.sizePixels = *size;
    } else if (name == "--orientation") {
      if (*value == "north") {
        request.options.orientation = DiscOrientation::NorthUp;
      } else if (*value == "south") {
        request.options.orientation = DiscOrientation::SouthUp;
      } else if (*value == "mirrored") {
        request.options.orientation = DiscOrientation::Mirrored;
      } else {
        err << "selenara: --orientation: expected north, south or mirrored, got \""
            << MessageExcerpt(*value) << "\"\n";
        return std::nullopt;
      }
    } else {
      const bool latitude = name == "--lat";
      const double limit = latitude ? kMaxLatitudeDeg : kMaxLongitudeDeg;
      const std::optional<double> degrees = ParseDegrees(*value, limit);
      if (!degrees) {
        err << "selenara: " << name << ": expected degrees from " << -limit << " to " << limit
            << ", got \"" << MessageExcerpt(*value) << "\"\n";
        return std::nullopt;
      }
      (latitude ? request.site.latitudeDeg : request.site.longitudeDeg) = *degrees;
    }
  }
  if (request.path.empty()) {
    err << "selenara: --render needs a file name\n";
    return std::nullopt;
  }
  if (!haveAt) {
    err << "selenara: --render needs --at YYYY-MM-DDTHH:MM:SSZ\n";
    return std::nullopt;
  }
  return request;
}

int RunRenderPicture(const std::vector<std::string>& args, const std::vector<LunarSite>& sites,
                     std::ostream& err) {
  const std::optional<RenderRequest> request = ParseRenderRequest(args, err);
  if (!request) return 2;
  return RenderAndWrite(*request, sites, err);
}

int RenderAndWrite(const RenderRequest& request, const std::vector<LunarSite>& sites,
                   std::ostream& err) {
  const QString path = QString::fromStdString(request.path);
  // Opened before the work so an unwritable place is refused at once.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    err << "selenara: " << request.path << ": cannot write (" << file.errorString().toStdString()
        << ")\n";
    return 2;
  }
  const MoonFigures figures = ComputeMoonFigures(request.unixSecondsUtc, request.site);
  QString problem;
  const QImage picture = RenderMoonPicture(figures, request.options, sites, &problem);
  if (picture.isNull()) {
    file.cancelWriting();
    err << "selenara: " << problem.toStdString() << '\n';
    return 2;
  }
  QImageWriter writer(&file, "PNG");
  writer.setCompression(kPngCompression);
  if (!writer.write(picture) || !file.commit()) {
    file.cancelWriting();
    err << "selenara: " << request.path << ": cannot write (" << file.errorString().toStdString()
        << ")\n";
    return 2;
  }
  return 0;
}

int RenderPictureMain(int argc, char* argv[], const std::vector<std::string>& args) {
  // Bad arguments are refused before anything else starts.
  const std::optional<RenderRequest> request = ParseRenderRequest(args, std::cerr);
  if (!request) return 2;
  // A picture needs fonts for its labels but no screen. The off-screen platform's start-up
  // notes (a missing runtime folder) are no concern of a picture: the one line on a fault is
  // all that is written.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
          std::fprintf(stderr, "selenara: %s\n", qPrintable(text));
      });
  QGuiApplication app(argc, argv);
  qInstallMessageHandler(previous);
  std::vector<LunarSite> sites;
  if (request->options.labels) {
    const FeatureTableLoad& table = ShippedFeatureTable::Load();
    if (!table.ok) std::fprintf(stderr, "selenara: %s\n", table.error.c_str());
    const FeatureCatalog catalog = LoadFeatureCatalog(
        NativePath(ProgramFolder::Path()), table.ok ? table.rows : std::vector<MapFeature>{});
    for (const std::string& error : catalog.errors)
      std::fprintf(stderr, "selenara: %s\n", error.c_str());
    sites = LunarSitesFrom(catalog.features);
  }
  return RenderAndWrite(*request, sites, std::cerr);
}
