/*
 * Gives the name of a consent status; a value outside the enum leaves the switch without a match
 * and also yields "Unknown".
 */
#include "sdks/consent/ConsentSdk.h"

namespace Sdks {

std::string_view ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
        case ConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace Sdks
