/*
 * A read-only dialog that lists one category file at a time in a five-column grid, picked by six
 * buttons described in the kCategories table. A button click clears the grid, sets the captions
 * and column widths, then loads that file. LoadCategoryFile appends rows and records shownFile_
 * and firstFileRow_, so ChooseRow can turn a grid row back into a file row, store it in chosen_
 * and close the window. All geometry is in twips. ApplyResizeRule runs on every show and resize:
 * it enforces the minimum outer size, then places the panel, grid, notice and buttons from the
 * inner size.
 */
#include "database/feature_database_window.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>

#include "features/category_file.h"
#include "widgets/control_descriptions.h"
#include "widgets/fonts.h"
#include "widgets/form_controls.h"
#include "widgets/latin1_text.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {

using Form::MakeButton;
using Form::Place;

// Designed placement and size, twips; the resize rule raises the height at once.
constexpr int kStartLeft = 135;
// Window position and size in twips, applied once in BuildLayout before any resize rule runs.
constexpr int kStartTop = 705;
constexpr int kStartWidth = 7650;
constexpr int kStartHeight = 2580;

// Smallest outer size the window keeps, twips.
constexpr int kMinimumOuterWidth = 6300;
// Outer size, frame included; ApplyResizeRule subtracts the frame before using it as the widget's
// minimum.
constexpr int kMinimumOuterHeight = 2900;

// Resize rule, twips: the panel leaves room for the buttons below it, the grid sits inset in
// the panel, and the buttons follow the bottom edge.
constexpr int kPanelTop = 360;
// Panel height is the inner height less this; e.g. an inner height of 2580 gives a panel of 1680
// and a grid of 1435.
constexpr int kPanelHeightLess = 900;
constexpr int kGridInset = 120;
constexpr int kGridWidthLess = 300;
constexpr int kGridHeightLess = 245;
constexpr int kQuitFromRight = 1100;
constexpr int kQuitFromBottom = 430;
constexpr int kCategoryFromBottom = 400;
constexpr int kCategoryButtonTop = 2160;  // as laid out, before the first resize
constexpr int kCategoryButtonWidth = 855;
constexpr int kCategoryButtonHeight = 255;
// Quit's designed left, used only until the first resize rule moves it from the right edge.
constexpr int kQuitLeft = 6480;
constexpr int kQuitWidth = 975;
constexpr int kQuitHeight = 375;

// Columns 1 to 4 are the same for every category; column 0 varies.
constexpr int kOtherColumnWidths[CategoryFile::kColumns - 1] = {1080, 1080, 1000, 4340};

// Used both at window load and in the Craters entry of kCategories, so both loads match.
constexpr char kCratersFile[] = "\\data\\moondata.001";
constexpr char kCratersCaption[] = "Crater";
constexpr int kCratersFirstColumn = 1500;

// A row as tall as the text with a little air, as in a compact list.
constexpr int kRowPaddingPixels = 4;

// The notice naming an unreadable file keeps clear of the grid's edges and scroll bar.
constexpr int kNoticeInsetPixels = 8;

// The most of a cell shown in the grid and its tooltip.
constexpr qsizetype kCellCharacterLimit = 4000;

// Shared by the caption backgrounds and paintEvent, so labels blend into the painted ground.
const QColor kWindowGrey(192, 192, 192);
const QColor kCaptionBlue(0, 0, 255);
const QColor kProblemRed(160, 0, 0);

// One heading: a pointer to the public label member it fills, its object name, its text and its
// twips rectangle.
struct Caption {
  QLabel* FeatureDatabaseWindow::*member;
  const char* name;
  const char* text;
  int left, top, width, height;
};
// The five headings; ShowCategory shows or hides them together, and only the first one's text
// changes per category.
constexpr Caption kCaptions[] = {
    {&FeatureDatabaseWindow::nameHeading, "Label1", "Crater", 120, 120, 1455, 255},
    {&FeatureDatabaseWindow::latitudeHeading, "Label2", "Latitude", 1680, 120, 855, 255},
    {&FeatureDatabaseWindow::longitudeHeading, "Label3", "Longitude", 2760, 120, 975, 255},
    {&FeatureDatabaseWindow::diameterHeading, "Label4", "Diam Kms", 3840, 120, 855, 255},
    {&FeatureDatabaseWindow::descriptionHeading, "Label5", "Description", 4920, 120, 1215, 255},
};

