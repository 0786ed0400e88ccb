#pragma once

#include <QColor>

class QPushButton;
class QRadioButton;
class QWidget;

// The small vocabulary every window is laid out with: controls placed in twips, named as
// designed (also as their Qt object names).
namespace Form {

// Sets the geometry from twips.
void Place(QWidget* widget, int left, int top, int width, int height);

// Text colour of a label, frame or button.
void SetTextColour(QWidget* widget, const QColor& colour);

// Opaque background in a colour.
void Fill(QWidget* widget, const QColor& background);

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int top,
                        int width, int height);

// An option button without a caption; its label stands beside it.
QRadioButton* MakeOption(QWidget* parent, const char* name, int left, int top, int width,
                         int height);

}  // namespace Form
