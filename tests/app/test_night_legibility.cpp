// Night vision keeps every text legible: each window of the program is opened in night vision
// and every visible text it shows (labels, buttons and boxes, tab titles, table and list
// headers, group titles, list and table items, boxes being edited, the plot's drawn text) is
// measured on the pixels the window really shows after the red pass: the text's colour
// against the ground drawn under it.
//
// What is measured. Each window is drawn twice, once as it is and once with its texts taken
// away (or, for a plot, drawn in another colour); the pixels that differ are the text's. The
// ground is what lies under those pixels without the text (for a plot, the commonest colour
// just round them). The text's colour is its most contrasting pixel against that ground: the
// full colour of the strokes, where the antialiased edges fade into the ground.
//
// The threshold. After the red pass all light is red, so the contrast ratio is WCAG's formula
// with the red channel's linear light as the luminance (the brightest red, RedNightEffect's
// kBrightestRed, is the white of the night screen): (L1 + 0.05) / (L2 + 0.05). A dark-adapted
// eye reads red by the cones alone, whose contrast sensitivity falls as the light does (the
// Weber fraction grows several times at mesopic levels), so night text needs at least the
// ratio body text needs by day: 4.5 : 1, WCAG's AA level for normal text. Greyed text (a
// disabled control, an entry left out and greyed with its reason) is meant to recede but must
// still be read: 3 : 1, WCAG's floor for large text and for parts of a control.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsEffect>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <map>

#include "app/desktop_keys.h"
#include "app/main_window.h"
#include "app/night_vision.h"
#include "app/splash_window.h"
#include "app/tonight_controls.h"
#include "map/map_canvas.h"
#include "tests/support/fresh_program.h"
#include "time/qt_time.h"
#include "tonight/altitude_plot.h"
#include "tonight/tonight_planning.h"
#include "tonight/tonight_window.h"
#include "widgets/messages.h"