// The cut is made on the file's bytes before conversion: a 5000-byte cell keeps its first 4000 and
// gains an ellipsis.
QString Cell(const std::string& bytes) {
  // Laying out a cell of megabytes stalls every repaint; the longest shipped cell is a few
  // hundred characters.
  if (bytes.size() > kCellCharacterLimit) {
    return Latin1Text(bytes.substr(0, kCellCharacterLimit)) + QChar(0x2026);  // "…"
  }
  return Latin1Text(bytes);
}

// The N of "\data\moondata.00N"; 0 for another path.
int CategoryNumber(const std::string& relativePath) {
  // Paths must be this stem plus exactly one character; "\data\moondata.0012" fails the length
  // test and gives 0.
  static const std::string kStem = "\\data\\moondata.00";
  if (relativePath.size() != kStem.size() + 1 ||
      relativePath.compare(0, kStem.size(), kStem) != 0) {
    return 0;
  }
  const char digit = relativePath.back();
  // Only '1' to '6' count, so "\data\moondata.007" also gives 0.
  return digit >= '1' && digit <= '6' ? digit - '0' : 0;
}

// Sets the cursor for the life of a load, then the ordinary arrow.
class BusyCursor {
 public:
  // The destructor restores the arrow even if a load returns early; copying is deleted so the
  // reset runs once.
  explicit BusyCursor(QWidget* window) : window_(window) { window_->setCursor(Qt::WaitCursor); }
  ~BusyCursor() { window_->setCursor(Qt::ArrowCursor); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  // Not owned; the window outlives the guard, which lives inside one ShowCategory call.
  QWidget* window_;
};

}  // namespace

// One row of kCategories: the button member to fill, its object name and caption, two left
// positions, the file, whether headings show, the first heading's text and the first column's
// width.
struct FeatureDatabaseWindow::Category {
  QPushButton* FeatureDatabaseWindow::*button;
  const char* name;
  const char* buttonCaption;
  int designedLeft;  // twips, as laid out
  int resizedLeft;   // twips, once the resize rule has run
  const char* file;
  // False for General and Missions, whose files hide all five headings.
  bool captionsShown;
  const char* firstCaption;
  int firstColumnWidth;  // twips
};

// The six category buttons, left to right.
const FeatureDatabaseWindow::Category FeatureDatabaseWindow::kCategories[] = {
    {&FeatureDatabaseWindow::mareButton, "Command2", "Mare", 120, 100, "\\data\\moondata.002", true,
     "Mare", 1500},
    {&FeatureDatabaseWindow::monsButton, "Command3", "Mons", 1080, 1100, "\\data\\moondata.003",
     true, "Mountain/s", 1500},
    {&FeatureDatabaseWindow::cratersButton, "Command4", "Craters", 2040, 2100, kCratersFile, true,
     kCratersCaption, kCratersFirstColumn},
    {&FeatureDatabaseWindow::otherButton, "Command5", "Other", 3000, 3100, "\\data\\moondata.004",
     true, "Feature", 1500},
    {&FeatureDatabaseWindow::generalButton, "Command6", "General", 3960, 4100,
     "\\data\\moondata.005", false, "Feature", 4000},
    {&FeatureDatabaseWindow::missionsButton, "Command7", "Missions", 4920, 5100,
     "\\data\\moondata.006", false, "Feature", 2000},
};

