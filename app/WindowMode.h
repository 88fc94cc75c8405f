#pragma once
#include "app/AppOptions.h"

namespace app {

/// Opens the window and runs the app on the steady clock; says in one line why when no window
/// can be opened, and returns non-zero.
int RunWindowMode(const AppOptions& options);

}  // namespace app
