// The service host's events: a start runs the start-up again; pause and continue only answer.
#include "frmAlerterTray.h"

namespace qz7::alerter {

void frmAlerterTray::serviceStart(bool& success) {
    runStartup(*this);
    success = true;
}

}  // namespace qz7::alerter
