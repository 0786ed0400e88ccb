#pragma once

#include <initializer_list>

class QWidget;

// What a screen reader says for a control, and its tooltip: the accessible name, and the
// description that is shown as the tooltip and read as the accessible description.
struct ControlDescription {
  const char* objectName;
  const char* name;         // "" keeps the control's own (its caption)
  const char* description;  // also the tooltip
};

// Gives each named control below the root its name and description; a name not found is
// skipped, so one table can serve a window whose parts are made later.
void DescribeControls(QWidget* root, std::initializer_list<ControlDescription> table);
