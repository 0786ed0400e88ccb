#pragma once

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QWidget>
#include <vector>

// Lays a form out again at a uniform scale: every control's designed place and size and its
// font's size multiplied by the same factor, pictures drawn to their scaled boxes. The design
// is read once, when the scaler is made, so scaling never drifts. The pictures of
// `ownPictures` are their owners' to scale (they change as the program runs).
class FormScaler {
 public:
  explicit FormScaler(QWidget* form, const QList<const QWidget*>& ownPictures = {});

  void Apply(double scale);
  double Scale() const { return scale_; }

 private:
  struct Control {
    QWidget* widget;
    QRect geometry;
    QFont font;
    bool ownFont;
    QPixmap picture;  // a label's own picture, at its designed size
  };
  std::vector<Control> controls_;
  double scale_ = 1.0;
};
