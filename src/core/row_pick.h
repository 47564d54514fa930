// A row of a table as a person types it: the window's lists and
// vellarin-lookup's -t and -c read a typed word by this one rule, so that a
// word one of them takes the other takes too. Pure: it reads only the
// table it is given (word_tables.h has the data's); the words of a message
// are the caller's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words one row is known by: its name, as the lists show it, then its
// other words (a street type's variants, a community's code), then the
// names people use for it that the table does not hold ("PoCo" for Port
// Coquitlam), which may stand for several rows ("North Van").
struct RowWords {
    std::string name;
    std::vector<std::string> others;
    std::vector<std::string> known_as = {};
};
using WordTable = std::vector<RowWords>;

struct RowPick {
    enum class Outcome {
        found,      // rows holds the one row, or every row a name people use stands for
        ambiguous,  // rows holds every row of the step that decided, in table order
        unknown,    // rows is empty
    };
    Outcome outcome = Outcome::unknown;
    std::vector<int> rows;
};

// Reads `typed` (Windows-1252, case ignored as FoldCp1252 folds it) in
// these steps, the first that some row passes deciding:
// 0. a name people use (known_as), blanks, full stops and hyphens ignored
//    ("poco", "North Van"): every row known by it, found;
// 1. the whole name or a whole other word of a row: the first such row,
//    found ("ROAD" and "rd" are ROAD, "bu" Burnaby; "LN", a variant of LANE
//    and of LINE, is LANE);
// 2. a start of the names ("richm" Richmond, "boul" BOULEVARD);
// 3. a start of the other words ("nv" the codes NVC and NVD, "rdw" RDWY);
// 4. every word of the text shares a word of the name: a typed word starts
//    a word of the name or stands for an abbreviated one ("north" and
//    "N.", "dist" and "Dist.", "moody" and Port Moody; see WordsShared).
// Steps 2 to 4 find the one row that passes, or are ambiguous when several
// do. Empty text, or text that no row passes, is unknown.
RowPick PickRow(const WordTable& table, std::string_view typed);

// Text that is `name` but for case (folded as FoldCp1252 folds it) and the
// blanks, full stops and hyphens in either: "north van" is "North Van" and
// "N.Van", "poco" is "PoCo".
bool SameLettersNoCase(std::string_view text, std::string_view name);

// The row a list chooses when `typed` is typed on it, where a choice must be
// made: the first of PickRow's rows, found or ambiguous ("north" the first
// of N. Vancouver City and Dist.). One letter typed again and again ("sss")
// that no name or other word starts (steps 1 to 3) steps through the rows
// whose names begin with that letter, going round: the n-th press chooses
// the n-th such row, before step 4 is tried. -1 when nothing fits.
int RowForTypedWord(const WordTable& table, std::string_view typed);

// How many of the words of `typed` a word of `name` shares, out of how many
// words `typed` has. Words are the runs between the marks that part a
// street name's words (IsWordSeparator); a typed word is shared with a word
// of the name that it starts (or is), or with an abbreviated one, ended by
// '.', that it stands for: "van" with Vancouver, "north" with "N.",
// "district" with "Dist.", but not "nonsense" with "N.".
struct SharedWords {
    int shared = 0;
    int typed = 0;
};
SharedWords WordsShared(std::string_view typed, std::string_view name);
