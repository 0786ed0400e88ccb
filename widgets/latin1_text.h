#pragma once

#include <QString>
#include <string>

// The data files' single-byte (Latin-1) text in and out of the windows' controls.

// The bytes as text, one character a byte.
QString Latin1Text(const std::string& bytes);

// The text as Latin-1 bytes; a character Latin-1 lacks becomes "?".
std::string Latin1Bytes(const QString& text);
