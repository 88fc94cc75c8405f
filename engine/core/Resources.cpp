#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/ContentFolder.h"
#include "engine/core/StaticReset.h"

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

std::filesystem::path Resources::contentRoot() { return folder().parent_path(); }

std::filesystem::path Resources::folder() {
    if (!Folder().empty()) return Folder();
    if (const char* env = std::getenv("WOBBET_CONTENT"); env && *env) return std::filesystem::path(env) / "resources";
    return ContentFolder::Root() / "resources";
}

bool Resources::ReadText(const std::filesystem::path& p, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return false;
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

void Resources::UnloadAll() { Cache().clear(); }

void Resources::RegisterAsset(const std::string& name, std::function<void()> load) {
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
