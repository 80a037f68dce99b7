/*
 * Turns enumeration values into names and back through a table that an enumeration supplies by
 * specialising EnumInfo. Both look-ups scan the table in order, so the first of two entries with
 * the same value or name wins.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace Engine {

struct EnumEntry {
    std::string_view Name;
    int64_t Value;
};

// Specialise for each enumeration that content names:
//   template <> struct EnumInfo<Modes> { static std::span<const EnumEntry> Entries(); };
template <class E>
struct EnumInfo;

// The primary EnumInfo has no definition, so an enumeration without a specialisation fails this
// constraint instead of failing inside the functions below.
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    { EnumInfo<E>::Entries() } -> std::convertible_to<std::span<const EnumEntry>>;
};

template <ReflectedEnum E>
std::string_view EnumName(E value) {
    for (const EnumEntry& entry : EnumInfo<E>::Entries()) {
        if (entry.Value == static_cast<int64_t>(value)) {
            return entry.Name;
        }
    }
    // An empty view means that the table has no entry for the value.
    return {};
}

template <ReflectedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumEntry& entry : EnumInfo<E>::Entries()) {
        if (entry.Name == name) {
            return static_cast<E>(entry.Value);
        }
    }
    return std::nullopt;
}

}  // namespace Engine
