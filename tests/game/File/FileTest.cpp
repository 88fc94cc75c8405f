/*
 * Runs the save-file store against a real data folder, covering default records, encryption,
 * recovery of damaged files, save events and failures. The first instance() call on a record opens
 * or creates its file and registers it with FileDelegate, which later writes the registered
 * records when the engine pauses or quits. Settings are therefore fixed before SaveWorld is built,
 * and damaged or prepared files are put in place before the first instance() call. Results are
 * read from the file bytes, the recorded file operations, the log and the errors.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "game/Tamsel/File/AudioData.h"
#include "game/Tamsel/File/Cryptography.h"
#include "game/Tamsel/File/Device.h"
#include "game/Tamsel/File/EncryptionRefused.h"
#include "game/Tamsel/File/File.h"
#include "game/Tamsel/File/GameData.h"
#include "game/Tamsel/File/LoaderData.h"
#include "game/Tamsel/File/UICoinData.h"
#include "tests/game/File/SaveWorld.h"

using namespace save_test;
using Tamsel::AudioData;
using Tamsel::File;
using Tamsel::FileDelegate;
namespace fs = std::filesystem;

namespace {
const fs::path kCorpus = WOBBET_SAVE_CORPUS;
}

TEST(SaveFiles, FirstAccessCreatesEachRecordWithItsDefaults) {
    SaveWorld world;
    EXPECT_TRUE(AudioData::instance()->enableMusic);
    EXPECT_TRUE(AudioData::instance()->enableSound);
    EXPECT_FALSE(LoaderData::instance()->isPolicyAccepted);
    Whirlo::UICoinData::instance();
    GameData::instance();
    // The file is already written at first access, without any save event. The comparison is
    // exact, so member order and the lack of spaces are checked too.
    EXPECT_EQ(ReadText(world.file("(Tamsel.Audio+Data).ea")), R"({"enableMusic":true,"enableSound":true})");
    EXPECT_EQ(ReadText(world.file("(Loader+Data).ea")), R"({"isPolicyAccepted":false})");
    EXPECT_EQ(ReadText(world.file("(Whirlo.UICoin+Data).ea")), R"({"result0":0,"result1":0})");
    EXPECT_EQ(ReadText(world.file("(GameData).ea")),
              R"({"currentLevel":0,"targetLevel":0,"levelCircle":0,"unlockedLevel":0,"repeatAmount":0,)"
              R"("isRequestRated":false,"isHaptic":true})");
    EXPECT_EQ(world.fileOps, (std::vector<std::string>{"create (Tamsel.Audio+Data).ea", "create (Loader+Data).ea",
                                                       "create (Whirlo.UICoin+Data).ea", "create (GameData).ea"}));
    EXPECT_EQ(AudioData::instance()->path(), world.file("(Tamsel.Audio+Data).ea").string());
    // Four records were opened but the delegate was created only once, by the first of them.
    EXPECT_EQ(world.Count(world.log, "<color=#0000ffff>----------FileDelegate---------- Initialized.</color>"), 1);
    ASSERT_EQ(FileDelegate::instance()->openedFiles.size(), 4u);
    EXPECT_EQ(FileDelegate::instance()->openedFiles[0].jsonData, R"({"enableMusic":true,"enableSound":true})");
}

TEST(SaveFiles, ReadsAnExistingFileAndKeepsDefaultsForMissingMembers) {
    SaveWorld world;
    // The file lacks result0 and has a member the record does not know; neither counts as damage.
    WriteText(world.file("(Whirlo.UICoin+Data).ea"), R"({"result1":7,"unknown":[1,2]})");
    auto* coin = Whirlo::UICoinData::instance();
    EXPECT_EQ(coin->result0, 0);
    EXPECT_EQ(coin->result1, 7);
    EXPECT_EQ(world.fileOps, std::vector<std::string>{"open (Whirlo.UICoin+Data).ea"});
    // Untouched until a save.
    EXPECT_EQ(ReadText(world.file("(Whirlo.UICoin+Data).ea")), R"({"result1":7,"unknown":[1,2]})");
}

TEST(SaveFiles, EncryptedFormMatchesTheIndependentlyComputedBytes) {
    // corpus/good.ea.ok was written by make-corpus.py with Python and the openssl command line.
    DeviceSettings d;
    d.encrypt = true;
    SaveWorld world(d);
    AudioData::instance();
    // This holds only while the default key texts in DeviceSettings are those the corpus file was
    // encrypted with; changing them means regenerating the corpus.
    EXPECT_EQ(ReadText(world.file("(Tamsel.Audio+Data).ea")), ReadText(kCorpus / "good.ea.ok"));
    // And the store reads it back in a later run.
    AudioData::instance()->enableMusic = false;
    world.engine().Quit();
}

TEST(SaveFiles, EncryptedRoundTripAcrossRuns) {
    DeviceSettings d;
    d.encrypt = true;
    // The second world starts without the file, so a copy is carried over outside both data
    // folders.
    fs::path keep = fs::temp_directory_path() / ("wobbet-save-roundtrip-" + std::to_string(::getpid()));
    {
        SaveWorld world(d);
        Whirlo::UICoinData::instance()->result0 = 3;
        Whirlo::UICoinData::instance()->result1 = -4;
        world.engine().Quit();
        fs::copy_file(world.file("(Whirlo.UICoin+Data).ea"), keep, fs::copy_options::overwrite_existing);
    }
    SaveWorld world(d);
    // The copy must be in place before the first instance() call, which would otherwise create a
    // file with defaults.
    fs::copy_file(keep, world.file("(Whirlo.UICoin+Data).ea"));
    fs::remove(keep);
    EXPECT_EQ(Whirlo::UICoinData::instance()->result0, 3);
    EXPECT_EQ(Whirlo::UICoinData::instance()->result1, -4);
    // Recovery would leave an error line, so an empty list shows the file was decrypted and read
    // normally.
    EXPECT_TRUE(world.errors.empty());
}

TEST(Cryptography, ZeroPaddingAndAlignedInput) {
    const Tamsel::Cryptography::Keys keys{"unit-test-password20", "unit-test-salt-18b", "unit-test-iv-16b"};
    // 32 bytes of JSON: 32 bytes of ciphertext (no extra block), 44 characters of Base64
    // (expected text from `openssl enc -aes-256-cbc -nopad ... -a`).
    const std::string json32 = R"({"result0":1234,"result1":67890})";
    // A scheme that always pads, such as PKCS#7, would add a 16-byte block here and give 64
    // characters instead of 44.
    const std::string text = Tamsel::Cryptography::Encrypt(json32, keys);
    EXPECT_EQ(text, "IVz8sPcm9cEzNLzE/g4sK57luTpN55T6YmSC0O+fEQM=");
    EXPECT_EQ(Tamsel::Cryptography::Decrypt(text, keys), json32);
    // 39 bytes are padded with zeros to 48, and the zeros are gone after decryption.
    const std::string json39 = R"({"enableMusic":true,"enableSound":true})";
    EXPECT_EQ(Tamsel::Cryptography::Encrypt(json39, keys), "KA7lWEMWhjn2OD8m7WTivCApBjoXaFzr941TSDwaX4EMYGj19UQw6Ma0IgiO+SAA");
    // Zero padding carries no length, so text that itself ended in zero bytes could not be told
    // from padding. JSON objects end in a brace and are not affected.
    EXPECT_EQ(Tamsel::Cryptography::Decrypt(Tamsel::Cryptography::Encrypt(json39, keys), keys), json39);
    EXPECT_EQ(Tamsel::Cryptography::Encrypt("", keys), "");
    // A password of the wrong length is refused with an exception, not stretched or cut to fit.
    EXPECT_THROW(Tamsel::Cryptography::Encrypt("x", {"short", keys.saltKey, keys.viKey}), Tamsel::EncryptionRefused);
}

// ------------------------------------------------------------------ recovery

struct DamagedCase {
    std::string name;
    // The setting in force when the file is read, not a description of the content:
    // "Plain_encryptedFile" holds encrypted text but is read with encryption off.
    bool encrypt;
    std::string content;
};

// Runs once for each damaged content, whatever the kind of damage, and expects the same outcome
// every time.
class Recovery : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(Recovery, UnreadableFileIsMovedAsideAndReplacedByDefaults) {
    const DamagedCase& c = GetParam();
    DeviceSettings d;
    d.encrypt = c.encrypt;
    SaveWorld world(d);
    const auto file = world.file("(Tamsel.Audio+Data).ea");
    WriteText(file, c.content);

    auto* audio = AudioData::instance();
    EXPECT_TRUE(audio->enableMusic);
    EXPECT_TRUE(audio->enableSound);
    EXPECT_EQ(world.Count(world.errors, "Can't deserialize, file format not found.\nAttemping create another file. \n"), 1);
    // The damaged bytes are kept unchanged beside the new file, under the same name with
    // ".corrupt" added.
    EXPECT_EQ(ReadText(fs::path(file.string() + ".corrupt")), c.content);
    // Moving aside has to come before creating, or the defaults would overwrite the damaged
    // content.
    EXPECT_EQ(world.fileOps, (std::vector<std::string>{"recover (Tamsel.Audio+Data).ea", "create (Tamsel.Audio+Data).ea"}));
    // The replacement is written in the form the current setting asks for, encrypted or plain.
    if (c.encrypt) EXPECT_EQ(ReadText(file), ReadText(kCorpus / "good.ea.ok"));
    else EXPECT_EQ(ReadText(file), R"({"enableMusic":true,"enableSound":true})");
    // The fresh file is registered like any other.
    EXPECT_EQ(FileDelegate::instance()->openedFiles.size(), 1u);
}

std::vector<DamagedCase> DamagedCases() {
    std::vector<DamagedCase> cases;
    // Only names ending in ".ea" are taken, so "good.ea.ok", whose extension is ".ok", stays out.
    // Directory order is unspecified, so cases are best identified by name and not by index.
    for (auto& e : fs::directory_iterator(kCorpus))
        if (e.path().extension() == ".ea") cases.push_back({"Encrypted_" + e.path().stem().string(), true, ReadText(e.path())});
    cases.push_back({"Plain_empty", false, ""});
    cases.push_back({"Plain_truncated", false, "{\"enableMusic\":tru"});
    // Valid JSON, but an array at the top level instead of an object.
    cases.push_back({"Plain_notAnObject", false, "[true,true]"});
    // A number is not converted to a bool, so one member of the wrong type condemns the whole
    // file.
    cases.push_back({"Plain_wrongType", false, R"({"enableMusic":1,"enableSound":true})"});
    // An explicit null is treated as damage, unlike a missing member, which keeps its default.
    cases.push_back({"Plain_null", false, R"({"enableMusic":null})"});
    // 1e999 is beyond the range of a double. The file is refused although "n" is not a member of
    // the record.
    cases.push_back({"Plain_numberOverflow", false, R"({"enableMusic":true,"n":1e999})"});
    // The byte 0xff cannot occur in valid UTF-8.
    cases.push_back({"Plain_invalidUtf8", false, "{\"enableMusic\":true,\"x\":\"\xff\"}"});
    cases.push_back({"Plain_encryptedFile", false, ReadText(kCorpus / "good.ea.ok")});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Corpus, Recovery, ::testing::ValuesIn(DamagedCases()),
                         [](const ::testing::TestParamInfo<DamagedCase>& p) {
                             std::string n = p.param.name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // other characters in a corpus file name become underscores. The
                             // results must stay unique: stems that differ only in such characters
                             // would clash.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') ch = '_';
                             return n;
                         });

TEST(SaveFiles, RecoveryLineNeedsTheErrorBit) {
    DeviceSettings d;
    // Only the Info bit is set, so the error line is suppressed while the recovery itself still
    // happens.
    d.logType = 1;
    SaveWorld world(d);
    WriteText(world.file("(Tamsel.Audio+Data).ea"), "garbage");
    AudioData::instance();
    EXPECT_EQ(world.Count(world.errors, "Can't deserialize"), 0);
    EXPECT_TRUE(fs::exists(world.file("(Tamsel.Audio+Data).ea.corrupt")));
}

TEST(SaveFiles, OversizedFileIsRecovered) {
    SaveWorld world;
    const auto file = world.file("(GameData).ea");
    WriteText(file, "{}");
    // Grows the two-byte file to 16,777,217 bytes, one more than 16 MiB; the added range reads as
    // zeros.
    fs::resize_file(file, (std::uintmax_t{1} << 24) + 1);
    EXPECT_TRUE(GameData::instance()->isHaptic);
    // The file is moved aside at its full size, not cut down.
    EXPECT_EQ(fs::file_size(world.file("(GameData).ea.corrupt")), (std::uintmax_t{1} << 24) + 1);
    EXPECT_EQ(world.Count(world.errors, "Can't deserialize"), 1);
}

// ------------------------------------------------------------------ save events

TEST(SaveEvents, OnQuitSavesOnlyAtQuitInOpeningOrder) {
    SaveWorld world;  // saveEvent OnQuit
    LoaderData::instance()->isPolicyAccepted = true;
    AudioData::instance()->enableSound = false;
    // Forgets the two create entries, so that what follows contains only operations caused by
    // events.
    world.fileOps.clear();
    world.engine().Pause(true);
    world.engine().Pause(false);
    world.Step();
    EXPECT_TRUE(world.fileOps.empty());
    // The change exists only in memory so far; the disk still has the default written at first
    // access.
    EXPECT_EQ(ReadText(world.file("(Loader+Data).ea")), R"({"isPolicyAccepted":false})");
    world.engine().Quit();
    // Loader comes first because it was opened first, not because of its name.
    EXPECT_EQ(world.fileOps, (std::vector<std::string>{"save (Loader+Data).ea", "save (Tamsel.Audio+Data).ea"}));
    EXPECT_EQ(ReadText(world.file("(Loader+Data).ea")), R"({"isPolicyAccepted":true})");
    EXPECT_EQ(ReadText(world.file("(Tamsel.Audio+Data).ea")), R"({"enableMusic":true,"enableSound":false})");
    // Also shows that saving leaves no temporary files behind.
    EXPECT_EQ(world.DataFiles(), (std::vector<std::string>{"(Loader+Data).ea", "(Tamsel.Audio+Data).ea"}));
}

TEST(SaveEvents, OnPauseSavesAtPauseNotAtResumeAndAgainAtQuit) {
    DeviceSettings d;
    d.saveEvent = 1;
    SaveWorld world(d);
    Whirlo::UICoinData::instance()->result0 = 1;
    world.fileOps.clear();
    world.engine().Pause(true);
    EXPECT_EQ(world.fileOps, std::vector<std::string>{"save (Whirlo.UICoin+Data).ea"});
    EXPECT_EQ(ReadText(world.file("(Whirlo.UICoin+Data).ea")), R"({"result0":1,"result1":0})");
    Whirlo::UICoinData::instance()->result0 = 2;
    world.engine().Pause(false);
    // Resuming neither saves nor reloads: the file still says 1 while memory holds 2.
    EXPECT_EQ(world.fileOps.size(), 1u);
    EXPECT_EQ(ReadText(world.file("(Whirlo.UICoin+Data).ea")), R"({"result0":1,"result1":0})");  // nothing read back
    EXPECT_EQ(Whirlo::UICoinData::instance()->result0, 2);
    world.engine().Quit();
    // Quitting saves as well even though the setting names the pause event, so changes made after
    // the last pause are not lost.
    EXPECT_EQ(world.fileOps.size(), 2u);
    EXPECT_EQ(ReadText(world.file("(Whirlo.UICoin+Data).ea")), R"({"result0":2,"result1":0})");
}

TEST(SaveEvents, SecondOpenGivesANewObjectWhileHandlersKeepTheFirst) {
    SaveWorld world;
    auto* first = Whirlo::UICoinData::instance();
    first->result0 = 5;
    // Open goes to the disk each time and does not return the object that instance() handed out.
    auto second = File::Open<Whirlo::UICoinData>();
    EXPECT_NE(second.get(), first);
    EXPECT_EQ(second->result0, 0);  // read from disk, where nothing was saved yet
    second->result0 = 9;
    // Opening the same file again adds no entry, so the quit save writes the first object: 5
    // reaches the file and the 9 set on the second object is dropped.
    EXPECT_EQ(FileDelegate::instance()->openedFiles.size(), 1u);
    world.engine().Quit();
    EXPECT_EQ(ReadText(world.file("(Whirlo.UICoin+Data).ea")), R"({"result0":5,"result1":0})");
}

TEST(SaveEvents, RecordOpenedInTheQuittingFrameIsStillSaved) {
    // The delegate follows the engine's quit event, so it needs no started frame hook.
    SaveWorld world;
    // There is no Step between opening the record and quitting, so a save that relied on a frame
    // having run would miss it.
    GameData::instance()->currentLevel = 4;
    world.engine().Quit();
    EXPECT_NE(ReadText(world.file("(GameData).ea")).find(R"("currentLevel":4)"), std::string::npos);
}

TEST(SaveEvents, LogLinesFollowLogType) {
    // With 0 the open and save lines disappear, but the delegate's own Initialized line stays
    // because it does not depend on logType.
    for (int logType : {0, 1}) {
        DeviceSettings d;
        d.logType = logType;
        SaveWorld world(d);
        AudioData::instance();
        world.engine().Quit();
        const std::string path = world.file("(Tamsel.Audio+Data).ea").string();
        std::vector<std::string> expected = {"<color=#0000ffff>----------FileDelegate---------- Initialized.</color>"};
        if (logType == 1) {
            expected.push_back("File Openned.\n" + path);
            expected.push_back("File saved, event OnAppQuit\n" + path);
        }
        // The whole log is compared, so an unexpected extra line fails the test too.
        EXPECT_EQ(world.log, expected) << logType;
    }
}

TEST(SaveEvents, PauseLineNamesThePauseEvent) {
    DeviceSettings d;
    d.logType = 1;
    d.saveEvent = 1;
    SaveWorld world(d);
    AudioData::instance();
    world.engine().Pause(true);
    EXPECT_EQ(world.log.back(), "File saved, event OnAppPause(bool status)\n" + world.file("(Tamsel.Audio+Data).ea").string());
}

TEST(SaveFiles, DeleteRemovesAndToleratesMissingFiles) {
    SaveWorld world;
    AudioData::instance();
    File::Delete(AudioData::instance()->path());
    // The record stays in memory after its file is gone, so the path is still available; deleting
    // a missing file must not throw.
    File::Delete(AudioData::instance()->path());
    EXPECT_FALSE(fs::exists(world.file("(Tamsel.Audio+Data).ea")));
    EXPECT_EQ(world.fileOps.back(), "delete (Tamsel.Audio+Data).ea");
}

// ------------------------------------------------------------------ failures

TEST(SaveFailures, MissingDataFolderIsCreated) {
    // The world is built without its data folder, so the first open has to make the folder before
    // the file.
    SaveWorld world({}, /*createDataFolder=*/false);
    AudioData::instance();
    EXPECT_TRUE(fs::exists(world.file("(Tamsel.Audio+Data).ea")));
}

