#pragma once

#include <QString>
#include <functional>

class QWidget;

// Messages to the user. A modal box normally; tests and the soak install a sink that
// records the text instead, so nothing waits for a click.
namespace Messages {

using Sink = std::function<void(const QString& text)>;

// The most a message shows: lines, and characters of one line. A box lays out every character
// it is given, and a text of megabytes takes minutes; quoted input is cut short where it is
// quoted, and this is the last guard.
constexpr int kMessageLines = 12;
constexpr int kMessageLineChars = 300;

// The text as a box shows it: at most kMessageLines lines of at most kMessageLineChars
// characters, a cut line ending in "...", and a last line counting the lines left out.
QString Shown(const QString& text);

// A warning box with an OK button (for example a file that cannot be read).
void Problem(QWidget* parent, const QString& text);

// A plain information box with an OK button only.
void Inform(QWidget* parent, const QString& text);

// Installs a sink; an empty one restores the boxes.
void SetSinkForTesting(Sink sink);

}  // namespace Messages
