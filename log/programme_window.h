#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "ephemeris/feature_plan.h"

class LogBook;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

// A programme worked through: how many of its items are seen, each item's last observation
// and its next good window from the place (worked out in the background), and whether
// Tonight marks its unseen items.
class ProgrammeWindow : public QWidget {
  Q_OBJECT

 public:
  ProgrammeWindow(LogBook& book, QWidget* parent = nullptr);
  ~ProgrammeWindow() override;

  // "Log this..." on an item: a new entry for the catalogue feature.
  void SetLogFeature(std::function<void(std::size_t)> log) { log_ = std::move(log); }

  void ShowProgramme(const QString& name);
  QTableWidget* Items() const { return items_; }
  QLabel* Progress() const { return progress_; }
  // True once every item's next window has been worked out.
  bool WindowsDone() const { return windowsDone_; }

 signals:
  void WindowsWorkedOut();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void StartWindows();
  void StopWindows();
  void ShowWindow(int generation, int row, std::optional<PlanWindow> window);
  void ShowMenu(const QPoint& at);

  LogBook& book_;
  std::function<void(std::size_t)> log_;
  QComboBox* choice_ = nullptr;
  QLabel* description_ = nullptr;
  QLabel* progress_ = nullptr;
  QCheckBox* markTonight_ = nullptr;
  QTableWidget* items_ = nullptr;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  int generation_ = 0;
  int pending_ = 0;
  bool windowsDone_ = false;
};
