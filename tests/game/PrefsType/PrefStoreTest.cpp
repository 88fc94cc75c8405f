/*
 * Checks a store of typed key/value tables that is kept as one JSON file: its layout, the creation
 * of missing keys, the reach of lookups and deletions, and reloading in a later run. A test builds
 * a SaveWorld first, then calls PrefStore, whose static calls and public tables work on the same
 * shared instance. Tests that prepare a file put it in place before the first use of the store,
 * because that is when it is read. Sprites and materials are stored by name, and sprites are
 * looked up again in a global registry.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprites.h"
#include "engine/render/Texture2D.h"
#include "game/Tamsel/PrefsType/MaterialPrefs.h"
#include "game/Tamsel/PrefsType/PrefStore.h"
#include "tests/game/File/SaveWorld.h"

using namespace save_test;
using Tamsel::PrefStore;
namespace fs = std::filesystem;

namespace {
const char* kFile = "(Tamsel.PrefStore).ea";
}

TEST(PrefStore, EmptyRecordFileListsEveryTableInOrder) {
    SaveWorld world;
    // Nothing is stored before the file is read, so first use alone has to produce the full set of
    // empty tables. The comparison is on exact text, so a reordered or renamed table fails it.
    PrefStore::instance();
    EXPECT_EQ(ReadText(world.file(kFile)),
              R"({"Int":{"Keys":[],"Values":[]},"String":{"Keys":[],"Values":[]},"Float":{"Keys":[],"Values":[]},)"
              R"("Bool":{"Keys":[],"Values":[]},"Quaternion":{"Keys":[],"Values":[]},"Vector2":{"Keys":[],"Values":[]},)"
              R"("Vector3":{"Keys":[],"Values":[]},"Sprite":{"Keys":[],"Values":[]},"Color":{"Keys":[],"Values":[]},)"
              R"("Color32":{"Keys":[],"Values":[]}})");
}

TEST(PrefStore, GetWithDefaultCreatesTheKeyOnce) {
    DeviceSettings d;
    // Type 1 lets the "Created key" lines through to the log, which the counts below rely on.
    d.logType = 1;
    SaveWorld world(d);
    EXPECT_EQ(PrefStore::GetInt("a", 5), 5);
    EXPECT_EQ(PrefStore::instance()->Int.Keys, std::vector<std::string>{"a"});
    EXPECT_EQ(PrefStore::instance()->Int.Values, std::vector<int>{5});
    EXPECT_EQ(world.Count(world.log, "[PrefStore]Created key [a]"), 1);
    // The key exists by now, so the default 7 is ignored, the stored 5 comes back and no second
    // line is logged.
    EXPECT_EQ(PrefStore::GetInt("a", 7), 5);
    EXPECT_EQ(world.Count(world.log, "[PrefStore]Created key"), 1);

    PrefStore::SetBool("b", true);
    EXPECT_TRUE(PrefStore::GetBool("b", false));
    PrefStore::SetFloat("f", 0.1f);
    EXPECT_EQ(PrefStore::GetFloat("f", 9.0f), 0.1f);
    PrefStore::SetString("s", "text");
    EXPECT_EQ(PrefStore::GetString("s", "other"), "text");
    EXPECT_EQ(PrefStore::GetString("t", "first"), "first");
    // One line each for a, b, f, s and t. Setting a missing key creates it just as a defaulted
    // read does, while reading an existing one logs nothing.
    EXPECT_EQ(world.Count(world.log, "[PrefStore]Created key"), 5);
}

TEST(PrefStore, CreatedKeyLineNeedsTheInfoBit) {
    DeviceSettings d;
    // 2 is binary 10, so the lowest bit is clear, and that is the bit the message depends on.
    d.logType = 2;
    SaveWorld world(d);
    PrefStore::GetInt("a", 1);
    EXPECT_EQ(world.Count(world.log, "[PrefStore]"), 0);
}

TEST(PrefStore, HasKeySkipsQuaternionAndColor32) {
    SaveWorld world;
    auto* s = PrefStore::instance();
    // Keys go straight into the tables through InitKey, since what matters is which tables HasKey
    // searches.
    s->Quaternion.InitKey("q", engine::Quaternion::identity());
    s->Color32.InitKey("c32", engine::Color32(1, 2, 3, 4));
    EXPECT_FALSE(PrefStore::HasKey("q"));
    EXPECT_FALSE(PrefStore::HasKey("c32"));
    s->Int.InitKey("i", 1);
    s->Float.InitKey("f", 1);
    s->String.InitKey("s", "");
    s->Bool.InitKey("b", true);
    s->Vector2.InitKey("v2", {});
    s->Vector3.InitKey("v3", {});
    s->Sprite.InitKey("sp", {});
    s->Color.InitKey("c", {});
    for (const char* key : {"i", "f", "s", "b", "v2", "v3", "sp", "c"}) EXPECT_TRUE(PrefStore::HasKey(key)) << key;
    EXPECT_FALSE(PrefStore::HasKey("I"));  // case-sensitive
}

TEST(PrefStore, DeleteKeyAndDeleteAllLeaveTheQuaternionTable) {
    SaveWorld world;
    auto* s = PrefStore::instance();
    s->Int.InitKey("k", 1);
    s->String.InitKey("k", "one");
    s->Color32.InitKey("k", {});
    s->Quaternion.InitKey("k", engine::Quaternion::identity());
    s->Int.InitKey("other", 2);
    // One call removes the name from several tables. Color32 is included here although HasKey does
    // not search it; Quaternion is left out of both.
    PrefStore::DeleteKey("k");
    EXPECT_FALSE(s->Int.HasKey("k"));
    EXPECT_FALSE(s->String.HasKey("k"));
    EXPECT_FALSE(s->Color32.HasKey("k"));
    EXPECT_TRUE(s->Quaternion.HasKey("k"));
    EXPECT_TRUE(s->Int.HasKey("other"));

    s->Color32.InitKey("c", {});
    s->Vector3.InitKey("v", {});
    PrefStore::DeleteAll();
    EXPECT_TRUE(s->Int.Keys.empty());
    EXPECT_TRUE(s->Color32.Keys.empty());
    EXPECT_TRUE(s->Vector3.Values.empty());
    // "k" has now outlived both DeleteKey and DeleteAll.
    EXPECT_EQ(s->Quaternion.Keys, std::vector<std::string>{"k"});
}

TEST(KeyValuePair, IndexerAndDeleteWithRepeatedKeys) {
    // Repeated keys arise only from files written elsewhere; the rules still say which entry counts.
    Tamsel::PrefsType::IntPrefs t;
    // Keys and Values are parallel lists matched by index, so a test that fills them by hand must
    // keep them equally long.
    t.Keys = {"a", "b", "a"};
    t.Values = {1, 2, 3};
    EXPECT_EQ(t["a"], 1);  // first from the front
    t.Set("a", 9);         // every entry
    EXPECT_EQ(t.Values, (std::vector<int>{9, 2, 9}));
    t.Set("zz", 4);        // absent: ignored
    EXPECT_EQ(t.Keys.size(), 3u);
    t.Values = {1, 2, 3};
    t.Delete("a");         // the last one
    EXPECT_EQ(t.Keys, (std::vector<std::string>{"a", "b"}));
    // The value at the deleted key's index has to go with it. Index 2 is removed from both lists,
    // which leaves a=1 and b=2.
    EXPECT_EQ(t.Values, (std::vector<int>{1, 2}));
    // Reading an absent key throws, whereas Set and Delete on one do nothing.
    EXPECT_THROW(t["zz"], Tamsel::PrefsType::KeyNotFound);
    t.Delete("zz");
    t.Clear();
    EXPECT_TRUE(t.Keys.empty() && t.Values.empty());
}

TEST(PrefStore, ValuesSurviveARunAndSpritesResolveByName) {
    auto texture = engine::Texture2D::Create(2, 2);
    auto avatar = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "Avatar");
    // Carries the saved file from the first world to the second. The process id keeps test
    // processes running side by side from sharing it.
    fs::path keep = fs::temp_directory_path() / ("wobbet-prefs-" + std::to_string(::getpid()));
    {
        SaveWorld world;
        engine::Sprites::Register(avatar);
        auto* s = PrefStore::instance();
        PrefStore::SetFloat("volume", 0.1f);
        s->Vector3.InitKey("spawn", {1.5f, -2, 0.25f});
        s->Color.InitKey("tint", {1, 0.5f, 0, 1});
        s->Sprite.InitKey("face", avatar);
        // A reference can be made from a bare name, even when no sprite is registered under it.
        s->Sprite.InitKey("lost", Tamsel::PrefsType::SpriteRef(std::string("NotRegistered")));
        // The file is read only after Quit, so the checks below see what a finished run leaves on
        // disk.
        world.engine().Quit();
        const std::string json = ReadText(world.file(kFile));
        // The float is written in short form as 0.1, not as the longer decimal expansion of its
        // binary value, and still reads back as exactly 0.1f below.
        EXPECT_NE(json.find(R"("Float":{"Keys":["volume"],"Values":[0.1]})"), std::string::npos) << json;
        EXPECT_NE(json.find(R"("Vector3":{"Keys":["spawn"],"Values":[{"x":1.5,"y":-2.0,"z":0.25}]})"), std::string::npos) << json;
        EXPECT_NE(json.find(R"("Sprite":{"Keys":["face","lost"],"Values":["Avatar","NotRegistered"]})"), std::string::npos) << json;
        fs::copy_file(world.file(kFile), keep, fs::copy_options::overwrite_existing);
    }
    // A later run registers its own sprite objects under the same names.
    engine::Sprites::Clear();
    auto again = engine::Sprite::Create(texture, {}, {0.5f, 0.5f}, 100.0f, "Avatar");
    engine::Sprites::Register(again);
    SaveWorld world;
    // This must come before instance(), which loads the file. copy_file without options also fails
    // if the target exists, so the new world has to start without one.
    fs::copy_file(keep, world.file(kFile));
    fs::remove(keep);
    auto* s = PrefStore::instance();
    EXPECT_EQ(PrefStore::GetFloat("volume", 0), 0.1f);
    EXPECT_EQ(s->Vector3["spawn"], engine::Vector3(1.5f, -2, 0.25f));
    EXPECT_EQ(s->Color["tint"].g, 0.5f);
    EXPECT_EQ(s->Sprite["face"].get(), again);
    // An unresolved name gives a null sprite, but the name itself is kept.
    EXPECT_EQ(s->Sprite["lost"].get(), nullptr);
    EXPECT_EQ(s->Sprite["lost"].name(), "NotRegistered");
    // The registry outlives the world, so it is emptied for the tests that follow.
    engine::Sprites::Clear();
}

TEST(PrefStore, TablesOfUnequalLengthAreUnreadable) {
    SaveWorld world;
    // Two keys but one value cannot be paired. The table comes back empty instead of half filled,
    // and the content is set aside under a ".corrupt" name.
    WriteText(world.file(kFile), R"({"Int":{"Keys":["a","b"],"Values":[1]}})");
    EXPECT_TRUE(PrefStore::instance()->Int.Keys.empty());
    EXPECT_TRUE(fs::exists(world.file(std::string(kFile) + ".corrupt")));
}

TEST(MaterialPrefs, StoresReferencesByName) {
    Tamsel::PrefsType::MaterialPrefs t;
    t.InitKey("m", Tamsel::PrefsType::MaterialRef(std::string("Skin")));
    EXPECT_EQ(engine::ToJsonText(t), R"({"Keys":["m"],"Values":["Skin"]})");
}
