#pragma once

#include <string>
#include <string_view>

// The form of a name that typed text is compared in: lower case, accents dropped, every run
// of blanks and punctuation made one blank, no blank at either end. "Schröter", "SCHROTER"
// and "schroter" all read "schroter"; "J.Herschel" reads "j herschel".
namespace SearchText {

// Takes UTF-8; a byte that is not valid UTF-8 is read as Latin-1, as the data files are.
std::string Fold(std::string_view text);

}  // namespace SearchText
