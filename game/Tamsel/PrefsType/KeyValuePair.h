#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Tamsel::PrefsType {

/// Writes "[PrefStore]Created key [<key>]" when the Device settings' `logType` has Info.
void LogCreatedKey(const std::string& key);

/// Raised by the getter of a key that is not in the table.
class KeyNotFound : public std::out_of_range {
public:
    explicit KeyNotFound(const std::string& key) : std::out_of_range("key not found: [" + key + "]") {}
};

/// A preference table: parallel lists of keys and values, `Values[i]` belonging to `Keys[i]`.
/// Through this API each key occurs once; keys compare as exact, case-sensitive text.
template <class T>
class KeyValuePair {
public:
    std::vector<std::string> Keys;
    std::vector<T> Values;

    /// Appends `key` with `defaultValue` unless the key is present (then nothing happens).
    void InitKey(const std::string& key, const T& defaultValue) {
        if (std::find(Keys.begin(), Keys.end(), key) != Keys.end()) return;
        Keys.push_back(key);
        Values.push_back(defaultValue);
        LogCreatedKey(key);
    }

    /// Whether some entry has `key`.
    bool HasKey(const std::string& key) const {
        return std::find(Keys.rbegin(), Keys.rend(), key) != Keys.rend();
    }

    /// The value of the first entry with `key`. Throws KeyNotFound when there is none.
    T Get(const std::string& key) const {
        auto it = std::find(Keys.begin(), Keys.end(), key);
        if (it == Keys.end()) throw KeyNotFound(key);
        return Values[static_cast<std::size_t>(it - Keys.begin())];
    }
    T operator[](const std::string& key) const { return Get(key); }

    /// Sets the value of every entry with `key`; an absent key is not added.
    void Set(const std::string& key, const T& value) {
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] == key) Values[i] = value;
    }

    /// Removes the last entry with `key`; nothing when absent.
    void Delete(const std::string& key) {
        auto it = std::find(Keys.rbegin(), Keys.rend(), key);
        if (it == Keys.rend()) return;
        const auto i = static_cast<std::ptrdiff_t>(Keys.size()) - 1 - (it - Keys.rbegin());
        Keys.erase(Keys.begin() + i);
        Values.erase(Values.begin() + i);
    }

    /// Empties both lists.
    void Clear() {
        Keys.clear();
        Values.clear();
    }

    template <class V>
    void VisitFields(V& v) {
        v.Field("Keys", Keys).Field("Values", Values);
        if constexpr (std::remove_cvref_t<V>::reading) {
            if (Keys.size() != Values.size()) v.context().fail("Keys and Values differ in length");
        }
    }
};

}  // namespace Tamsel::PrefsType
