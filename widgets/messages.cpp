#include "widgets/messages.h"

#include <QMessageBox>

namespace {
Messages::Sink& CurrentSink() {
  static Messages::Sink sink;
  return sink;
}
}  // namespace

namespace Messages {

void Problem(QWidget* parent, const QString& text) {
  if (CurrentSink()) {
    CurrentSink()(text);
    return;
  }
  QMessageBox::warning(parent, QStringLiteral("Selenara"), text, QMessageBox::Ok);
}

void Inform(QWidget* parent, const QString& text) {
  if (CurrentSink()) {
    CurrentSink()(text);
    return;
  }
  QMessageBox::information(parent, QStringLiteral("Selenara"), text, QMessageBox::Ok);
}

void SetSinkForTesting(Sink sink) {
  CurrentSink() = std::move(sink);
}

}  // namespace Messages
