/*
 * Saves and loads wheels as newline-joined strings in the preferences. Put and Remove keep two
 * things in step, the list of names and one entry string per name, and Current checks the chosen
 * name against that list. Nothing is cached: each call reads the preferences again, so a change is
 * seen by the next call.
 */
#include "game/PartyTools/Whirlo/WheelStore.h"

#include <algorithm>

#include "game/PartyTools/PartyPrefs.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace Whirlo {

using Tamsel::PrefStore;

namespace {
std::string Read(const std::string& key) {
    return PartyPrefs::Words(key);
}
}  // namespace

std::string WheelStore::Join(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "\n" : "") + items[i];
    return out;
}

std::vector<std::string> WheelStore::Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Empty pieces are dropped, so "a\n\nb" gives "a" and "b", and an empty string gives an
        // empty list.
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> WheelStore::Names() {
    return Split(Read(PartyPrefs::kWheels));
}

std::vector<std::string> WheelStore::Entries(const std::string& name) {
    if (name.empty()) return {};
    return Split(Read(PartyPrefs::kWheelPrefix + name));
}

std::string WheelStore::Current() {
    const std::string name = Read(PartyPrefs::kWheel);
    if (name.empty()) return {};
    const auto names = Names();
    // A chosen name that is no longer listed counts as the standard wheel, but the stored choice
    // is left as it is.
    return std::find(names.begin(), names.end(), name) != names.end() ? name : std::string();
}

void WheelStore::Select(const std::string& name) {
    PrefStore::SetString(PartyPrefs::kWheel, name);
}

void WheelStore::Put(const std::string& name, const std::vector<std::string>& entries) {
    auto names = Names();
    // Saving a known wheel leaves the list alone, so it keeps its place in the order.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
        PrefStore::SetString(PartyPrefs::kWheels, Join(names));
    }
    PrefStore::SetString(PartyPrefs::kWheelPrefix + name, Join(entries));
}

void WheelStore::Remove(const std::string& name) {
    auto names = Names();
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    PrefStore::SetString(PartyPrefs::kWheels, Join(names));
    PrefStore::instance()->String.Delete(PartyPrefs::kWheelPrefix + name);
    // Without this the old choice would stay stored, and a later wheel given the same name, which
    // FreshName can produce, would be chosen at once.
    if (Read(PartyPrefs::kWheel) == name) Select("");
}

std::string WheelStore::FreshName() {
    const auto names = Names();
    auto used = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    if (!used("My wheel")) return "My wheel";
    // The loop ends because the list of names is finite.
    for (int i = 2;; ++i)
        if (!used("Wheel " + std::to_string(i))) return "Wheel " + std::to_string(i);
}

bool WheelStore::removeWinner() {
    return PartyPrefs::Flag(PartyPrefs::kRemoveWinner);
}
void WheelStore::SetRemoveWinner(bool on) {
    PrefStore::SetBool(PartyPrefs::kRemoveWinner, on);
}

}  // namespace Whirlo