FeatureDatabaseWindow::FeatureDatabaseWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Craters"));
  setAttribute(Qt::WA_DeleteOnClose);  // every "Database" click starts afresh
  setWindowTitle(QStringLiteral("Selenara - Database"));
  BuildLayout();

  // Window load: the craters list below whatever rows the grid starts with (none).
  nameHeading->setText(QString::fromLatin1(kCratersCaption));
  // kCategories[2] is the Craters entry, so widths match a later click on Craters.
  SetColumnWidths(kCategories[2]);
  // The grid starts with no rows here, so firstFileRow_ becomes 0. After ShowCategory, ClearGrid
  // leaves a blank first row, so it becomes 1.
  LoadCategoryFile(kCratersFile);
  setCursor(Qt::ArrowCursor);
}

void FeatureDatabaseWindow::BuildLayout() {
  setFont(Fonts::Window());
  // The grey ground is painted, not set in the palette: a palette of its own would pass a
  // new palette key to every child, and the style's cached button and scroll-bar pictures,
  // keyed by it, would pile up with every window opened.
  setAttribute(Qt::WA_OpaquePaintEvent);
  move(Twips::ToPixels(kStartLeft), Twips::ToPixels(kStartTop));
  resize(Twips::Size(kStartWidth, kStartHeight));

  for (const Caption& caption : kCaptions) {
    // Each label gets its own palette with blue text on grey and fills its background, so it
    // paints its own grey.
    auto* label = new QLabel(QString::fromLatin1(caption.text), this);
    label->setObjectName(QString::fromLatin1(caption.name));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, kCaptionBlue);
    colours.setColor(QPalette::Window, kWindowGrey);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    Place(label, caption.left, caption.top, caption.width, caption.height);
    // Stores the label in the public member the table names, which ShowCategory and tests reach
    // later.
    this->*caption.member = label;
  }

  buttonPanel = new QFrame(this);
  buttonPanel->setObjectName(QStringLiteral("Panel3D1"));
  buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  buttonPanel->setLineWidth(2);
  // Designed panel size; the resize rule replaces it from the inner size.
  Place(buttonPanel, 0, kPanelTop, 6615, 1650);

  // A child of the panel, so its twips rectangle is relative to the panel, inset by kGridInset.
  featureGrid = new QTableWidget(0, CategoryFile::kColumns, buttonPanel);
  featureGrid->setObjectName(QStringLiteral("Grid1"));
  Place(featureGrid, kGridInset, kGridInset, 6375, 1455);
  featureGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  featureGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  featureGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  featureGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  featureGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  featureGrid->setWordWrap(false);
  featureGrid->setTabKeyNavigation(false);
  featureGrid->horizontalHeader()->hide();
  featureGrid->verticalHeader()->hide();
  // Fixed rows with a minimum of 1, so the default row height set below is not raised to a style
  // minimum.
  featureGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  featureGrid->verticalHeader()->setMinimumSectionSize(1);
  featureGrid->setFont(Fonts::Window(8.25, false));
  // A double-click or Enter on a feature shows it on the map.
  connect(featureGrid, &QTableWidget::cellActivated, this,
          [this](int row, int) { ChooseRow(row); });
  connect(featureGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { ChooseRow(row); });
  // Set after the grid's own font, so the row height follows that smaller font's metrics.
  featureGrid->verticalHeader()->setDefaultSectionSize(featureGrid->fontMetrics().height() +
                                                       kRowPaddingPixels);

  // A child of the panel, laid over the grid by the resize rule. It passes mouse events through,
  // so the grid stays usable under it.
  problem_ = new QLabel(buttonPanel);
  problem_->setObjectName(QStringLiteral("ProblemNotice"));
  problem_->setAlignment(Qt::AlignCenter);
  problem_->setWordWrap(true);
  problem_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QPalette problemColours = problem_->palette();
  problemColours.setColor(QPalette::WindowText, kProblemRed);
  problem_->setPalette(problemColours);
  problem_->hide();

  // The lambda keeps a reference into the static kCategories table, which outlives every window.
  for (const Category& category : kCategories) {
    QPushButton* button =
        MakeButton(this, category.name, category.buttonCaption, category.designedLeft,
                   kCategoryButtonTop, kCategoryButtonWidth, kCategoryButtonHeight);
    this->*category.button = button;
    connect(button, &QPushButton::clicked, this, [this, &category] { ShowCategory(category); });
  }
  quitButton =
      MakeButton(this, "Command1", "Quit", kQuitLeft, kCategoryButtonTop, kQuitWidth, kQuitHeight);
  connect(quitButton, &QPushButton::clicked, this, [this] {
    // Restores the arrow before closing, in case a busy cursor is still set.
    setCursor(Qt::ArrowCursor);
    close();
  });
  // Tooltip-style descriptions keyed by the object names set above.
  DescribeControls(this, {
                             {"Grid1", "Features",
                              "The rows of the chosen category; double-click "
                              "a feature to show it on the map"},
                             {"Command2", "", "Maria, lacus, sinus, paludes and oceanus"},
                             {"Command3", "", "Mountain ranges, mountains and promontories"},
                             {"Command4", "", "Craters"},
                             {"Command5", "", "Valleys, rilles, ridges and other features"},
                             {"Command6", "", "General figures of the Moon"},
                             {"Command7", "", "Lunar missions"},
                             {"Command1", "", "Close the database (Esc)"},
                         });
}

