#pragma once

#include <QFont>
#include <QLabel>

// A label (or picture) that opens something when clicked, with the link cursor over it.
class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(QWidget* parent = nullptr);

  // Shows the text in the given font, made smaller where needed so that it fits the label's
  // width whole; an address cut short would be no use.
  void SetLinkText(const QString& text, const QFont& font);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitFont();

  QFont designedFont_;
  bool pressed_ = false;
};
