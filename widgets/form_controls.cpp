/*
 * Creates and places controls in twips. Each control is converted to pixels at the primary
 * screen's logical DPI, so at 96 dpi a width of 1440 twips becomes 96 pixels.
 */
#include "widgets/form_controls.h"

#include <QPushButton>
#include <QRadioButton>

#include "widgets/twips.h"

namespace Form {

void Place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(Twips::Rect(left, top, width, height));
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // Labels and frames draw with WindowText, text fields with Text and buttons with ButtonText, so
  // all three are set to cover every kind of control.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

void Fill(QWidget* widget, const QColor& background) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, background);
  widget->setPalette(palette);
  // A child widget paints no background of its own unless this is set, and without it the Window
  // colour would not show.
  widget->setAutoFillBackground(true);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width, int height) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  // The object name matches the designed name, so code can look the control up with findChild.
  button->setObjectName(QString::fromLatin1(name));
  Place(button, left, top, width, height);
  return button;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, int left, int top, int width,
                         int height) {
  auto* option = new QRadioButton(parent);
  option->setObjectName(QString::fromLatin1(name));
  Place(option, left, top, width, height);
  return option;
}

}  // namespace Form
