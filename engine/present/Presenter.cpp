/*
 * Gives an overlay kind a readable name and tells whether that kind blocks the game under it.
 */
#include "engine/present/Presenter.h"

namespace Engine {

const char* OverlayKindName(OverlayKind kind) {
    switch (kind) {
        case OverlayKind::FullScreenAd:
            return "full-screen ad";
        case OverlayKind::Banner:
            return "banner";
        case OverlayKind::ConsentForm:
            return "consent form";
        case OverlayKind::Dialog:
            return "dialog";
        case OverlayKind::Message:
            return "message";
        case OverlayKind::Notification:
            return "notification";
    }
    // Reached for a value that is none of the enumerators, such as one cast from an integer, so
    // the caller gets a usable string rather than null.
    return "overlay";
}

bool IsModal(OverlayKind kind) {
    return kind == OverlayKind::FullScreenAd || kind == OverlayKind::ConsentForm ||
           kind == OverlayKind::Dialog || kind == OverlayKind::Message;
}

}  // namespace Engine