namespace {

constexpr double kLegibleContrast = 4.5;
constexpr double kGreyedContrast = 3.0;
// Around a plot's text, this far (pixels), lies the ground it is read against.
constexpr int kGroundRing = 2;
// Evening of 2027-03-17 in London: a gibbous Moon with a terminator, a full night.
const QDateTime kEvening(QDate(2027, 3, 17), QTime(21, 0), QTimeZone::utc());

double RedLight(QRgb pixel) {
  const double c = qRed(RedNightEffect::Red(pixel)) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Contrast(QRgb a, QRgb b) {
  const double la = RedLight(a), lb = RedLight(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// One text on the screen: where it is (window pixels) and how to take it away and back.
struct Text {
  QString what;
  QRect area;
  bool greyed = false;
  bool swapped = false;  // drawn in another colour instead of taken away (a plot)
  std::function<void()> remove, restore;
};

QString NameOf(const QWidget* w) {
  QString name = w->objectName();
  for (const QWidget* p = w->parentWidget(); name.isEmpty() && p; p = p->parentWidget())
    name = p->objectName().isEmpty() ? QString() : p->objectName() + QStringLiteral(" child");
  return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(w->metaObject()->className()));
}

bool Showing(const QWidget* w, const QWidget* window) {
  return w->isVisibleTo(window) && !w->visibleRegion().isEmpty();
}

QRect InWindow(const QWidget* w, const QRect& rect, const QWidget* window) {
  return QRect(w->mapTo(window, rect.topLeft()), rect.size()) &
         QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Texts a model holds: its shown items and its headers.
void ModelTexts(QAbstractItemView* view, const QWidget* window, bool greyedView,
                std::vector<Text>* texts) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  const QRect viewport = view->viewport()->rect();
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int row = 0; row < model->rowCount(parent); ++row) {
      for (int column = 0; column < model->columnCount(parent); ++column) {
        const QModelIndex index = model->index(row, column, parent);
        const QString text = model->data(index).toString();
        const QRect rect = view->visualRect(index) & viewport;
        if (text.isEmpty() || rect.isEmpty()) continue;
        const bool greyed = greyedView || !(model->flags(index) & Qt::ItemIsEnabled) ||
                            model->data(index, Qt::ForegroundRole).isValid();
        texts->push_back({QStringLiteral("%1 item \"%2\"").arg(NameOf(view), text.left(30)),
                          InWindow(view->viewport(), rect, window), greyed, false,
                          [model, index] { model->setData(index, QString()); },
                          [model, index, text] { model->setData(index, text); }});
      }
    }
  };
  walk(view->rootIndex());
}

void HeaderTexts(QHeaderView* header, const QWidget* window, std::vector<Text>* texts) {
  QAbstractItemModel* model = header->model();
  if (!model || !Showing(header, window)) return;
  const Qt::Orientation o = header->orientation();
  const int count = o == Qt::Horizontal ? model->columnCount() : model->rowCount();
  for (int section = 0; section < count; ++section) {
    const QString text = model->headerData(section, o).toString();
    const int at = header->sectionViewportPosition(section);
    const int size = header->sectionSize(section);
    if (text.isEmpty() || header->isSectionHidden(section) || size <= 0) continue;
    const QRect rect = o == Qt::Horizontal ? QRect(at, 0, size, header->height())
                                           : QRect(0, at, header->width(), size);
    if ((rect & header->viewport()->rect()).isEmpty()) continue;
    texts->push_back({QStringLiteral("%1 header \"%2\"").arg(NameOf(header), text),
                      InWindow(header->viewport(), rect, window), !header->isEnabled(), false,
                      [model, section, o] { model->setHeaderData(section, o, QString()); },
                      [model, section, o, text] { model->setHeaderData(section, o, text); }});
  }
}

// A text drawn in the widget's palette's text colour (a plot, a text box with a document): drawn
// once more in another colour to find it.
void Swapped(QWidget* area, QWidget* owner, const QWidget* window, std::vector<Text>* texts) {
  if (!Showing(area, window)) return;
  const QPalette palette = owner->palette();
  QPalette marked = palette;
  marked.setColor(QPalette::Text, QColor(0, 255, 0));
  texts->push_back({NameOf(owner), InWindow(area, area->rect(), window), !owner->isEnabled(), true,
                    [owner, marked] { owner->setPalette(marked); },
                    [owner, palette] { owner->setPalette(palette); }});
}

// Every text the window shows, found by the kind of control that shows it.
std::vector<Text> TextsOf(QWidget* window) {
  std::vector<Text> texts;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (QWidget* w : widgets) {
    if (!Showing(w, window) || w->window() != window) continue;
    const bool greyed = !w->isEnabled();
    const QRect whole = InWindow(w, w->rect(), window);
    const QString name = NameOf(w);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      const QString text = label->text();
      if (text.isEmpty()) continue;
      texts.push_back({name, whole, greyed, false, [label] { label->setText(QString()); },
                       [label, text] { label->setText(text); }});
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      const QString text = button->text();
      if (text.isEmpty() || qobject_cast<QTabBar*>(w->parentWidget())) continue;
      texts.push_back({name, whole, greyed, false, [button] { button->setText(QString()); },
                       [button, text] { button->setText(text); }});
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      const QString text = group->title();
      if (text.isEmpty()) continue;
      texts.push_back({name, whole, greyed, false, [group] { group->setTitle(QString()); },
                       [group, text] { group->setTitle(text); }});
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i);
        texts.push_back({QStringLiteral("%1 tab \"%2\"").arg(name, text),
                         InWindow(bar, bar->tabRect(i), window), greyed || !bar->isTabEnabled(i),
                         false, [bar, i] { bar->setTabText(i, QString()); },
                         [bar, i, text] { bar->setTabText(i, text); }});
      }
    } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
      HeaderTexts(header, window, &texts);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      ModelTexts(view, window, greyed, &texts);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      const int i = combo->currentIndex();
      const QString text = combo->currentText();
      if (i < 0 || text.isEmpty() || combo->isEditable()) continue;
      texts.push_back({name, whole, greyed, false,
                       [combo, i] {
                         const QSignalBlocker quiet(combo);
                         combo->setItemText(i, QString());
                       },
                       [combo, i, text] {
                         const QSignalBlocker quiet(combo);
                         combo->setItemText(i, text);
                       }});
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      const QString text = edit->text(), placeholder = edit->placeholderText();
      if (text.isEmpty() && placeholder.isEmpty()) continue;
      // Greyed also for the placeholder, which stands for a box still empty.
      texts.push_back({name, whole, greyed || text.isEmpty(), false,
                       [edit] {
                         const QSignalBlocker quiet(edit);
                         edit->setText(QString());
                         edit->setPlaceholderText(QString());
                       },
                       [edit, text, placeholder] {
                         const QSignalBlocker quiet(edit);
                         edit->setText(text);
                         edit->setPlaceholderText(placeholder);
                       }});
    } else if (auto* edit = qobject_cast<QTextEdit*>(w)) {
      Swapped(edit->viewport(), edit, window, &texts);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
      Swapped(plain->viewport(), plain, window, &texts);
    } else if (auto* plot = qobject_cast<AltitudePlot*>(w)) {
      Swapped(plot, plot, window, &texts);
    }
  }
  return texts;
}