TEST(SaveFailures, UnusableDataFolderLeavesDefaultsInMemoryAndLogsOnce) {
    SaveWorld world;
    WriteText(world.data / "blocker", "a file where a folder should be");
    // The parent of this path is a regular file, so creating the folder fails even for root, where
    // a permission change would not be enough.
    engine::DataFolder::Set(world.data / "blocker" / "data");
    auto* audio = AudioData::instance();
    EXPECT_TRUE(audio->enableMusic);
    auto again = File::Open<AudioData>();
    EXPECT_TRUE(again->enableSound);
    world.engine().Quit();
    // Two opens failed for the same file, yet the error is logged once.
    EXPECT_EQ(world.errors.size(), 1u);
    EXPECT_NE(world.errors[0].find("(Tamsel.Audio+Data).ea"), std::string::npos);
    // A record whose file could not be opened is not registered, so quitting attempts no save and
    // adds no second error.
    EXPECT_TRUE(FileDelegate::instance()->openedFiles.empty());
    EXPECT_TRUE(world.fileOps.empty());
}

TEST(SaveFailures, FailedSaveAtQuitIsLoggedAndTheOthersStillSave) {
    SaveWorld world;
    AudioData::instance()->enableMusic = false;
    LoaderData::instance()->isPolicyAccepted = true;
    // The audio file's place is taken by a folder, so its replacement fails.
    fs::remove(world.file("(Tamsel.Audio+Data).ea"));
    fs::create_directories(world.file("(Tamsel.Audio+Data).ea") / "x");
    world.engine().Quit();
    EXPECT_EQ(world.Count(world.errors, "Can't save file "), 1);
    // The audio record was opened first and fails first; the save run must continue to the loader
    // record after that.
    EXPECT_EQ(ReadText(world.file("(Loader+Data).ea")), R"({"isPolicyAccepted":true})");
    EXPECT_TRUE(fs::is_directory(world.file("(Tamsel.Audio+Data).ea") / "x"));
}

