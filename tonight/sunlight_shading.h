#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "map/relief_renderer.h"

class TonightInstant;

// "Sunlight": the whole-disc picture lit for the Tonight instant, handed to the map canvas to show
// over its unchanged persistent image, so hover, clicks, overlays and Clear work on exactly the
// picture they always do.
class SunlightShading : public QObject {
  Q_OBJECT

 public:
  // The night side keeps this share of its brightness: dim, but features stay findable.
  static constexpr double kNightLevel = 0.4;

  // Shows the lit picture over the background picture it belongs to; two null pictures take
  // the shading away.
  using Show = std::function<void(const QImage& background, const QImage& shaded)>;

  // wholeDisc gives the built-in picture; it is asked for on first use, not at start-up.
  SunlightShading(Show show, std::function<QImage()> wholeDisc, TonightInstant& instant,
                  std::function<void(const QString&)> problem, QObject* parent = nullptr);

  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // Shadows cast by the relief (on by default) and the amber line along the geometric
  // terminator (off by default: the shadows show where the terminator runs).
  void SetShadows(bool on);
  bool Shadows() const { return shadows_; }
  void SetTerminatorLine(bool on);
  bool TerminatorLine() const { return terminatorLine_; }

  // The whole-disc picture lit for the current instant (prepares the tables on first use).
  QImage ShadedPicture();

  // Where a pixel centre of the whole-disc picture lies on the Moon, by the map's projection.
  static std::optional<SurfacePoint> WholeDiscPixelToSurface(double px, double py);
  // The same as one linear map.
  static OrthographicMap WholeDiscMap();

 private:
  void Update();
  bool Prepare();

  Show show_;
  std::function<QImage()> wholeDiscSource_;
  QImage wholeDisc_;
  TonightInstant& instant_;
  std::function<void(const QString&)> problem_;
  ReliefRenderer renderer_;
  bool enabled_ = false;
  bool shadows_ = true;
  bool terminatorLine_ = false;
  bool failed_ = false;
};
