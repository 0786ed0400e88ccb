#pragma once

#include <QString>
#include <functional>

class QWidget;

// Messages to the user. A modal box normally; tests and the soak install a sink that
// records the text instead, so nothing waits for a click.
namespace Messages {

using Sink = std::function<void(const QString& text)>;

// A warning box with an OK button (for example a file that cannot be read).
void Problem(QWidget* parent, const QString& text);

// A plain information box with an OK button only.
void Inform(QWidget* parent, const QString& text);

// Installs a sink; an empty one restores the boxes.
void SetSinkForTesting(Sink sink);

}  // namespace Messages