TEST(SaveFailures, RefusedEncryptionLeavesGoodFilesAlone) {
    DeviceSettings d;
    d.encrypt = true;
    // Nine characters instead of twenty, so every encryption and decryption with these settings is
    // refused.
    d.passwordHash = "too-short";
    SaveWorld world(d);
    const auto file = world.file("(Tamsel.Audio+Data).ea");
    const std::string good = ReadText(kCorpus / "good.ea.ok");
    // This file is intact and only the configured key is wrong. Treating it as damaged would move
    // a player's good data aside and put defaults in its place.
    WriteText(file, good);
    auto* audio = AudioData::instance();
    audio->enableMusic = false;
    auto* coin = Whirlo::UICoinData::instance();
    (void)coin;
    world.engine().Quit();
    EXPECT_EQ(ReadText(file), good);
    // The coin record got no file at all: when encryption is refused, the store does not fall back
    // to plain text.
    EXPECT_EQ(world.DataFiles(), std::vector<std::string>{"(Tamsel.Audio+Data).ea"});
    EXPECT_EQ(world.Count(world.errors, "Password hash size must equal 20"), 1);  // when the settings loaded
    // Two records are affected, but the refusal is logged once.
    EXPECT_EQ(world.Count(world.errors, "Save files stay unread and unwritten: encryption refused: Password hash size must equal 20"), 1);
    EXPECT_TRUE(world.fileOps.empty());
}

