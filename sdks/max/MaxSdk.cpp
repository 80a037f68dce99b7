/*
 * Joins an error's code and message into one log text.
 */
#include "sdks/max/MaxSdk.h"

namespace Sdks::Max {

std::string ErrorInfo::ToString() const {
    return "Error " + std::to_string(Code) + ": " + Message;
}

}  // namespace Sdks::Max
