/*
 * Converts between byte strings and Latin-1 text. Passing the explicit size keeps embedded zero
 * bytes.
 */
#include "widgets/latin1_text.h"

QString Latin1Text(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Latin1Bytes(const QString& text) {
  return text.toLatin1().toStdString();
}