TEST(SaveFailures, UnreadableButWholeFileIsNotMovedAside) {
    SaveWorld world;
    const auto file = world.file("(Tamsel.Audio+Data).ea");
    WriteText(file, R"({"enableMusic":false,"enableSound":false})");
    // A file the store may not read (as root, permissions do not stop reads: a dangling link
    // in its place gives the same open failure).
    fs::remove(file);
    // The link's target does not exist, so opening fails without saying anything about the
    // content. That has to count as a read error and not as damage.
    fs::create_symlink(world.data / "elsewhere" / "gone", file);
    auto* audio = AudioData::instance();
    EXPECT_TRUE(audio->enableMusic);
    // The entry is left in place: defaults are used in memory only, and nothing is written over
    // it.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".corrupt")));
    EXPECT_EQ(world.Count(world.errors, "Can't read save file "), 1);
}

// ------------------------------------------------------------------ outside files

TEST(SaveFailures, AFifoInPlaceOfASaveFileIsRecoveredLikeACorruptFile) {
    SaveWorld world;
    const auto file = world.file("(Loader+Data).ea");
    // Opening a FIFO for reading normally waits for a writer. None exists here, so a plain
    // blocking open would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_FALSE(LoaderData::instance()->isPolicyAccepted);  // returns: the open does not block
    // The FIFO itself was renamed, and a regular file now stands at the original path.
    EXPECT_TRUE(fs::is_fifo(world.file("(Loader+Data).ea.corrupt")));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(world.fileOps, (std::vector<std::string>{"recover (Loader+Data).ea", "create (Loader+Data).ea"}));
}

