#pragma once

#include <QImage>
#include <QWidget>

// The map canvas: a persistent image that the widget repaints from.
class MapCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit MapCanvas(QWidget* parent = nullptr);

  // Replaces the background picture; every drawing is discarded.
  void SetPicture(const QImage& picture);

  // Shows the persistent image again; erases nothing.
  void Repaint();

  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};
