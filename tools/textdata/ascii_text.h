#pragma once

#include <QString>
#include <optional>
#include <string>

// The shipped text files are read as single-byte text, so everything they hold is folded
// to plain ASCII: accents dropped ("Stöfler" -> "Stofler"), dashes made plain, typographic
// quotes, single or double, made single (the files' fields never hold a double quote).
namespace AsciiText {

// The ASCII form of the text, or nothing when it holds a character with no ASCII form; then
// *offending (when given) receives that character.
std::optional<std::string> Fold(const QString& text, QString* offending = nullptr);

// True when every byte is a printable ASCII character or a tab.
bool IsPrintable(const std::string& text);

}  // namespace AsciiText
