#pragma once
#include <string>
#include <vector>

namespace Whirlo {

/// A wheel's entries while they are edited: 2 to 24 names, none empty, none twice (ignoring
/// case and surrounding spaces), each at most `kMaxLength` characters. Every change either
/// applies or leaves the list alone and returns the message to show.
class WheelEntries {
public:
    static constexpr int kMin = 2;
    static constexpr int kMax = 24;
    /// Longest name in characters (code points); longer text is cut.
    static constexpr int kMaxLength = 32;

    WheelEntries() = default;
    /// Takes `entries` as they are (a stored wheel), dropping unusable ones and cutting to kMax.
    explicit WheelEntries(const std::vector<std::string>& entries);

    const std::vector<std::string>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }

    /// Adds `text` at the end. Returns "" when added, otherwise why not.
    std::string Add(const std::string& text);
    /// Renames entry `i`. Returns "" when renamed, otherwise why not.
    std::string Rename(int i, const std::string& text);
    /// Removes entry `i` unless the wheel would drop below kMin.
    std::string Remove(int i);
    /// Moves entry `i` by `delta` places (clamped to the list); false when it cannot move.
    bool Move(int i, int delta);
    /// Adds one entry per line of `text` (blank lines skipped). Returns "" when every line was
    /// added, otherwise a message saying how many were added and why the rest were not.
    std::string Paste(const std::string& text);

    /// `text` made fit for a name: ill-formed UTF-8 and control characters dropped, spaces
    /// around it trimmed, runs of spaces kept, cut to kMaxLength code points.
    static std::string Clean(const std::string& text);
    /// The index of an entry equal to `name` (ignoring ASCII case), -1 when none; `skip` is left out.
    int Find(const std::string& name, int skip = -1) const;

private:
    std::string Check(const std::string& name, int skip) const;
    std::vector<std::string> entries_;
};

}  // namespace Whirlo
