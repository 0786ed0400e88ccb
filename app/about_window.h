#pragma once

#include <QDialog>

class LinkLabel;
class QLabel;
class QPushButton;

// The borderless About box: title picture, version and a link to the vendor's home page.
// Hidden, not destroyed, by OK.
class About : public QDialog {
  Q_OBJECT

 public:
  explicit About(QWidget* parent = nullptr);

  QLabel* Picture = nullptr;  // the title picture covering the window
  QLabel* Label1 = nullptr;   // version
  LinkLabel* Label2 = nullptr;
  QPushButton* Command1 = nullptr;  // OK

 public slots:
  void Ok();
};
