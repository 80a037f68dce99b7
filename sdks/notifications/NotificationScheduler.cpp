/*
 * Turns an importance level into the lower-case word that the scheduler's log lines and overlay
 * details show.
 */
#include "sdks/notifications/NotificationScheduler.h"

namespace Sdks {

const char* NotificationImportanceName(NotificationImportance importance) {
    switch (importance) {
        case NotificationImportance::None:
            return "none";
        case NotificationImportance::Min:
            return "min";
        case NotificationImportance::Low:
            return "low";
        case NotificationImportance::Default:
            return "default";
        case NotificationImportance::High:
            return "high";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "unknown";
}

}  // namespace Sdks
