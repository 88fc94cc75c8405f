#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace engine {

/// The last few answers of one kind of navigation query. Mesh queries are pure: the same mesh
/// and the same inputs, bit for bit, give the same answer, so a fighter that checks a trip and
/// then plans it pays for one search. Keys are the inputs' bits; the owner clears the memo
/// whenever the mesh changes.
template <int KeyWords, class Value, int Slots = 4>
class NavQueryMemo {
public:
    using Key = std::array<std::uint32_t, KeyWords>;

    static std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
    static std::uint32_t Bits(int i) { return static_cast<std::uint32_t>(i); }

    /// The remembered answer for `key`, or nullptr.
    const Value* Find(const Key& key) const {
        for (int s = 0; s < used_; ++s)
            if (keys_[s] == key) return &values_[s];
        return nullptr;
    }

    /// Remembers `value` for `key`, in place of the oldest answer when every slot is taken; the
    /// remembered copy stays until the memo is cleared or `Slots` more answers come in.
    const Value& Put(const Key& key, const Value& value) {
        const int s = next_;
        next_ = (next_ + 1) % Slots;
        if (used_ < Slots) ++used_;
        keys_[s] = key;
        values_[s] = value;
        return values_[s];
    }

    void Clear() {
        used_ = 0;
        next_ = 0;
    }

private:
    std::array<Key, Slots> keys_{};
    std::array<Value, Slots> values_{};
    int used_ = 0;
    int next_ = 0;
};

}  // namespace engine
