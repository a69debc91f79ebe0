/*
 * Sorts the system version into osFamily; a version that matches no branch leaves osFamily as it
 * was.
 */
#include "app/CSwitchApp.h"
#include "platform/system/SystemVersion.h"

void CSwitchApp::DetectOsFamily() {
    zp::OsVersion version = zp::SystemVersion();
    if (version.major == 5) {
        osFamily = version.minor == 0 ? 40 : 30;
    } else if (version.minor >= 90) {
        osFamily = 20;
    } else if (version.minor >= 1) {
        osFamily = 10;
    }
}
