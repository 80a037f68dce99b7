#include "ads/notifications/AppNotification.h"

// Placeholder until reminders are written.
