#pragma once

#include <string>

// The folder that holds the program. Data paths are written as this folder followed by a
// relative path with backslashes ("\data\latlong.dat"), as the tables store them; NativePath
// turns such a path into one the file system understands.
namespace ProgramFolder {

// The folder set by Set; else the executable's own folder when it holds the data folders (a
// build tree, a copied tree), or else the installed data folder bin/../share/selenara.
std::string Path();

// Tests and tools point the program at another folder.
void Set(const std::string& folder);

// Path() followed by the relative path, still in table form.
std::string Join(const std::string& relativePath);

}  // namespace ProgramFolder

// Backslashes of the table part become slashes; a path that starts with the program folder
// keeps that folder's own characters (a backslash is a legal character in a folder name here).
std::string NativePath(const std::string& tablePath);
