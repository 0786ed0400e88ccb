#pragma once

#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "map/disc_view.h"
#include "map/relief_renderer.h"

// The Moon as it will look: the globe textures relit for the instant, with its libration, axis
// and phase, in the chosen orientation. Hovering names the feature under the cursor.
class TonightMoonView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSizePixels = 360;

  explicit TonightMoonView(QWidget* parent = nullptr);

  void SetSites(const std::vector<LunarSite>* sites) { sites_ = sites; }
  // Redraws for the figures; skyTurnDeg turns the picture as it stands in the sky (0: not).
  void Show(const MoonFigures& figures, DiscOrientation orientation, double skyTurnDeg);
  // Shadows cast by the relief (on by default); redraws the last picture.
  void SetShadows(bool on);
  bool Shadows() const { return shadows_; }

  // The feature named at a widget position, or "" for none; the widget's own hover uses it.
  std::string NameAt(const QPoint& position) const;
  const DiscView& View() const { return view_; }
  const QImage& Picture() const { return picture_; }
  // Set when the globe textures could not be read; the picture stays black.
  const QString& Problem() const { return problem_; }

 signals:
  void Hovered(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool NeedsPrepare(const DiscView& view) const;

  const std::vector<LunarSite>* sites_ = nullptr;
  DiscView view_;
  DiscView preparedView_;
  ReliefRenderer renderer_;
  MoonFigures figures_;
  QImage picture_;
  QString problem_;
  bool shadows_ = true;
  bool shown_ = false;
};
