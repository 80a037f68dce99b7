#include "ads/notifications/NotificationController.h"

// Placeholder until reminders are written.
