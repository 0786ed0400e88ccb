#pragma once

#include <QWidget>
#include <cstddef>
#include <set>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "tonight/tonight_report.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// "On the terminator": the best features per side, "Show all" for the rest, the maria and basins
// in a line of their own, and at full Moon the bright ray systems and albedo features instead.
class TerminatorLists : public QWidget {
  Q_OBJECT

 public:
  explicit TerminatorLists(QWidget* parent = nullptr);

  void Show(const TonightSummary& summary, const std::vector<NamedFeature>& sites);
  // Marks these sites (indices into the sites shown) as a programme's items not yet seen; an
  // empty programme marks none.
  void SetMarks(const QString& programme, std::set<std::size_t> unseen);

  // Each item's data is the index into the sites last shown.
  QListWidget* SunriseList() const { return sunrise_; }
  QListWidget* SunsetList() const { return sunset_; }
  QListWidget* BrightList() const { return bright_; }

 signals:
  void FeatureChosen(std::size_t siteIndex);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Fill();
  // The entries left out by default, greyed in the palette's colour for disabled text.
  void GreyLeftOut();
  void Chosen(QListWidgetItem* item);

  QListWidgetItem* Marked(QListWidgetItem* item, std::size_t siteIndex) const;

  const TonightSummary* summary_ = nullptr;
  QString markedProgramme_;
  std::set<std::size_t> unseen_;
  const std::vector<NamedFeature>* sites_ = nullptr;

  QWidget* sides_ = nullptr;
  QListWidget* sunrise_ = nullptr;
  QListWidget* sunset_ = nullptr;
  QCheckBox* showAll_ = nullptr;
  QLabel* maria_ = nullptr;
  QLabel* marksLegend_ = nullptr;
  QWidget* fullMoon_ = nullptr;
  QListWidget* bright_ = nullptr;
};