// Clearing comes before loading, so the new file's rows start after the blank row and
// firstFileRow_ is 1.
void FeatureDatabaseWindow::ShowCategory(const Category& category) {
  for (const Caption& caption : kCaptions)
    (this->*caption.member)->setVisible(category.captionsShown);
  // The wait cursor covers the clear and the load, and is reset when this scope ends.
  BusyCursor busy(this);
  ClearGrid();
  nameHeading->setText(QString::fromLatin1(category.firstCaption));
  SetColumnWidths(category);
  LoadCategoryFile(category.file);
}

void FeatureDatabaseWindow::SetColumnWidths(const Category& category) {
  featureGrid->setColumnWidth(0, Twips::ToPixels(category.firstColumnWidth));
  for (int column = 1; column < CategoryFile::kColumns; ++column) {
    featureGrid->setColumnWidth(column, Twips::ToPixels(kOtherColumnWidths[column - 1]));
  }
}

// The relative path is joined to the program folder and made native before reading.
void FeatureDatabaseWindow::LoadCategoryFile(const std::string& relativePath) {
  const std::string path = NativePath(ProgramFolder::Join(relativePath));
  const CategoryFile::Result result = CategoryFile::Read(path);
  // Both are set before the success check, so a failed load still updates them while the grid
  // keeps its earlier rows.
  shownFile_ = CategoryNumber(relativePath);
  firstFileRow_ = featureGrid->rowCount();
  // The error text becomes the red notice, and the method returns before touching the grid.
  if (!result.ok()) {
    ShowProblem(QString::fromLocal8Bit(result.error.c_str()));
    return;
  }
  ShowProblem(QString());

  // Repaints are held off while possibly thousands of items are added, then resumed once.
  featureGrid->setUpdatesEnabled(false);
  int row = featureGrid->rowCount();
  // All rows are added in one call rather than one per row.
  featureGrid->setRowCount(row + static_cast<int>(result.rows.size()));
  for (const CategoryFile::Row& cells : result.rows) {
    for (int column = 0; column < CategoryFile::kColumns; ++column) {
      // Empty cells get no item and stay blank.
      if (cells[column].empty()) continue;
      auto* item = new QTableWidgetItem(Cell(cells[column]));
      item->setToolTip(item->text());  // long descriptions are cut at the column's edge
      featureGrid->setItem(row, column, item);
    }
    ++row;
  }
  featureGrid->setUpdatesEnabled(true);
}

// Turns a grid row into a file number and a file row, then closes the window.
void FeatureDatabaseWindow::ChooseRow(int gridRow) {
  // Only the four feature lists hold places on the Moon.
  constexpr int kLastFeatureFile = 4;
  // Works only once per window, and only for files 1 to 4; General (5) and Missions (6) are not
  // places.
  if (chosen_ || shownFile_ < 1 || shownFile_ > kLastFeatureFile) return;
  // Rows above the file's first row, such as the blank row left by ClearGrid, choose nothing; e.g.
  // grid row 1 then maps to file row 0.
  if (gridRow < firstFileRow_ || gridRow >= featureGrid->rowCount()) return;
  chosen_ = ChosenRow{shownFile_, gridRow - firstFileRow_};
  close();
}

