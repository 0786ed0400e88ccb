#pragma once

#include <QWidget>
#include <vector>

#include "ephemeris/feature_plan.h"
#include "features/feature_catalog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class TonightInstant;

// "When to see it": the coming windows when a feature is well placed for the Tonight place,
// from the Tonight instant on. Activating a row moves Tonight to the window's start.
class FeaturePlanWindow : public QWidget {
  Q_OBJECT

 public:
  FeaturePlanWindow(TonightInstant& instant, const std::vector<NamedFeature>& features,
                    QWidget* parent = nullptr);

  // Plans for the feature (an index into the features), from the Tonight instant on.
  void ShowFeature(std::size_t feature);
  // The feature shown, if any, and its windows.
  const NamedFeature* Feature() const;
  const std::vector<PlanWindow>& Windows() const { return windows_; }
  QTreeWidget* List() const { return list_; }
  // Writes the windows shown as an iCalendar file, through a temporary file; false with a
  // message naming the file.
  bool ExportCalendar(const QString& path, QString* problem) const;

 private:
  void NameEntered();
  void Recompute();
  void RowChosen(QTreeWidgetItem* item);
  void ExportChosen();

  TonightInstant& instant_;
  const std::vector<NamedFeature>& features_;
  std::ptrdiff_t feature_ = -1;
  std::vector<PlanWindow> windows_;

  QLineEdit* name_ = nullptr;
  QSpinBox* days_ = nullptr;
  QLabel* summary_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* export_ = nullptr;
};
