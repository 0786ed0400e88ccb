#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `selenara --render FILE.png --at ...`: the relit Moon written as a picture, no window.
int RunRenderMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
