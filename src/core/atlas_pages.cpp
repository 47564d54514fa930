#include "atlas_pages.h"

#include <algorithm>
#include <iterator>

#include "cp1252.h"

namespace {

using cp1252::IsDigit;

// Roman numerals by the value of each of their units, largest first, with
// the subtractive pairs among them: the numeral of a value is the greedy
// sum of these.
constexpr struct {
    const char* text;
    int value;
} kRomanUnits[] = {
    {"M", 1000}, {"CM", 900}, {"D", 500}, {"CD", 400}, {"C", 100}, {"XC", 90}, {"L", 50},
    {"XL", 40},  {"X", 10},   {"IX", 9},  {"V", 5},    {"IV", 4},  {"I", 1},
};

std::string RomanNumeral(int value)
{
    std::string text;
    for (const auto& unit : kRomanUnits) {
        for (; value >= unit.value; value -= unit.value)
            text += unit.text;
    }
    return text;
}

bool IsRomanLetter(char c) { return c == 'I' || c == 'V' || c == 'X' || c == 'L' || c == 'C' || c == 'D' || c == 'M'; }

// Reads the field from a position on, keeping where the reading stands.
class Cursor {
public:
    explicit Cursor(std::string_view field) : field_(field) {}

    bool AtEnd() const { return at_ == field_.size(); }
    char Peek() const { return AtEnd() ? '\0' : field_[at_]; }
    std::size_t At() const { return at_; }
    void MoveTo(std::size_t at) { at_ = at; }
    void Skip() { ++at_; }

    bool SkipText(std::string_view text)
    {
        if (field_.substr(at_, text.size()) != text)
            return false;
        at_ += text.size();
        return true;
    }
    void SkipBlanks()
    {
        while (Peek() == ' ')
            ++at_;
    }
    // Commas with nothing between them, and the blanks about them.
    void SkipCommasAndBlanks()
    {
        while (Peek() == ' ' || Peek() == ',')
            ++at_;
    }
    // After an element: blanks, then the end or a comma (which it does not
    // pass). True when that is what follows.
    bool EndsElement()
    {
        const std::size_t element_end = at_;
        SkipBlanks();
        if (AtEnd() || Peek() == ',')
            return true;
        at_ = element_end;
        return false;
    }

    // A number from 1 to `highest` written without leading zeros, or 0
    // (the cursor then where it was).
    int Number(int highest)
    {
        const std::size_t start = at_;
        if (!IsDigit(Peek()) || Peek() == '0')
            return 0;
        int value = 0;
        while (IsDigit(Peek())) {
            value = value * 10 + (Peek() - '0');
            ++at_;
            if (value > highest) {
                at_ = start;
                return 0;
            }
        }
        return value;
    }

    // A Roman numeral as it is written, largest units first, or 0 (the
    // cursor then where it was).
    int RomanNumber()
    {
        const std::size_t start = at_;
        while (IsRomanLetter(Peek()))
            ++at_;
        const std::string_view text = field_.substr(start, at_ - start);
        int value = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const int unit = RomanUnitValue(text[i]);
            const bool subtracted = i + 1 < text.size() && RomanUnitValue(text[i + 1]) > unit;
            value += subtracted ? -unit : unit;
        }
        // Only the numeral's own spelling counts: IIII or VX is no page.
        if (value < 1 || value > kHighestRomanPage || RomanNumeral(value) != text) {
            at_ = start;
            return 0;
        }
        return value;
    }

    std::string_view Rest() const { return field_.substr(at_); }

private:
    static int RomanUnitValue(char c)
    {
        for (const auto& unit : kRomanUnits) {
            if (unit.text[0] == c && unit.text[1] == '\0')
                return unit.value;
        }
        return 0;
    }

    std::string_view field_;
    std::size_t at_ = 0;
};

// One item of a page list, added to `pages`: a number, a range or a Roman
// numeral, followed by the end or a comma. False when the item is none of
// these (the cursor then where it was).
bool ReadPageItem(Cursor& cursor, std::vector<AtlasPage>& pages)
{
    const std::size_t start = cursor.At();
    if (const int first = cursor.Number(kHighestPageNumber)) {
        int last = first;
        if (cursor.Peek() == '-') {
            cursor.Skip();
            last = cursor.Number(kHighestPageNumber);
        }
        if (last >= first && cursor.EndsElement()) {
            for (int number = first; number <= last; ++number)
                pages.push_back({AtlasPage::Kind::number, number});
            return true;
        }
    } else if (const int numeral = cursor.RomanNumber()) {
        if (cursor.EndsElement()) {
            pages.push_back({AtlasPage::Kind::roman, numeral});
            return true;
        }
    }
    cursor.MoveTo(start);
    return false;
}

