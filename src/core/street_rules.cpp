#include "street_rules.h"

#include <cstring>

namespace {

// Community codes by their first two bytes, so that a look-up, done once per
// result row, is one index and usually one comparison.
class CommunityCodes {
public:
    CommunityCodes()
    {
        int row = 0;
        for (const CommunityEntry* entry = communities; entry->name != nullptr && row < kShared - 1; ++entry, ++row) {
            unsigned char& slot = slots_[Key(entry->code)];
            // Two codes that share their first two bytes fall back to a walk.
            slot = slot == kNone ? static_cast<unsigned char>(row + 1) : kShared;
        }
        // A table too long for a byte per row is walked whole.
        walk_all_ = communities[row].name != nullptr;
    }

    const char* NameOf(const char* code) const
    {
        const unsigned char slot = walk_all_ ? kShared : slots_[Key(code)];
        if (slot == kNone)
            return code;
        if (slot != kShared) {
            const CommunityEntry& entry = communities[slot - 1];
            return std::strcmp(entry.code, code) == 0 ? entry.name : code;
        }
        for (const CommunityEntry* entry = communities; entry->name != nullptr; ++entry) {
            if (std::strcmp(entry->code, code) == 0)
                return entry->name;
        }
        return code;
    }

private:
    static constexpr unsigned char kNone = 0;
    static constexpr unsigned char kShared = 255;

    static std::size_t Key(const char* code)
    {
        const auto first = static_cast<unsigned char>(code[0]);
        const unsigned char second = first == 0 ? 0 : static_cast<unsigned char>(code[1]);
        return static_cast<std::size_t>(first) << 8 | second;
    }

    unsigned char slots_[256 * 256] = {};
    bool walk_all_ = false;
};

}  // namespace

const char* CommunityDisplayName(const char* code)
{
    static const CommunityCodes codes;
    return codes.NameOf(code);
}

void AppendResultLine(std::string& out, const char* name, const char* page, const char* community)
{
    out += '[';
    out += name;
    out += "] [";
    out += page;
    out += "] [";
    out += community;
    out += "]\n";
}

StreetTypeWords TypeWordsOf(const StreetTypeEntry& type)
{
    StreetTypeWords words;
    auto add = [&words](const char* word) {
        words.word[words.count] = word;
        words.length[words.count] = std::strlen(word);
        ++words.count;
    };
    add(type.name);
    for (const char* variant : type.variants) {
        if (variant[0] == '\0')
            break;
        add(variant);
    }
    return words;
}
