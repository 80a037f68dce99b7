/*
 * Gives popup outcomes and tracking decisions fixed names, which end up in log messages and in the
 * stored tracking decision.
 */
#include "sdks/popups/PopupService.h"

namespace Sdks {

const char* MessageStateName(MessageState state) {
    switch (state) {
        case MessageState::OK:
            return "OK";
        case MessageState::YES:
            return "YES";
        case MessageState::NO:
            return "NO";
        case MessageState::RATED:
            return "RATED";
        case MessageState::REMIND:
            return "REMIND";
        case MessageState::DECLINED:
            return "DECLINED";
        case MessageState::CLOSED:
            return "CLOSED";
    }
    return "unknown";
}

// SandboxPopupService writes these names to its tracking file and matches them on loading, so
// renaming one makes decisions already stored under the old name unreadable.
const char* TrackingAuthorizationName(TrackingAuthorization authorization) {
    switch (authorization) {
        case TrackingAuthorization::NotDetermined:
            return "NotDetermined";
        case TrackingAuthorization::Restricted:
            return "Restricted";
        case TrackingAuthorization::Denied:
            return "Denied";
        case TrackingAuthorization::Authorized:
            return "Authorized";
    }
    return "unknown";
}

}  // namespace Sdks
