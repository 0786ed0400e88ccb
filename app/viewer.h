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
class Viewer : public QWidget {
  Q_OBJECT

 public:
  explicit Viewer(QWidget* parent = nullptr);
  ~Viewer() override;

  // Deselects Labels, Images and Chart; erases nothing.
  void DeselectOverlayOptions();

  // The regional-map option that shows map n (1..12); nullptr outside that range.
  QRadioButton* RegionalOption(int mapNumber) const;

  // The map number (1..12) of a regional-map option; 0 for anything else.
  int RegionalMapNumber(const QRadioButton* option) const;

  // True while any regional-map option is selected.
  bool AnyRegionalOptionSelected() const;

  // The built-in whole-disc picture as kept in Picture3.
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
  MapCanvas* Picture1 = nullptr;
  QLabel* Picture3 = nullptr;  // hidden; keeps the built-in picture

  // Status row.
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label9 = nullptr;

  // Control panel.
  QFrame* Panel3D1 = nullptr;
  QLabel* Label13 = nullptr;
  QPushButton* Command12 = nullptr;  // Database
  QPushButton* Command11 = nullptr;  // Rise/Set

  // Information panel: its lines Label2, Label3, Label7 and Label8 are written only through
  // Information.
  QFrame* Panel3D2 = nullptr;
  QFrame* Picture4 = nullptr;
  InformationPanel* Information = nullptr;

  // Date fields and steps.
  QLabel* Label15 = nullptr;         // day
  QLabel* Label16 = nullptr;         // month number
  QLabel* Label17 = nullptr;         // year
  QPushButton* Command7 = nullptr;   // d+
  QPushButton* Command13 = nullptr;  // d-
  QPushButton* Command8 = nullptr;   // m+
  QPushButton* Command14 = nullptr;  // m-
  QPushButton* Command9 = nullptr;   // +
  QPushButton* Command10 = nullptr;  // -

  // Phase picture.
  QFrame* Panel3D5 = nullptr;
  QLabel* Picture2 = nullptr;

  // Overlay options, Map Off and the regional-map ring.
  QFrame* Panel3D4 = nullptr;
  QLabel* Label11 = nullptr;
  QRadioButton* Option3D1 = nullptr;  // Labels
  QLabel* Label12 = nullptr;
  QRadioButton* Option3D2 = nullptr;  // Images
  QLabel* Label14 = nullptr;
  QRadioButton* Option3D3 = nullptr;  // Chart
  QLabel* Label18 = nullptr;
  QCheckBox* Check3D1 = nullptr;  // Map Off
  QLabel* Picture5 = nullptr;     // small disc under the ring
  QRadioButton* Option3D4 = nullptr;
  QRadioButton* Option3D5 = nullptr;
  QRadioButton* Option3D6 = nullptr;
  QRadioButton* Option3D7 = nullptr;
  QRadioButton* Option3D8 = nullptr;
  QRadioButton* Option3D9 = nullptr;
  QRadioButton* Option3D10 = nullptr;
  QRadioButton* Option3D11 = nullptr;
  QRadioButton* Option3D12 = nullptr;
  QRadioButton* Option3D13 = nullptr;
  QRadioButton* Option3D14 = nullptr;
  QRadioButton* Option3D15 = nullptr;

  // Command buttons.
  QFrame* Panel3D3 = nullptr;
  QPushButton* Command1 = nullptr;   // Clear
  QPushButton* Command5 = nullptr;   // Current
  QPushButton* Command15 = nullptr;  // Options
  QPushButton* Command2 = nullptr;   // About
  QPushButton* Command16 = nullptr;  // Sites
  QPushButton* Command3 = nullptr;   // Quit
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
