/*
 * Turns a Role into its name by using its value as an index, so RoleNames must keep the enum's
 * order.
 */
#include "Vocabulary.h"

namespace GlimmoArt {

std::string_view NameOf(Role role) {
    return RoleNames[static_cast<size_t>(role)];
}

}  // namespace GlimmoArt
