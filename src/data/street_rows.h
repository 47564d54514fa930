// The street index as the terminal tool links it: the records of `streets`,
// in the same order, as offsets into one block of text. The table holds no
// pointer, so a position-independent program starts without the loader
// rewriting one per field; the window keeps `streets`. Both are generated
// from data/streets.tsv by the same converter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "street_data.h"

// A record: where its fields start in the text, each followed by its NUL.
// The page follows the name's NUL and the grid the page's, so a step of one
// byte reaches each; the community codes lie at the text's start.
struct StreetRow {
    std::uint32_t name;       // offset of the name
    std::uint16_t community;  // offset of the community code
    std::uint8_t page;        // from the name to the page: the name's bytes and its NUL
    std::uint8_t grid;        // from the page to the grid: the page's bytes and its NUL
};

// What a row's fields can reach, which the converter checks each record
// against.
inline constexpr std::size_t kMostRowStep = UINT8_MAX;
inline constexpr std::size_t kMostCodeOffset = UINT16_MAX;
inline constexpr std::size_t kMostNameOffset = UINT32_MAX;

extern const char kStreetText[];
extern const StreetRow kStreetRows[];
extern const std::uint32_t kStreetRowCount;

// An index of rows and the text they point into.
struct StreetRows {
    const char* text;
    const StreetRow* rows;
    std::uint32_t count;
};

// The compiled-in index of rows (its addresses made in code, not stored).
inline StreetRows CompiledStreetRows() { return {kStreetText, kStreetRows, kStreetRowCount}; }

// Row `i` as a record, its fields pointing into the index's text.
inline StreetRecord RecordAt(const StreetRows& index, std::uint32_t i)
{
    const StreetRow& row = index.rows[i];
    const char* const name = index.text + row.name;
    const char* const page = name + row.page;
    return {name, index.text + row.community, page, page + row.grid};
}