// The window as the screen shows it, before the red pass (which the measure applies itself).
QImage Shown(QWidget* window) {
  QGraphicsEffect* effect = window->graphicsEffect();
  if (effect) effect->setEnabled(false);
  const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (effect) effect->setEnabled(true);
  return image;
}

// The faint texts of a window, each with its contrast; and how many texts were measured.
QStringList FaintTexts(QWidget* window, int* measured) {
  QCoreApplication::processEvents();
  std::vector<Text> texts = TextsOf(window);
  const QImage as = Shown(window);
  for (const Text& t : texts) t.remove();
  const QImage without = Shown(window);
  if (qEnvironmentVariableIsSet("NIGHT_DUMP")) {
    as.save(QStringLiteral("/tmp/night_%1.png").arg(window->objectName()));
    without.save(QStringLiteral("/tmp/night_%1_bare.png").arg(window->objectName()));
  }
  for (auto t = texts.rbegin(); t != texts.rend(); ++t) t->restore();
  QCoreApplication::processEvents();

  QStringList faint;
  *measured = 0;
  for (const Text& t : texts) {
    const QRect area = t.area & as.rect();
    double best = 0;
    bool drawn = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb a = as.pixel(x, y), b = without.pixel(x, y);
        if (a == b) continue;
        drawn = true;
        QRgb ground = b;
        if (t.swapped) {
          // The commonest colour just round the text, where it is not the text.
          std::map<QRgb, int> count;
          for (int dy = -kGroundRing; dy <= kGroundRing; ++dy)
            for (int dx = -kGroundRing; dx <= kGroundRing; ++dx)
              if (as.valid(x + dx, y + dy) &&
                  as.pixel(x + dx, y + dy) == without.pixel(x + dx, y + dy))
                ++count[as.pixel(x + dx, y + dy)];
          if (count.empty()) continue;
          ground = std::max_element(count.begin(), count.end(), [](auto& p, auto& q) {
                     return p.second < q.second;
                   })->first;
        }
        best = std::max(best, Contrast(a, ground));
      }
    }
    if (!drawn) {
      // A plot always draws its words; a text box may hold no text in its palette's colour.
      if (t.swapped && qobject_cast<AltitudePlot*>(window->childAt(t.area.center())))
        faint << t.what + QStringLiteral(": no words found");
      continue;  // scrolled away, or nothing drawn to compare
    }
    ++*measured;
    const double least = t.greyed ? kGreyedContrast : kLegibleContrast;
    if (best < least) faint << QStringLiteral("%1: %2").arg(t.what).arg(best, 0, 'f', 2);
  }
  return faint;
}

// A shown window by its name, or the message box shown ("MessageBox").
QWidget* TopLevel(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (window->objectName() == name) return window;
    if (name == QLatin1String("MessageBox") && qobject_cast<QMessageBox*>(window)) return window;
  }
  return nullptr;
}

}  // namespace

class TestNightLegibility : public QObject {
  Q_OBJECT

 private:
  QStringList messages_;
  std::unique_ptr<MainWindow> viewer_;

  TonightControls& Tonight() { return *viewer_->findChild<TonightControls*>(); }

