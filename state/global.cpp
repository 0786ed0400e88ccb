/*
 * Holds the single shared state object and resets every field to its default.
 */
#include "state/global.h"

Global GLOBAL;

void ResetGlobal() {
  GLOBAL = Global{};
}
