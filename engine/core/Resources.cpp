/*
 * Locates the resources folder, reads asset text for the Load template, reports bad fields and
 * keeps the list of assets checked at start-up. Load takes its text from ReadText and stores the
 * finished object in Cache, which owns it. Failures on a file or field surface as DataError
 * carrying the path.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "engine/core/ContentFolder.h"
#include "engine/core/StaticReset.h"
#include "engine/platform/Files.h"
#include "engine/platform/FormatError.h"

namespace engine {

namespace {
std::filesystem::path& Folder() {
    static std::filesystem::path f;
    return f;
}
struct AssetReg {
    std::string name;
    std::function<void()> load;
};
// Built on first use, so registration works even from static initializers that run before this
// unit's own.
std::vector<AssetReg>& Registry() {
    static std::vector<AssetReg> r;
    return r;
}
}  // namespace

std::map<std::pair<std::type_index, std::string>, std::unique_ptr<ScriptableObject>>& Resources::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::unique_ptr<ScriptableObject>> c;
    return c;
}

void Resources::SetFolder(const std::filesystem::path& folder) { Folder() = folder; }

// Follows an override from SetFolder too: a folder of data/resources gives data.
std::filesystem::path Resources::contentRoot() { return folder().parent_path(); }

// Resolved on each call, in order: the folder set by code, a non-empty environment variable, then
// the default content folder.
std::filesystem::path Resources::folder() {
    if (!Folder().empty()) return Folder();
    if (const char* env = std::getenv("WOBBET_CONTENT"); env && *env) return std::filesystem::path(env) / "resources";
    return ContentFolder::Root() / "resources";
}

bool Resources::ReadText(const std::filesystem::path& p, std::string& out) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link passes here and is sorted out by
    // the read below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(p, ec))) return false;
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(p, kMaxAssetBytes);
        out.assign(bytes.begin(), bytes.end());
    } catch (const FormatError& e) {
        // The field is left empty because the fault lies with the file as a whole.
        throw DataError(p.string(), "", e.what());  // a FIFO, a device, a folder or too large
    } catch (const std::filesystem::filesystem_error& e) {
        if (e.code() == std::errc::no_such_file_or_directory) return false;  // a dangling link
        throw DataError(p.string(), "", "cannot read the file: " + e.code().message());
    }
    return true;
}

// The path is built from the asset's name, so that must be set first; Load does so before calling
// OnLoaded.
FieldCheck::FieldCheck(const ScriptableObject& asset)
    : file_((Resources::folder() / (asset.name + ".json")).string()) {}

void FieldCheck::Fail(const std::string& field, const std::string& reason) const {
    throw DataError(file_, field, reason);
}

void FieldCheck::Fail(const std::string& field, double value, double min, double max) const {
    auto show = [](double v) {
        std::ostringstream ss;
        // Six significant digits hide float widening: 0.1f, held as 0.100000001 in a double,
        // prints as 0.1.
        ss << std::setprecision(6) << v;
        return ss.str();
    };
    Fail(field, "must be between " + show(min) + " and " + show(max) + " (found " + show(value) + ")");
}

// Destroys the assets: Ref handles then read null, while raw pointers obtained from Load dangle.
void Resources::UnloadAll() { Cache().clear(); }

void Resources::RegisterAsset(const std::string& name, std::function<void()> load) {
    // The first registration of a name wins; a later loader under it is dropped.
    for (auto& r : Registry())
        if (r.name == name) return;
    Registry().push_back({name, std::move(load)});
}

void Resources::CheckAll() {
    for (auto& r : Registry()) r.load();
}

std::vector<std::string> Resources::registeredAssets() {
    std::vector<std::string> v;
    for (auto& r : Registry()) v.push_back(r.name);
    return v;
}

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a text";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "something else";
    }
}

}  // namespace engine
