#include "widgets/typed_date_time.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TypedDateTime : public QObject {
 public:
  explicit TypedDateTime(QDateTimeEdit* box) : QObject(box), box_(box) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    QLineEdit* line = box_->findChild<QLineEdit*>();
    if (!line || typed.size() != 1 || !typed.at(0).isPrint() ||
        (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
      movedOn_ = false;
      return false;
    }
    if (line->hasSelectedText() && line->selectedText() == line->text()) {
      box_->setSelectedSection(box_->sectionAt(0));
      movedOn_ = false;
    }
    if (!typed.at(0).isDigit()) {
      const int at = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
      const bool taken = movedOn_ && at > 0 && line->text().at(at - 1) == typed.at(0);
      movedOn_ = false;
      return taken;
    }
    // The digit goes in now, so that whether it filled its field and moved on is known.
    const QDateTimeEdit::Section before = box_->currentSection();
    box_->event(event);
    movedOn_ = box_->currentSection() != before;
    return true;
  }

 private:
  QDateTimeEdit* box_;
  bool movedOn_ = false;  // the last digit filled its field and the box moved to the next
};

}  // namespace

void TakeTypedDateTimes(QDateTimeEdit* box) {
  new TypedDateTime(box);
}
