#include "app/app_options.h"

namespace app {

// The desktop front end is not linked in yet: always fall back to the headless run.
int RunDesktop(const AppOptions& /*options*/) { return -1; }

}  // namespace app
