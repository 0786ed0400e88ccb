#pragma once

#include <QImage>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "map/disc_view.h"
#include "map/relief_renderer.h"

// The Moon as it will look: the globe textures relit for the instant, with its libration, axis
// and phase, in the chosen orientation. Hovering names the feature under the cursor. The wheel
// and the + and - keys zoom (up to the albedo texture's own resolution), dragging pans,
// a double-click centres the point, a click selects the feature as the lists do; zoomed in,
// features are named as the scale allows.
class QTimer;

class TonightMoonView : public QWidget {
  Q_OBJECT

 public:
  // The size the view has in Tonight, where it is fixed.
  static constexpr int kSizePixels = 360;
  // One wheel notch or key press zooms by this factor.
  static constexpr double kZoomStep = 1.25;
  // The exact picture follows this long after the last zoom step (ms); until then the last
  // picture is shown resampled to the new scale.
  static constexpr int kRefineDelayMs = 100;

  explicit TonightMoonView(QWidget* parent = nullptr);

  // Lets the view grow with its window (no smaller than `minimum`); the disc fills the shorter
  // side at zoom 1 and the picture is prepared afresh for each new size.
  void SetResizable(const QSize& minimum);

  void SetSites(const std::vector<NamedFeature>* sites) { sites_ = sites; }
  // Redraws for the figures; skyTurnDeg turns the picture as it stands in the sky (0: not).
  void Show(const MoonFigures& figures, DiscOrientation orientation, double skyTurnDeg);
  // Shadows cast by the relief (on by default); redraws the last picture.
  void SetShadows(bool on);
  bool Shadows() const { return shadows_; }
  // Features named once zoomed in (on by default); redraws the last picture.
  void SetNames(bool on);
  // Zoom 1 shows the whole disc; larger zooms magnify about the widget point `anchor`, keeping
  // the ground under it in place.
  void ZoomAt(double zoom, const QPointF& anchor);
  double Zoom() const { return zoom_; }
  // The largest zoom: one albedo texture pixel to a screen pixel at the disc's centre.
  double MaxZoom() const;
  // Moves the picture by a widget offset (the disc stays partly in view).
  void PanBy(const QPointF& offset);
  // A zoom step shows the resampled picture and the exact one is still to come.
  bool Refining() const;
  // Draws the exact picture now if it is still to come.
  void Refine();

  // The feature named at a widget position, or "" for none; the widget's own hover uses it.
  std::string NameAt(const QPoint& position) const;
  const DiscView& View() const { return view_; }
  const QImage& Picture() const { return picture_; }
  // Set when the globe textures could not be read; the picture stays black.
  const QString& Problem() const { return problem_; }

 signals:
  void Hovered(const QString& text);
  // A click on a named feature: its index in the sites.
  void SiteClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SizePictures(const QSize& size);
  // The disc's radius at zoom 1: the shorter side less a margin.
  double WholeDiscRadius() const;
  QPointF PictureCentre() const;
  // The prepared tables show the same ground as the view would, up to a move of the centre.
  bool SameGround(const DiscView& view) const;
  void Redraw();
  // Keeps the disc partly in view at the current zoom.
  void ClampPan();
  // The view for the current zoom and pan, the ground as last shown.
  DiscView ZoomedView() const;
  // At once: the last exact picture resampled to the current zoom and pan.
  void Preview();
  // A small picture of the whole disc for what the exact picture does not cover.
  void UpdateWholeDisc(const ReliefRenderer::Lighting& lighting);
  // The smallest site whose outline holds the widget position, or none.
  const NamedFeature* FeatureAt(const QPoint& position) const;

  const std::vector<NamedFeature>* sites_ = nullptr;
  DiscView view_;
  DiscView preparedView_;
  ReliefRenderer renderer_;
  MoonFigures figures_;
  QImage picture_;
  // The last exact picture without names and as shown, and the view it was drawn for.
  QImage globe_, exact_;
  DiscView globeView_;
  // The whole disc for the same ground and light, small; empty until needed.
  QImage wholeDisc_;
  DiscView wholeDiscView_;
  std::optional<ReliefRenderer::Lighting> wholeDiscLighting_;
  ReliefRenderer wholeDiscRenderer_;
  QTimer* refineTimer_ = nullptr;
  QString problem_;
  bool shadows_ = true;
  bool names_ = true;
  bool shown_ = false;
  double zoom_ = 1.0;
  QPointF pan_;  // the disc centre's offset from the widget centre, pixels
  QPoint pressAt_, dragFrom_;
  bool pressed_ = false, dragged_ = false;
};
