#pragma once

#include <QDialog>

// F1: what each control does, the keys, and the rules that may look like mistakes at first.
class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // The help as shown, for tests and the window.
  static QString Text();
};
