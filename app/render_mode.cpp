#include "app/render_mode.h"

#include "tonight/render_command.h"

int RunRenderMode(const std::vector<std::string>& args, std::ostream&, std::ostream&) {
  // The picture's application object lives for this call only; it keeps argc by reference.
  static int argc = 1;
  static char name[] = "selenara";
  static char* argv[] = {name, nullptr};
  return RenderPictureMain(argc, argv, args);
}
