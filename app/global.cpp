/*
 * Defines the program's one shared Global state, and ResetGlobal puts every field back to
 * Global{}.
 */
#include "app/global.h"

Global GLOBAL;

void ResetGlobal() {
  GLOBAL = Global{};
}
