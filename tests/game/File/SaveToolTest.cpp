/*
 * Drives the save tool's decode, encode and check subcommands inside the test process and compares
 * exit codes, both output streams and the files left on disk. Each test builds its own SaveWorld,
 * whose Device.json decides the form and keys the tool works with, and passes paths in that
 * world's data folder. Sample records come from a corpus folder that is only read or copied from.
 * The world has to outlive the tool calls, since its destructor deletes the folders.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/File/SaveWorld.h"
#include "tools/wobbet-save/SaveTool.h"

using namespace save_test;
namespace fs = std::filesystem;

namespace {

// The intact sample is named good.ea.ok, so its extension is .ok and a scan for .ea files passes
// over it.
const fs::path kCorpus = WOBBET_SAVE_CORPUS;

struct Result {
    int code;
    std::string out, err;
};

// Puts --resources ahead of the given arguments, so the tool reads this world's Device.json; an
// empty list still reaches it as those two arguments. The input text takes the place of standard
// input.
Result RunTool(const SaveWorld& world, std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--resources", world.resources.string()});
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = Tamsel::SaveTool::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Only the form changes: the keys keep their defaults, which the corpus files need in order to
// decode.
DeviceSettings Encrypted() {
    DeviceSettings d;
    d.encrypt = true;
    return d;
}

}  // namespace

TEST(SaveTool, DecodesBothForms) {
    SaveWorld world(Encrypted());
    const auto enc = world.file("(Tamsel.Audio+Data).ea");
    fs::copy_file(kCorpus / "good.ea.ok", enc);
    auto r = RunTool(world, {"decode", enc.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "{\"enableMusic\":true,\"enableSound\":true}\n");

    // A plain file decodes even though the settings ask for encryption. The note on the absent
    // result1 goes to the error stream, leaving just the record on the output.
    const auto plain = world.file("(Whirlo.UICoin+Data).ea");
    WriteText(plain, R"({"result0":2})");
    r = RunTool(world, {"decode", plain.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\"result0\":2}\n");
    EXPECT_NE(r.err.find("missing members keep their defaults: result1"), std::string::npos) << r.err;
}

TEST(SaveTool, EncodeWritesTheConfiguredFormInMemberOrder) {
    SaveWorld world(Encrypted());
    const auto file = world.file("(Tamsel.Audio+Data).ea");
    // The input has the members in reverse order and extra whitespace, yet the file must match the
    // sample byte for byte, so neither may carry over.
    auto r = RunTool(world, {"encode", "--type", "Tamsel.Audio+Data", file.string()},
                 "{ \"enableSound\": true,\n  \"enableMusic\": true }");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadText(file), ReadText(kCorpus / "good.ea.ok"));
    r = RunTool(world, {"check", file.string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, file.string() + ": readable, encrypted form, Tamsel.Audio+Data record\n");
}

TEST(SaveTool, BadInputExitsWithTwo) {
    SaveWorld world;
    const std::string out = world.file("x.ea").string();
    // Arguments paired with standard input. A record lacking result1 is refused here, although
    // decode accepts one: encode wants exactly the type's members.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"frobnicate"}, ""},
        {{"encode", out}, "{}"},  // no --type
        {{"encode", "--type", "Nope+Data", out}, "{}"},
        {{"encode", "--type", "Whirlo.UICoin+Data", out}, "{\"result0\":1"},
        {{"encode", "--type", "Whirlo.UICoin+Data", out}, "[1,2]"},
        {{"encode", "--type", "Whirlo.UICoin+Data", out}, R"({"result0":1})"},
        {{"encode", "--type", "Whirlo.UICoin+Data", out}, R"({"result0":1,"result1":2,"extra":3})"},
        {{"encode", "--type", "Whirlo.UICoin+Data", out}, R"({"result0":"one","result1":2})"},
        {{"encode", "--type", "Tamsel.PrefStore", out}, R"({"Int":{"Keys":["a"],"Values":[]}})"},
        {{"decode", world.file("missing.ea").string()}, ""},
    };
    for (const auto& [args, input] : cases) {
        const auto r = RunTool(world, args, input);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args) << " " << input;
        EXPECT_FALSE(r.err.empty());
    }
    // The encode cases share one target path, so a single look after the loop shows that no
    // refused input created it.
    EXPECT_FALSE(fs::exists(out));
}

TEST(SaveTool, CheckReportsDamagedFilesWithoutCrashing) {
    SaveWorld world(Encrypted());
    for (const auto& e : fs::directory_iterator(kCorpus)) {
        if (e.path().extension() != ".ea") continue;
        const auto file = world.file("(Tamsel.Audio+Data).ea");
        // Each round reuses the same target name, and without overwriting the second copy would
        // throw.
        fs::copy_file(e.path(), file, fs::copy_options::overwrite_existing);
        if (e.path().filename() == "plain-json.ea") {
            // Readable in itself, but not in the form the settings ask for.
            const auto r = RunTool(world, {"check", file.string()});
            EXPECT_EQ(r.code, 0);
            EXPECT_NE(r.out.find("plain form, Tamsel.Audio+Data record; the app reads the encrypted form"),
                      std::string::npos) << r.out;
            continue;
        }
        const auto r = RunTool(world, {"check", file.string()});
        EXPECT_EQ(r.code, 2) << e.path().filename() << ": " << r.out;
        EXPECT_NE(r.out.find("unreadable"), std::string::npos) << r.out;
        EXPECT_EQ(RunTool(world, {"decode", file.string()}).code, 2) << e.path().filename();
    }
}

TEST(SaveTool, WrongKeysAreRefusedAndNeverPrinted) {
    DeviceSettings d = Encrypted();
    // 28 characters where 20 are required, so the refusal comes from the length.
    d.passwordHash = "secret-but-too-long-password";
    SaveWorld world(d);
    const auto file = world.file("(Tamsel.Audio+Data).ea");
    fs::copy_file(kCorpus / "good.ea.ok", file);
    const auto r = RunTool(world, {"decode", file.string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("encryption refused: Password hash size must equal 20"), std::string::npos) << r.err;
    // The salt and IV texts are valid here, but they must not show up in either stream.
    for (const std::string& secret : {d.passwordHash, d.saltKey, d.viKey}) {
        EXPECT_EQ(r.err.find(secret), std::string::npos);
        EXPECT_EQ(r.out.find(secret), std::string::npos);
    }
    // The plain form needs no keys.
    WriteText(file, R"({"enableMusic":false,"enableSound":true})");
    EXPECT_EQ(RunTool(world, {"check", file.string()}).code, 0);
}

TEST(SaveTool, ResourcesMayFollowTheSubcommandAndEncodeSweepsItsDeadTemporaries) {
    SaveWorld world(Encrypted());
    const auto enc = world.file("(Tamsel.Audio+Data).ea");
    fs::copy_file(kCorpus / "good.ea.ok", enc);
    // Calls Run directly because RunTool would put --resources first.
    std::istringstream none;
    std::ostringstream out, err;
    // Encrypted: only the test's Device settings can read it, so the late --resources is what counts.
    const int code =
        Tamsel::SaveTool::Run({"decode", enc.string(), "--resources", world.resources.string()}, none, out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(out.str(), "{\"enableMusic\":true,\"enableSound\":true}\n");

    const auto coin = world.file("(Whirlo.UICoin+Data).ea");
    // Gives .(Whirlo.UICoin+Data).ea.999999999.0.tmp: a dot, the target's name, a process id, a
    // number and .tmp. The sweep depends on that id belonging to no running process.
    const std::string stale = "." + coin.filename().string() + ".999999999.0.tmp";  // no such process
    WriteText(world.file(stale), "partial");
    auto r = RunTool(world, {"encode", "--type", "Whirlo.UICoin+Data", coin.string()}, R"({"result0":1,"result1":2})");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(world.file(stale)));
}