// The letters of a group, each followed by a comma or the hyphen, into
// `letters`; true when the hyphen ends them, the cursor on it.
bool ReadGroupLetters(Cursor& cursor, std::string& letters)
{
    while (IsGridLetter(cursor.Peek())) {
        letters += cursor.Peek();
        cursor.Skip();
        cursor.SkipBlanks();
        if (cursor.Peek() == ',')
            cursor.SkipCommasAndBlanks();
        else if (cursor.Peek() != '-')
            return false;
        if (cursor.Peek() == '-')
            return true;
    }
    return false;
}

// The numbers of a group after its hyphen, each followed by a comma or the
// end, into `squares`, one for each of the group's letters. False where a
// number leaves the form: the cursor is then back at the group's start
// (`group_start`) when it has no number, or at the number that leaves it.
bool ReadGroupNumbers(Cursor& cursor, std::size_t group_start, bool inset, const std::string& letters,
                      std::vector<GridSquare>& squares)
{
    bool any_number = false;
    while (true) {
        const std::size_t number_start = cursor.At();
        const int number = cursor.Number(kHighestGridNumber);
        if (number == 0 || !cursor.EndsElement()) {
            cursor.MoveTo(any_number ? number_start : group_start);
            return false;
        }
        any_number = true;
        for (const char letter : letters)
            squares.push_back({inset, letter, number});
        cursor.SkipCommasAndBlanks();
        if (!IsDigit(cursor.Peek()))
            return true;
    }
}

// The groups of a grid reference from the cursor on, into `squares`; stops
// at the end, or where the text leaves the form: at the start of the group
// that leaves it before its first number, or at the number that leaves it.
void ReadGroups(Cursor& cursor, bool inset, std::vector<GridSquare>& squares)
{
    while (true) {
        cursor.SkipCommasAndBlanks();
        if (cursor.AtEnd())
            return;
        const std::size_t group_start = cursor.At();
        std::string letters;
        if (!ReadGroupLetters(cursor, letters)) {
            cursor.MoveTo(group_start);
            return;
        }
        cursor.Skip();
        cursor.SkipBlanks();
        if (!ReadGroupNumbers(cursor, group_start, inset, letters, squares))
            return;
    }
}

template <class Item>
void SortOnce(std::vector<Item>& items)
{
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
}

template <class Item>
std::vector<Item> Shared(const std::vector<Item>& a, const std::vector<Item>& b)
{
    std::vector<Item> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

template <class Item, class Name>
std::string CommaList(const std::vector<Item>& items, Name name)
{
    std::string list;
    for (const Item& item : items) {
        if (!list.empty())
            list += ',';
        list += name(item);
    }
    return list;
}

}  // namespace

std::string PageName(const AtlasPage& page)
{
    return page.kind == AtlasPage::Kind::roman ? RomanNumeral(page.number) : std::to_string(page.number);
}

std::string SquareName(const GridSquare& square)
{
    return (square.inset ? "INS " : "") + std::string(1, square.letter) + "-" + std::to_string(square.number);
}

std::string PageList(const std::vector<AtlasPage>& pages) { return CommaList(pages, PageName); }

std::string SquareList(const std::vector<GridSquare>& squares) { return CommaList(squares, SquareName); }

PageReading ReadPages(std::string_view field)
{
    PageReading reading;
    Cursor cursor(field);
    while (true) {
        cursor.SkipCommasAndBlanks();
        if (cursor.AtEnd() || !ReadPageItem(cursor, reading.pages))
            break;
    }
    reading.unread = cursor.Rest();
    SortOnce(reading.pages);
    return reading;
}

GridReading ReadGrid(std::string_view field)
{
    GridReading reading;
    Cursor cursor(field);
    cursor.SkipBlanks();
    if (cursor.SkipText("Inset")) {
        reading.inset = true;
        cursor.SkipBlanks();
    } else {
        reading.inset = cursor.SkipText("INS ");
        ReadGroups(cursor, reading.inset, reading.squares);
    }
    reading.unread = cursor.Rest();
    SortOnce(reading.squares);
    return reading;
}

AtlasPlace PlaceOf(const StreetRecord& record) { return {ReadPages(record.page).pages, ReadGrid(record.grid).squares}; }

Meeting WhereTheyMeet(const AtlasPlace& a, const AtlasPlace& b)
{
    return {Shared(a.pages, b.pages), Shared(a.squares, b.squares)};
}

Meeting WhereTheyMeet(const StreetRecord& a, const StreetRecord& b) { return WhereTheyMeet(PlaceOf(a), PlaceOf(b)); }
