#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "features/feature_matcher.h"

class MapSelection;
class OfferList;
class QLineEdit;
class QCompleter;
class QWidget;

// The find box: offers the named features that match the typed text as it changes, and
// shows the chosen one on the map. Ctrl+F focuses the box, Esc leaves it. The names are
// read the first time the box is used.
class FeatureFinder : public QObject {
  Q_OBJECT

 public:
  // At most this many features are offered at a time, best first.
  static constexpr std::size_t kOffered = 12;

  // `box` is the find box of `window`, the window Ctrl+F works in.
  FeatureFinder(QLineEdit& box, QWidget& window, MapSelection& map);
  ~FeatureFinder() override;

  // The completer over the offered features; column 0 holds what is offered, column 1 the
  // kind and position.
  QCompleter* Completer();

  // Offers the features that match the text (as typing it would).
  void Offer(const QString& text);
  // Shows the offered feature at that place in the list on the map.
  void Choose(int offered);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const FeatureMatcher& Matcher();

  QWidget& window_;
  MapSelection& map_;
  QLineEdit* box_;
  OfferList* model_ = nullptr;
  QCompleter* completer_ = nullptr;
  std::unique_ptr<FeatureMatcher> matcher_;
  std::vector<FeatureMatcher::Match> offered_;
};
