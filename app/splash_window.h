#pragma once

#include <memory>

#include "widgets/form_scaler.h"

#include <QWidget>

class LinkLabel;
class QLabel;
class QPushButton;

// The first window of the program: the vendor's shop, maximised and kept out of the task bar,
// with the button that opens the main window.
class SplashWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SplashWindow(QWidget* parent = nullptr);

  // Covers the screen it is on.
  void ShowMaximised();

  LinkLabel* bannerLink = nullptr;      // banner, opens the index page
  QLabel* advertisingLabel = nullptr;   // advertising line
  QLabel* binocularsPicture = nullptr;  // binoculars
  QLabel* fullMoonPicture = nullptr;    // full Moon
  QLabel* telescopePicture = nullptr;   // telescope
  QLabel* bookCoverPicture = nullptr;   // book cover
  QLabel* visitWebsiteLabel = nullptr;  // "Visit our website now"
  LinkLabel* webAddressLink = nullptr;  // web address, opens the home page
  QLabel* historyLabel = nullptr;       // history
  QLabel* creditsLabel = nullptr;       // credits
  QPushButton* startButton = nullptr;   // Start Selenara

 signals:
  // "Start Selenara": the main window is to be shown; the splash closes itself after this.
  void StartRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Start();

  QWidget* stage_ = nullptr;  // the designed layout, centred in the maximised window
  std::unique_ptr<FormScaler> scaler_;
  bool started_ = false;
};
