#pragma once

#include <functional>

class QWidget;

// Escape pressed anywhere in the window, and not taken by the control that has the focus (an
// open list, a line being edited), runs the action: closing the window, as a dialog does.
void OnEscape(QWidget* window, std::function<void()> action);
