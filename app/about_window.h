#pragma once

#include <QDialog>

class LinkLabel;
class QLabel;
class QPushButton;

// The borderless About box: title picture, version and a link to the vendor's home page.
// Hidden, not destroyed, by OK.
class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  QLabel* Picture = nullptr;       // the title picture covering the window
  QLabel* versionLabel = nullptr;  // version
  LinkLabel* webAddressLink = nullptr;
  QPushButton* okButton = nullptr;  // OK

 public slots:
  void Ok();
};
