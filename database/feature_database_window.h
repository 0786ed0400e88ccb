#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

// The database window: one category of lunar features or reference data at a time, in a
// five-column grid that the user reads but cannot edit. Created afresh at every "Database"
// click and destroyed when closed.
class FeatureDatabaseWindow : public QDialog {
  Q_OBJECT

 public:
  explicit FeatureDatabaseWindow(QWidget* parent = nullptr);

  // Appends the rows of a category file ("\data\moondata.00N") to the grid. A file that
  // cannot be read is named in the window; the grid keeps what it has.
  void LoadCategoryFile(const std::string& relativePath);

  // Empties the grid down to one blank row.
  void ClearGrid();

  // The notice naming a file that could not be read; empty after a good load.
  QString ProblemText() const;

  // A row of the craters, maria, mountains or other-features list that the user chose with
  // a double-click or Enter, which also closes the window so the map can show it.
  struct ChosenRow {
    int categoryFile = 0;  // 1..4: "\data\moondata.00N"
    int fileRow = 0;       // the row's place in that file, from 0
  };
  std::optional<ChosenRow> Chosen() const { return chosen_; }
  // Chooses the grid row (as a double-click on it does); rows of other lists and the blank
  // first row are not features and choose nothing.
  void ChooseRow(int gridRow);

  // Column captions.
  QLabel* nameHeading = nullptr;
  QLabel* latitudeHeading = nullptr;
  QLabel* longitudeHeading = nullptr;
  QLabel* diameterHeading = nullptr;
  QLabel* descriptionHeading = nullptr;

  QFrame* buttonPanel = nullptr;
  QTableWidget* featureGrid = nullptr;

  QPushButton* quitButton = nullptr;      // Quit
  QPushButton* mareButton = nullptr;      // Mare
  QPushButton* monsButton = nullptr;      // Mons
  QPushButton* cratersButton = nullptr;   // Craters
  QPushButton* otherButton = nullptr;     // Other
  QPushButton* generalButton = nullptr;   // General
  QPushButton* missionsButton = nullptr;  // Missions

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Category;
  static const Category kCategories[];

  void BuildLayout();
  void ShowCategory(const Category& category);
  void SetColumnWidths(const Category& category);
  void ApplyResizeRule();
  void ShowProblem(const QString& text);

  QLabel* problem_ = nullptr;
  int shownFile_ = 0;     // 1..6, the category file the grid lists
  int firstFileRow_ = 0;  // the grid row of that file's first row
  std::optional<ChosenRow> chosen_;
  bool applyingResizeRule_ = false;
};
