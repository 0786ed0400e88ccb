#pragma once

class QPushButton;
class QString;
class QWidget;

// A "Close" button at the foot of a window laid out in a column, right-aligned, and Escape
// closing the window as the button does.
QPushButton* AddCloseButton(QWidget* window, const QString& objectName);
