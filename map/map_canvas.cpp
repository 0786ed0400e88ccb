#include "map/map_canvas.h"

#include <QPainter>

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapCanvas::SetPicture(const QImage& picture) {
  image_ = QImage(size(), QImage::Format_RGB32);
  image_.fill(Qt::black);
  QPainter painter(&image_);
  painter.drawImage(0, 0, picture);
  update();
}

void MapCanvas::Repaint() { update(); }

void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(0, 0, image_);
}
