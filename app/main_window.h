#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DisplayedDate;
class FormScaler;
class InformationPanel;
class MapCanvas;
class MapSelection;
class MapStatusRow;
class MoonDateControls;
class TonightControls;

// The main window: map canvas on the left, control panel on the right, status labels below.
// Controls carry their designed names (also as Qt object names). The window lays them out
// and hands each shared surface to its one owner (the information panel, the date fields,
// the map's status row, hover and selection, the overlay options); the subsystems' handlers
// talk to those owners, never to this class.
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Deselects Labels, Images and Chart; erases nothing.
  void DeselectOverlayOptions();

  // The regional-map option that shows map n (1..12); nullptr outside that range.
  QRadioButton* RegionalOption(int mapNumber) const;

  // The map number (1..12) of a regional-map option; 0 for anything else.
  int RegionalMapNumber(const QRadioButton* option) const;

  // True while any regional-map option is selected.
  bool AnyRegionalOptionSelected() const;

  // The built-in whole-disc picture as kept in builtInMapPicture.
  QImage DefaultPicture() const;

  // Applies the size rule now (after RemoteOnly changes, for instance).
  void ApplySizeRule();

  // Outer (frame) size in twips.
  QSize OuterSizeTwips() const;

  // Lays the whole form out `scale` times its designed size (1 as designed): every control's
  // place, size and font, the map and the phase picture; the size rule works in scaled units.
  // With `designedSize` the window takes the form's designed size at that scale; otherwise it
  // keeps its size where the rule allows.
  void SetFormScale(double scale, bool designedSize);
  double FormScale() const { return formScale_; }
  // The smallest outer size the size rule allows at a scale, in pixels.
  static QSize MinimumOuterSize(double scale);
  // While on, the window may be made as small as the designed form allows at 100 %, whatever
  // the scale (the scale then follows the window).
  void SetScaleFollowsWindow(bool on);

  // The map's hover and selection: features found by name, Clear, the overlay options.
  MapSelection& Map() const { return *mapSelection_; }
  // What the date fields show.
  DisplayedDate& Date() const { return *date_; }
  // "Current" and the date buttons.
  MoonDateControls& DateControls() const { return *dateControls_; }

  // Map canvas.
  MapCanvas* mapCanvas = nullptr;
  QLabel* builtInMapPicture = nullptr;  // hidden; keeps the built-in picture

  // Status row.
  QLabel* closeUpFileLabel = nullptr;
  QLabel* mapPositionLabel = nullptr;
  QLabel* featureNameLabel = nullptr;
  QLabel* selenographicLabel = nullptr;
  QLabel* spareLabel = nullptr;
  QLabel* cornerLabel = nullptr;

  // Control panel.
  QFrame* controlPanel = nullptr;
  QLabel* panelTitle = nullptr;
  QPushButton* databaseButton = nullptr;  // Database
  QPushButton* riseSetButton = nullptr;   // Rise/Set

  // Information panel: its lines Label2, Label3, Label7 and Label8 are written only through
  // Information.
  QFrame* informationFrame = nullptr;
  QFrame* informationBox = nullptr;
  InformationPanel* Information = nullptr;

  // Date fields and steps.
  QLabel* dayField = nullptr;              // day
  QLabel* monthField = nullptr;            // month number
  QLabel* yearField = nullptr;             // year
  QPushButton* dayUpButton = nullptr;      // d+
  QPushButton* dayDownButton = nullptr;    // d-
  QPushButton* monthUpButton = nullptr;    // m+
  QPushButton* monthDownButton = nullptr;  // m-
  QPushButton* yearUpButton = nullptr;     // +
  QPushButton* yearDownButton = nullptr;   // -

  // Phase picture.
  QFrame* phaseFrame = nullptr;
  QLabel* phasePicture = nullptr;

  // Overlay options, Map Off and the regional-map ring.
  QFrame* overlayPanel = nullptr;
  QLabel* labelsCaption = nullptr;
  QRadioButton* labelsOption = nullptr;  // Labels
  QLabel* imagesCaption = nullptr;
  QRadioButton* imagesOption = nullptr;  // Images
  QLabel* chartCaption = nullptr;
  QRadioButton* chartOption = nullptr;  // Chart
  QLabel* mapOffCaption = nullptr;
  QCheckBox* mapOffCheck = nullptr;  // Map Off
  QLabel* smallDisc = nullptr;       // small disc under the ring
  QRadioButton* regionalMap10Option = nullptr;
  QRadioButton* regionalMap1Option = nullptr;
  QRadioButton* regionalMap2Option = nullptr;
  QRadioButton* regionalMap3Option = nullptr;
  QRadioButton* regionalMap4Option = nullptr;
  QRadioButton* regionalMap5Option = nullptr;
  QRadioButton* regionalMap6Option = nullptr;
  QRadioButton* regionalMap7Option = nullptr;
  QRadioButton* regionalMap8Option = nullptr;
  QRadioButton* regionalMap9Option = nullptr;
  QRadioButton* regionalMap11Option = nullptr;
  QRadioButton* regionalMap12Option = nullptr;

  // Command buttons.
  QFrame* commandPanel = nullptr;
  QPushButton* clearButton = nullptr;    // Clear
  QPushButton* currentButton = nullptr;  // Current
  QPushButton* optionsButton = nullptr;  // Options
  QPushButton* aboutButton = nullptr;    // About
  QPushButton* sitesButton = nullptr;    // Sites
  QPushButton* quitButton = nullptr;     // Quit
  // Finds a feature by name; in the strip above "Clear" and "Current".
  QLineEdit* FindFeature = nullptr;

 public slots:
  // Closes every window and ends the program.
  void Quit();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void StartUp();

  // Regional-map options by map number - 1, as laid out.
  std::array<QRadioButton*, 12> regionalOptions_{};
  DisplayedDate* date_ = nullptr;
  MapStatusRow* status_ = nullptr;
  MapSelection* mapSelection_ = nullptr;
  TonightControls* tonight_ = nullptr;
  MoonDateControls* dateControls_ = nullptr;
  bool applyingSizeRule_ = false;
  double formScale_ = 1.0;
  bool scaleFollowsWindow_ = false;
  std::unique_ptr<FormScaler> scaler_;
};
