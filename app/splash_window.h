#pragma once

#include <memory>

#include "widgets/form_scaler.h"

#include <QWidget>

class LinkLabel;
class QLabel;
class QPushButton;

// The first window of the program: the vendor's shop, maximised and kept out of the task bar,
// with the button that opens the main window.
class Splash : public QWidget {
  Q_OBJECT

 public:
  explicit Splash(QWidget* parent = nullptr);

  // Covers the screen it is on.
  void ShowMaximised();

  LinkLabel* Picture1 = nullptr;    // banner, opens the index page
  QLabel* Label1 = nullptr;         // advertising line
  QLabel* Image1 = nullptr;         // binoculars
  QLabel* Image2 = nullptr;         // full Moon
  QLabel* Image3 = nullptr;         // telescope
  QLabel* Image4 = nullptr;         // book cover
  QLabel* Label4 = nullptr;         // "Visit our website now"
  LinkLabel* Label3 = nullptr;      // web address, opens the home page
  QLabel* Label5 = nullptr;         // history
  QLabel* Label2 = nullptr;         // credits
  QPushButton* Command1 = nullptr;  // Start Selenara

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
