/*
 * Makes readable labels from table keys and fills blank keys from clip names, with `Audio::GetKey`
 * normalising the text in both cases.
 */
#include "game/Tamsel/Audio/AudioInfo.h"

#include "game/Tamsel/Audio/Audio.h"

namespace Tamsel {

namespace {
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

std::string AudioInfo::Title() const {
    if (key.empty()) return {};
    const std::string k = Audio::GetKey(key);
    std::string out;
    out.reserve(k.size() + 4);
    for (std::size_t i = 0; i < k.size(); ++i) {
        out += k[i];
        // Digits count as neither case, so "GameOver2" becomes "Game Over2".
        if (i + 1 < k.size() && IsLower(k[i]) && IsUpper(k[i + 1])) out += ' ';
    }
    return out;
}

bool AudioInfo::AutoSetName(const engine::AudioClip* c) {
    if (key.empty() && c != nullptr) key = Audio::GetKey(c->name());
    return true;
}

}  // namespace Tamsel