TEST(SaveFailures, StaleTemporariesOfEveryRecordGoAtTheFirstOpen) {
    SaveWorld world;
    // A writer that died (this test's own child) left temporaries of two records, one of which
    // is never opened in this run.
    const pid_t dead = ::fork();
    // _exit ends the child at once, without running the parent's exit handlers or flushing copied
    // buffers.
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The child has been waited for, so its id no longer belongs to a live process. That id is
    // part of the temporary names below and marks them as left by a dead writer.
    const std::string d = std::to_string(dead);
    WriteText(world.file(".(GameData).ea." + d + ".0.tmp"), "partial");
    WriteText(world.file(".(Whirlo.UICoin+Data).ea." + d + ".1.tmp"), "partial");
    LoaderData::instance();
    // Only the loader record was opened, yet the temporaries of the two other records are gone as
    // well.
    EXPECT_EQ(world.DataFiles(), std::vector<std::string>{"(Loader+Data).ea"});
}

TEST(SaveFailures, AnUnusableDataFolderIsShownOnScreenOncePerRun) {
    SaveWorld world;
    WriteText(world.data / "blocker", "a file where a folder should be");
    engine::DataFolder::Set(world.data / "blocker" / "data");
    LoaderData::instance();
    AudioData::instance();
    world.Step();
    std::vector<std::string> notices;
    // Other text events may be recorded too, so only those from the notice object are collected.
    for (const engine::Json& t : world.Events("text"))
        if (t.value("object", "") == "SaveNoticeText") notices.push_back(t["value"].get<std::string>());
    ASSERT_EQ(notices.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(notices[0].rfind("Progress can't be saved: can't open save file ", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("cannot create its folder"), std::string::npos) << notices[0];
    // Both failures are in the log, while the player sees a single notice, for the first one.
    EXPECT_EQ(world.errors.size(), 2u);  // the log keeps a line per record
}
