#pragma once

#include <string>
#include <vector>

#include "features/moon_projection.h"
#include "tools/imagery/control_points.h"

// Weighted least-squares fit of the view geometry (B0, L0, P) to control points.
class ProjectionFit {
 public:
  struct Result {
    MoonProjection::ViewGeometry view;
    double standardErrorDeg[3] = {0, 0, 0};  // B0, L0, P
    double reducedChiSquare = 0;
  };

  explicit ProjectionFit(std::vector<ControlPoint> points) : points_(std::move(points)) {}

  Result Fit(const MoonProjection::ViewGeometry& start) const;

  // A Markdown report of the residuals of every point and group under the given geometries.
  // Fits of single groups, to show how far the groups agree.
  struct GroupFit {
    std::string groups;
    Result result;
  };
  std::string Report(const Result& fitted, const std::vector<GroupFit>& groupFits,
                     const MoonProjection::ViewGeometry& shipped,
                     const MoonProjection::ViewGeometry& planning) const;

 private:
  double WeightedSquares(const MoonProjection::ViewGeometry& view) const;

  std::vector<ControlPoint> points_;
};