  // Opens the window (which may wait in a modal loop), measures every page of it in night
  // vision and closes it again.
  QStringList Measure(const QString& name, const std::function<void()>& open, int* measured) {
    QStringList faint;
    *measured = 0;
    bool seen = false;
    const auto look = [&] {
      QPointer<QWidget> window = TopLevel(name);
      if (!window) return;
      seen = true;
      QVERIFY(QTest::qWaitForWindowExposed(window));
      NightVision::Instance().SetOn(true);
      // Every tab's page in turn: a hidden page's texts are not on the screen.
      std::vector<QTabWidget*> tabs;
      for (QTabWidget* t : window->findChildren<QTabWidget*>()) tabs.push_back(t);
      const auto measure = [&](const QString& page) {
        int count = 0;
        for (const QString& f : FaintTexts(window, &count)) faint << page + f;
        *measured += count;
      };
      measure(QString());
      for (QTabWidget* t : tabs) {
        for (int i = 1; i < t->count(); ++i) {
          t->setCurrentIndex(i);
          measure(QStringLiteral("[%1] ").arg(t->tabText(i)));
        }
        t->setCurrentIndex(0);
      }
      if (window && window != viewer_.get()) window->close();
    };
    QTimer::singleShot(0, look);
    open();
    QCoreApplication::processEvents();
    if (!seen) look();
    if (!seen) faint << name + QStringLiteral(" did not open");
    return faint;
  }

 private slots:
  void init() {
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2027, 3, 17), &messages_);
    Clock::SetNowForTesting(kEvening);
    viewer_ = std::make_unique<MainWindow>();
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_.get()));
    NightVision::Instance().SetOn(true);
  }
  void cleanup() {
    NightVision::Instance().SetOn(false);
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != viewer_.get()) window->close();
    viewer_.reset();
    Clock::SetNowForTesting(QDateTime());
  }

  void everyTextIsLegible_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("openedAtNight");
    for (const char* name : {"viewer", "Vquad", "Tonight", "Tonight, all listed", "FeaturePlan",
                             "EphemerisTable", "Telescope", "Craters", "Options", "About",
                             "HelpWindow", "Locate", "Splash", "MessageBox"}) {
      QTest::addRow("%s, opened at night", name) << name << true;
      QTest::addRow("%s, night vision turned on while open", name) << name << false;
    }
  }
  void everyTextIsLegible() {
    QFETCH(QString, window);
    QFETCH(bool, openedAtNight);
    if (!openedAtNight) NightVision::Instance().SetOn(false);
    const std::map<QString, std::function<void()>> open = {
        {"viewer", [] {}},
        {"Vquad",
         [this] {
           QTest::mouseClick(viewer_->mapCanvas, Qt::LeftButton, {}, QPoint(244, 48));  // Tycho
         }},
        {"Tonight", [this] { Tonight().OpenTonight(); }},
        // Every feature on the terminator, the greyed ones left out by default at the end.
        {"Tonight, all listed",
         [this] {
           Tonight().OpenTonight();
           TonightWindow* tonight = Tonight().Window();
           tonight->findChild<QTabWidget*>()->setCurrentIndex(1);
           tonight->findChild<QCheckBox*>(QStringLiteral("TonightShowAll"))->setChecked(true);
           for (QListWidget* list : {tonight->SunriseList(), tonight->SunsetList()})
             list->scrollToBottom();
         }},
        {"FeaturePlan",
         [this] {
           Tonight().OpenTonight();
           Tonight().Window()->Planning()->OpenPlan(0);
         }},
        {"EphemerisTable",
         [this] {
           Tonight().OpenTonight();
           Tonight().Window()->Planning()->OpenTable();
         }},
        {"Telescope", [this] { Tonight().OpenTelescope(); }},
        {"Craters", [this] { viewer_->databaseButton->click(); }},
        {"Options", [this] { viewer_->optionsButton->click(); }},
        {"About", [this] { viewer_->aboutButton->click(); }},
        {"HelpWindow", [this] { viewer_->findChild<DesktopKeys*>()->ShowHelp(); }},
        {"Locate", [this] { viewer_->riseSetButton->click(); }},
        // A problem said in a box, as the program says a file it cannot read.
        {"MessageBox",
         [this] {
           Messages::SetSinkForTesting({});
           Messages::Problem(viewer_.get(), QStringLiteral("The file x could not be read."));
         }},
        {"Splash",
         [] {
           auto* splash = new SplashWindow;  // deletes itself when closed
           splash->show();
         }},
    };
    int measured = 0;
    const QString name = window.section(QLatin1Char(','), 0, 0);
    const QStringList faint = Measure(name, open.at(window), &measured);
    qInfo("%s: %d texts measured", qPrintable(window), measured);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("\n"))));
    QVERIFY(measured > 0);
  }
};

QTEST_MAIN(TestNightLegibility)
#include "test_night_legibility.moc"
