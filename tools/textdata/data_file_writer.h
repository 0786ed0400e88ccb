#pragma once

#include <QString>
#include <string>
#include <vector>

// Writes a shipped text file: every line followed by CR LF, printable ASCII and tabs only
// (a subset of the single-byte code page the program reads).
namespace DataFileWriter {

// Empty on success; else names the file and, for bad content, the line.
QString Write(const QString& path, const std::vector<std::string>& lines);

}  // namespace DataFileWriter