// clearContents deletes the items but keeps the row count, which is then cut to one blank row.
void FeatureDatabaseWindow::ClearGrid() {
  featureGrid->clearContents();
  featureGrid->setRowCount(1);
}

QString FeatureDatabaseWindow::ProblemText() const {
  return problem_->text();
}

// An empty text hides the notice; any other text shows it.
void FeatureDatabaseWindow::ShowProblem(const QString& text) {
  problem_->setText(text);
  problem_->setVisible(!text.isEmpty());
}

// Only the damaged rectangle is filled, with the same grey as the captions.
void FeatureDatabaseWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), kWindowGrey);
}

// Also run on show, because the frame size used by the rule is known only once the window has a
// frame.
void FeatureDatabaseWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ApplyResizeRule();
}

void FeatureDatabaseWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ApplyResizeRule();
}

// Enforces the minimum size, then lays out the children from the inner size in twips.
void FeatureDatabaseWindow::ApplyResizeRule() {
  // The resize() below raises resizeEvent, which would call this again; the flag stops that nested
  // call.
  if (applyingResizeRule_) return;
  applyingResizeRule_ = true;

  // The frame's extra width and height, so an outer minimum can be turned into an inner one.
  const QSize frameExtra = frameGeometry().size() - size();
  const QSize minimumOuter = Twips::Size(kMinimumOuterWidth, kMinimumOuterHeight);
  setMinimumSize(minimumOuter - frameExtra);
  // A maximized or minimized window keeps the size the system gives it.
  if (!isMaximized() && !isMinimized()) {
    const QSize outer = frameGeometry().size();
    if (outer.width() < minimumOuter.width() || outer.height() < minimumOuter.height()) {
      // expandedTo raises only the dimension that is too small.
      resize(outer.expandedTo(minimumOuter) - frameExtra);
    }
  }

  const int innerWidth = static_cast<int>(Twips::FromPixels(width()));
  const int innerHeight = static_cast<int>(Twips::FromPixels(height()));
  // A negative result for a very short window skips the panel, and the grid check below skips the
  // grid too.
  const int panelHeight = innerHeight - kPanelHeightLess;
  if (innerWidth > 0 && panelHeight > 0) Place(buttonPanel, 0, kPanelTop, innerWidth, panelHeight);

  // Quit keeps a fixed distance from the right and bottom edges; an inner width of 7650 puts it at
  // 6550.
  quitButton->move(Twips::ToPixels(innerWidth - kQuitFromRight),
                   Twips::ToPixels(innerHeight - kQuitFromBottom));
  // Category buttons keep fixed lefts (resizedLeft) and follow only the bottom edge.
  for (const Category& category : kCategories) {
    (this->*category.button)
        ->move(Twips::ToPixels(category.resizedLeft),
               Twips::ToPixels(innerHeight - kCategoryFromBottom));
  }

  const int gridWidth = innerWidth - kGridWidthLess;
  const int gridHeight = panelHeight - kGridHeightLess;
  if (gridWidth > 0 && gridHeight > 0) {
    Place(featureGrid, kGridInset, kGridInset, gridWidth, gridHeight);
    // The right inset also clears the always-shown vertical scroll bar, so the notice never covers
    // it.
    const QMargins inset(kNoticeInsetPixels, kNoticeInsetPixels,
                         kNoticeInsetPixels + featureGrid->verticalScrollBar()->sizeHint().width(),
                         kNoticeInsetPixels);
    problem_->setGeometry(featureGrid->geometry().marginsRemoved(inset));
    // Keeps the notice above the grid, its sibling in the panel.
    problem_->raise();
  }
  applyingResizeRule_ = false;
}
