#include "ads/testpanel/TestAdsScript.h"

// Placeholder until the test panel is written.
