/*
 * Turns the `--render` arguments into a RenderRequest and writes the relit Moon as a PNG file.
 * ParseRenderRequest checks the arguments in a fixed order and stops at the first fault with one
 * line. RenderAndWrite opens the destination first, then computes the Moon's figures for the
 * instant and site, renders them and writes through UserFileSave, cancelling the save on any
 * failure. RenderPictureMain wraps this for the command-line mode: it selects an off-screen
 * platform, keeps only critical and fatal Qt messages, and loads the feature catalog only when
 * labels are asked for. RunRenderPicture takes the same path for a caller that already holds the
 * sites.
 */
#include "tonight/render_command.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "features/feature_catalog.h"
#include "map/shipped_feature_table.h"
#include "text/message_excerpt.h"
#include "time/instant.h"
#include "tonight/command_arguments.h"
#include "tonight/tonight_day.h"
#include "widgets/program_folder.h"
#include "widgets/user_file_save.h"

namespace {
constexpr char kRenderFlag[] = "--render";
// On Qt's scale 0..100 (below about 10 the pixels are stored as they are): 25 writes a 1024 px
// picture three times as fast as the default (60 against 170 ms) and no larger.
constexpr int kPngCompression = 25;
}  // namespace

std::optional<RenderRequest> ParseRenderRequest(const std::vector<std::string>& args,
                                                std::ostream& err) {
  // Five options take a value and two are bare flags. A null result returns at once, and no
  // further line is written here.
  const std::optional<CommandArguments> a =
      ReadCommandArguments(args, {kRenderFlag, "--at", "--lat", "--lon", "--size", "--orientation"},
                           {"--labels", "--no-shadows"}, err);
  if (!a) return std::nullopt;
  RenderRequest request;
  request.options.labels = a->flags.count("--labels") > 0;
  // Only switches shadows off. Without the flag, the options keep their own default.
  if (a->flags.count("--no-shadows")) request.options.shadows = false;
  // Refuses both a missing `--render` and an empty value. The short-circuit means at() only runs
  // once Has has found the key.
  if (!a->Has(kRenderFlag) || a->values.at(kRenderFlag).empty()) {
    err << "selenara: --render needs a file name\n";
    return std::nullopt;
  }
  request.path = a->values.at(kRenderFlag);
  if (!a->Has("--at")) {
    err << "selenara: --render needs --at YYYY-MM-DDTHH:MM:SSZ\n";
    return std::nullopt;
  }
  const std::string& atText = a->values.at("--at");
  // Text that Instant cannot read is echoed back through MessageExcerpt, which keeps the line
  // short.
  const std::optional<Instant> at = Instant::FromIsoText(atText);
  if (!at) {
    err << "selenara: --at: expected YYYY-MM-DDTHH:MM:SSZ, got \"" << MessageExcerpt(atText)
        << "\"\n";
    return std::nullopt;
  }
  request.instant = *at;
  // The current size is passed as the fallback, so without `--size` the options keep their own
  // size. A value outside 64..8192, such as 10000, is refused.
  const std::optional<int> size = ReadWholeOption(
      *a, "--size", kSmallestRenderPixels, kLargestRenderPixels, request.options.sizePixels, err);
  if (!size) return std::nullopt;
  request.options.sizePixels = *size;
  // The request's own site is the fallback when `--lat` and `--lon` are absent.
  const std::optional<ObserverSite> site = ReadSiteOptions(*a, request.site, err);
  if (!site) return std::nullopt;
  request.site = *site;
  // The match is exact, so "North" or "NORTH" is refused with the allowed words.
  if (a->Has("--orientation")) {
    const std::string& orientation = a->values.at("--orientation");
    if (orientation == "north") {
      request.options.orientation = DiscOrientation::NorthUp;
    } else if (orientation == "south") {
      request.options.orientation = DiscOrientation::SouthUp;
    } else if (orientation == "mirrored") {
      request.options.orientation = DiscOrientation::Mirrored;
    } else {
      err << "selenara: --orientation: expected north, south or mirrored, got \""
          << MessageExcerpt(orientation) << "\"\n";
      return std::nullopt;
    }
  }
  return request;
}

int RunRenderPicture(const std::vector<std::string>& args, const std::vector<NamedFeature>& sites,
                     std::ostream& err) {
  // A parse fault returns 2 before any file is opened.
  const std::optional<RenderRequest> request = ParseRenderRequest(args, err);
  if (!request) return 2;
  return RenderAndWrite(*request, sites, err);
}

int RenderAndWrite(const RenderRequest& request, const std::vector<NamedFeature>& sites,
                   std::ostream& err) {
  // Used both when the file cannot be begun and when the write or commit fails, so both cases
  // print the same line with the save's own reason.
  const auto cannotWrite = [&](const UserFileSave& file) {
    err << "selenara: " << MessageExcerpt(request.path) << ": cannot write ("
        << file.Reason().toStdString() << ")\n";
  };
  // Opened before the work so an unwritable place is refused at once.
  UserFileSave file(QString::fromStdString(request.path));
  if (!file.Begin()) {
    cannotWrite(file);
    return 2;
  }
  const MoonFigures figures = ComputeMoonFigures(request.instant, request.site);
  QString problem;
  const QImage picture = RenderMoonPicture(figures, request.options, sites, &problem);
  // A null picture means rendering failed. Its own problem text is printed instead of a file
  // fault, and the save is cancelled so no file is left behind.
  if (picture.isNull()) {
    file.Cancel();
    err << "selenara: " << problem.toStdString() << '\n';
    return 2;
  }
  // The writer writes straight into the pending save. A failure in either the write or the commit
  // cancels the save, so the destination is never left half written.
  QImageWriter writer(&file, "PNG");
  writer.setCompression(kPngCompression);
  if (!writer.write(picture) || !file.Commit()) {
    file.Cancel();
    cannotWrite(file);
    return 2;
  }
  return 0;
}

int RenderPictureMain(int argc, char* argv[], const std::vector<std::string>& args) {
  // Bad arguments are refused before anything else starts.
  const std::optional<RenderRequest> request = ParseRenderRequest(args, std::cerr);
  if (!request) return 2;
  // A picture needs fonts for its labels but no screen. The off-screen platform's start-up
  // notes (a missing runtime folder) and the PNG library's own complaint on a failed write are
  // no concern of a picture: the one line on a fault is all that is written.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The lambda captures nothing, so it converts to the plain function pointer that
  // qInstallMessageHandler takes.
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
          std::fprintf(stderr, "selenara: %s\n", qPrintable(text));
      });
  // Declared before `app`, so it is destroyed after it: the previous handler comes back on every
  // return, and messages during the application's teardown are still filtered.
  struct Restore {
    QtMessageHandler handler;
    ~Restore() { qInstallMessageHandler(handler); }
  } restore{previous};
  QGuiApplication app(argc, argv);
  // Stays empty without `--labels`, so no sites reach the renderer.
  FeatureCatalog catalog;  // empty without labels
  if (request->options.labels) {
    const FeatureTableLoad& table = ShippedFeatureTable::Load();
    // A table fault is printed, but the catalog still loads with no rows. Neither that fault nor
    // the catalog's own errors change the exit status.
    if (!table.ok) std::fprintf(stderr, "selenara: %s\n", table.error.c_str());
    catalog = LoadFeatureCatalog(NativePath(ProgramFolder::Path()),
                                 table.ok ? table.rows : std::vector<MapEntry>{});
    for (const std::string& error : catalog.errors)
      std::fprintf(stderr, "selenara: %s\n", error.c_str());
  }
  return RenderAndWrite(*request, catalog.features, std::cerr);
}
