#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "tonight/moon_picture.h"

// `selenara --render FILE.png --at YYYY-MM-DDTHH:MM:SSZ [--lat DEG --lon DEG] [--size N]
// [--orientation north|south|mirrored] [--labels] [--no-shadows]`: writes the relit Moon as
// seen from that place, the disc filling the square picture, without opening a window.

constexpr int kSmallestRenderPixels = 64;
constexpr int kLargestRenderPixels = 8192;

struct RenderRequest {
  std::string path;
  Instant instant;
  ObserverSite site;
  MoonPictureOptions options;
};

// Reads the arguments after the program name; on a fault writes one line naming the argument.
std::optional<RenderRequest> ParseRenderRequest(const std::vector<std::string>& args,
                                                std::ostream& err);

// Renders and writes the picture through a temporary file renamed at the end, so a failed run
// leaves no half-written picture. Returns the exit status: 0 written, 2 for bad arguments or a
// picture that cannot be written, with one line on `err`.
int RunRenderPicture(const std::vector<std::string>& args, const std::vector<NamedFeature>& sites,
                     std::ostream& err);

// The same for arguments already read.
int RenderAndWrite(const RenderRequest& request, const std::vector<NamedFeature>& sites,
                   std::ostream& err);

// The whole mode: makes the application object, reads the feature table, runs.
int RenderPictureMain(int argc, char* argv[], const std::vector<std::string>& args);
