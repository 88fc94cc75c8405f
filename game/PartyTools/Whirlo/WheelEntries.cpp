/*
 * Keeps a wheel's list of names valid while it is edited, so the rules live in one place. New text
 * goes through Clean, which walks the UTF-8 sequences measured by SequenceAt, and is then compared
 * with the present names by Find. Add and Rename share these tests through Check and pass its
 * message on. Paste applies the same rules line by line but counts the refusals, so one refused
 * line does not stop the rest.
 */
#include "game/PartyTools/Whirlo/WheelEntries.h"

#include <algorithm>
#include <cctype>

namespace Whirlo {

namespace {

/// Length of the well-formed UTF-8 sequence at `i`, 0 when ill-formed.
size_t SequenceAt(const std::string& s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    // The high bits of the first byte give the length: 0xC3 >> 5 is 0x6, so two bytes; 0xE2 >> 4
    // is 0xE, so three. A stray continuation byte such as 0xA9 matches no case and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;                       // overlong
    if (n == 3 && c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
    if (n == 3 && c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogates
    if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
    return n;
}

std::string Lower(const std::string& s) {
    std::string out = s;
    // tolower is undefined for negative values other than EOF, so a char with its high bit set
    // must go through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

WheelEntries::WheelEntries(const std::vector<std::string>& entries) {
    for (const std::string& e : entries) {
        if (size() >= kMax) break;
        const std::string name = Clean(e);
        if (!name.empty() && Find(name) < 0) entries_.push_back(name);
    }
}

std::string WheelEntries::Clean(const std::string& text) {
    std::string out;
    int points = 0;
    for (size_t i = 0; i < text.size() && points < kMaxLength;) {
        const size_t n = SequenceAt(text, i);
        if (n == 0) {
            // Skips a single byte, so a valid sequence right after a bad byte is still found.
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            // A tab becomes a space and counts as a character; the other control characters
            // vanish, including the carriage return of a pasted Windows line.
            if (c == '\t') out += ' ', ++points;
        } else {
            out.append(text, i, n);
            ++points;
        }
        i += n;
    }
    const size_t a = out.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return out.substr(a, out.find_last_not_of(' ') - a + 1);
}

int WheelEntries::Find(const std::string& name, int skip) const {
    const std::string key = Lower(name);
    for (int i = 0; i < size(); ++i)
        if (i != skip && Lower(entries_[static_cast<size_t>(i)]) == key) return i;
    return -1;
}

std::string WheelEntries::Check(const std::string& name, int skip) const {
    if (name.empty()) return "Type a name first";
    if (Find(name, skip) >= 0) return "\"" + name + "\" is already on the wheel";
    return {};
}

std::string WheelEntries::Add(const std::string& text) {
    const std::string name = Clean(text);
    if (std::string why = Check(name, -1); !why.empty()) return why;
    if (size() >= kMax) return "A wheel holds at most " + std::to_string(kMax) + " entries";
    entries_.push_back(name);
    return {};
}

std::string WheelEntries::Rename(int i, const std::string& text) {
    if (i < 0 || i >= size()) return "Pick an entry to rename";
    const std::string name = Clean(text);
    // Passing i leaves the entry itself out of the search, so "bob" can become "Bob".
    if (std::string why = Check(name, i); !why.empty()) return why;
    entries_[static_cast<size_t>(i)] = name;
    return {};
}

std::string WheelEntries::Remove(int i) {
    if (i < 0 || i >= size()) return "Pick an entry to delete";
    if (size() <= kMin) return "A wheel needs at least " + std::to_string(kMin) + " entries";
    entries_.erase(entries_.begin() + i);
    return {};
}

bool WheelEntries::Move(int i, int delta) {
    if (i < 0 || i >= size()) return false;
    // In a list of 5, moving entry 3 by 4 gives index 4. The range test above also rules out an
    // empty list, which would give clamp a negative upper bound.
    const int to = std::clamp(i + delta, 0, size() - 1);
    if (to == i) return false;
    // The copy must come before the erase, which destroys the element. `to` is the final index and
    // needs no shift afterwards.
    const std::string name = entries_[static_cast<size_t>(i)];
    entries_.erase(entries_.begin() + i);
    entries_.insert(entries_.begin() + to, name);
    return true;
}

std::string WheelEntries::Paste(const std::string& text) {
    int added = 0, full = 0, twice = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = Clean(text.substr(start, end - start));
        start = end + 1;
        if (name.empty()) continue;
        // Duplicates are tested before the size, so a repeated name on a full wheel counts as
        // already present.
        if (Find(name) >= 0)
            ++twice;
        else if (size() >= kMax)
            ++full;
        else
            entries_.push_back(name), ++added;
    }
    if (full == 0 && twice == 0) return {};
    // With 3 added, 2 over the limit and 1 duplicate: "Added 3; 2 left out (at most 24 entries), 1
    // already on the wheel".
    std::string why = "Added " + std::to_string(added) + ";";
    if (full) why += " " + std::to_string(full) + " left out (at most " + std::to_string(kMax) + " entries)";
    if (twice) why += std::string(full ? "," : "") + " " + std::to_string(twice) + " already on the wheel";
    return why;
}

}  // namespace Whirlo
