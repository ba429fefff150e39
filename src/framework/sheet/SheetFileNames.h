/*
 * Pairs each sheet enumeration value with the word a layout file uses for it, in constexpr tables.
 * Lookups go both ways by linear scan: nameOf for writing and valueOf for reading. An unmatched
 * lookup yields an empty string or std::nullopt, and the reader turns the latter into an error
 * listing the table's words.
 */
#pragma once

#include "framework/sheet/Sheet.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

// The words layout files use for the sheet's enumerations, shared by the reader and the writer.
namespace qam::layoutnames {

// Written as "format"; the reader rejects a file whose "format" is not exactly this word.
inline constexpr const char *FormatName = "qam-sheet";
// The reader accepts this value only, as both the minimum and maximum of "version".
inline constexpr int FormatVersion = 1;

template <typename E, std::size_t N> using Table = std::array<std::pair<E, const char *>, N>;

inline constexpr Table<CellType, 4> CellTypes{{{CellType::Edit, "edit"},
                                               {CellType::Static, "static"},
                                               {CellType::ComboBox, "combo"},
                                               {CellType::CheckBox, "check"}}};
inline constexpr Table<HAlign, 3> HAligns{
    {{HAlign::Left, "left"}, {HAlign::Centre, "centre"}, {HAlign::Right, "right"}}};
inline constexpr Table<VAlign, 3> VAligns{
    {{VAlign::Top, "top"}, {VAlign::Centre, "centre"}, {VAlign::Bottom, "bottom"}}};
inline constexpr Table<BorderWeight, 3> BorderWeights{
    {{BorderWeight::None, "none"}, {BorderWeight::Thin, "thin"}, {BorderWeight::Thick, "thick"}}};
inline constexpr Table<PageOrientation, 2> Orientations{
    {{PageOrientation::Portrait, "portrait"}, {PageOrientation::Landscape, "landscape"}}};

// A value absent from the table gives an empty QString.
template <typename E, std::size_t N> QString nameOf(const Table<E, N> &table, E value)
{
    for (const auto &[v, name] : table)
        if (v == value)
            return QString::fromLatin1(name);
    return {};
}

template <typename E, std::size_t N> std::optional<E> valueOf(const Table<E, N> &table, const QString &name)
{
    // The match is exact and case-sensitive: "Left" does not find HAlign::Left.
    for (const auto &[v, n] : table)
        if (name == QLatin1String(n))
            return v;
    return std::nullopt;
}

} // namespace qam::layoutnames
