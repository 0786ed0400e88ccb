#include "widgets/messages.h"

#include <QMessageBox>
#include <QStringList>

namespace {
// Function-local static holding the sink, which stays empty until a test installs one.
Messages::Sink& CurrentSink() {
  static Messages::Sink sink;
  return sink;
}
}  // namespace

namespace Messages {

// Shortens a message line by line and is used alike by the boxes and the sink. Problem and Inform
// show a warning box or an information box with OK, unless a sink is installed, which receives the
// same shortened text instead.
QString Shown(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  // Stops after kMessageLines lines. A text ending in a newline yields an empty last line.
  while (start <= text.size() && lines.size() < kMessageLines) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = text.size();
    const qsizetype length = end - start;
    lines << (length > kMessageLineChars
                  ? text.mid(start, kMessageLineChars) + QStringLiteral("...")
                  : text.mid(start, length));
    start = end + 1;
  }
  if (start <= text.size()) {
    // Counts the lines not shown. For example, a 14-line text stops after 12 lines, one newline
    // remains after that, and the result is "(2 more lines)".
    const qsizetype more = text.mid(start).count(QLatin1Char('\n')) + 1;
    lines << QStringLiteral("(%1 more lines)").arg(more);
  }
  return lines.join(QLatin1Char('\n'));
}

void Problem(QWidget* parent, const QString& text) {
  if (CurrentSink()) {
    CurrentSink()(Shown(text));
    return;
  }
  QMessageBox::warning(parent, QStringLiteral("Selenara"), Shown(text), QMessageBox::Ok);
}

void Inform(QWidget* parent, const QString& text) {
  if (CurrentSink()) {
    CurrentSink()(Shown(text));
    return;
  }
  QMessageBox::information(parent, QStringLiteral("Selenara"), Shown(text), QMessageBox::Ok);
}

void SetSinkForTesting(Sink sink) {
  CurrentSink() = std::move(sink);
}

}  // namespace Messages
