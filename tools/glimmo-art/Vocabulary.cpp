#include "Vocabulary.h"

namespace GlimmoArt {

namespace {

template <class T, size_t N>
std::optional<T> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<T>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Role> RoleFromName(std::string_view name) {
    return Find<Role>(RoleNames, name);
}

std::optional<Costume> CostumeFromName(std::string_view name) {
    return Find<Costume>(CostumeNames, name);
}

std::optional<BodyShape> BodyShapeFromName(std::string_view name) {
    return Find<BodyShape>(BodyShapeNames, name);
}

std::string_view NameOf(Role role) {
    return RoleNames[static_cast<size_t>(role)];
}

}  // namespace GlimmoArt
