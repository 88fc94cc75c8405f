/*
 * Checks how the Device settings are loaded, validated and overridden. Most tests fill a
 * DeviceSettings, build a SaveWorld from it and then call Device::instance(), where load errors
 * surface. Key texts of the wrong length are only reported, through KeyErrors() and the error log,
 * whereas an enum out of range or an unsuitable file type stops the load with a DataError.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/Tamsel/File/Device.h"
#include "tests/game/File/SaveWorld.h"

using namespace save_test;
using Tamsel::Device;

TEST(Device, ReadsTheAssetAndBuildsPathsInTheDataFolder) {
    DeviceSettings d;
    d.logType = 3;
    d.saveEvent = 1;
    d.fileType = ".sav";
    d.encrypt = true;
    SaveWorld world(d);
    const Device* device = Device::instance();
    ASSERT_NE(device, nullptr);
    // logType is a set of bits, so 3 means Info and Error together; saveEvent is a single choice,
    // where 1 is OnPause.
    EXPECT_EQ(device->logType, Tamsel::LogType::Info | Tamsel::LogType::Error);
    EXPECT_EQ(device->saveEvent, Tamsel::SaveEvent::OnPause);
    EXPECT_EQ(device->fileType, ".sav");
    EXPECT_TRUE(device->encrypt);
    EXPECT_TRUE(device->KeyErrors().empty());
    EXPECT_EQ(Device::filePath("(GameData).sav"), (world.data / "(GameData).sav").string());
    // The folder passed in does not show up in the result: path() gives the data folder itself.
    EXPECT_EQ(Device::path("/Tamsel/File/Files"), world.data.string());
}

TEST(Device, KeyChecksUseTheInspectorMessages) {
    const struct {
        const char* password;
        const char* salt;
        const char* vi;
        // Whole lists are compared, so the order password, salt, VI matters. The last salt has 17
        // characters in 18 bytes and yields only the size message: length is counted in
        // characters, and a wrong size is not joined by the ASCII message.
        std::vector<std::string> errors;
    } cases[] = {
        {"unit-test-password20", "unit-test-salt-18b", "unit-test-iv-16b", {}},
        {"", "unit-test-salt-18b", "unit-test-iv-16b", {"Password hash size must equal 20"}},
        {"unit-test-password20x", "salt", "unit-test-iv-16bx",
         {"Password hash size must equal 20", "Salt key size must equal 18", "VI key size must equal 16"}},
        // Twenty characters (21 bytes) pass; nineteen do not.
        {"\xc3\xa9nit-test-password20", "unit-test-salt-18b", "unit-test-iv-16b", {}},
        {"\xc3\xa9nit-test-passwor20", "unit-test-salt-18b", "unit-test-iv-16b", {"Password hash size must equal 20"}},
        // The salt's bytes are taken as ASCII: eighteen characters of which one is not.
        {"unit-test-password20", "\xc3\xa9nit-test-salt-18b", "unit-test-iv-16b", {"Salt key must be ASCII"}},
        {"unit-test-password20", "\xc3\xa9nit-test-salt18b", "unit-test-iv-16b", {"Salt key size must equal 18"}},
    };
    for (const auto& c : cases) {
        Device device;
        device.passwordHash = c.password;
        device.saltKey = c.salt;
        device.viKey = c.vi;
        EXPECT_EQ(device.KeyErrors(), c.errors) << c.password << " / " << c.salt;
    }
}

TEST(Device, WrongKeysAreReportedOnLoadWithoutTheirValues) {
    DeviceSettings d;
    d.saltKey = "secret-salt-value";  // 17 characters
    SaveWorld world(d);
    Device::instance();
    // Comparing the complete list also proves that the salt text itself is not logged.
    ASSERT_EQ(world.errors, std::vector<std::string>{"Salt key size must equal 18"});
}

TEST(Device, EnvironmentOverridesTheKeyTexts) {
    ::setenv("WOBBET_DEVICE_PASSWORD_HASH", "deployment-password!", 1);
    ::setenv("WOBBET_DEVICE_VI_KEY", "", 1);  // empty: the asset's value stays
    DeviceSettings d;
    d.passwordHash = "short";
    SaveWorld world(d);
    // The settings are loaded while the variables are set. They are removed straight afterwards
    // because the environment is shared by the whole process and would reach later tests.
    const Device* device = Device::instance();
    ::unsetenv("WOBBET_DEVICE_PASSWORD_HASH");
    ::unsetenv("WOBBET_DEVICE_VI_KEY");
    EXPECT_EQ(device->passwordHash, "deployment-password!");
    EXPECT_EQ(device->viKey, "unit-test-iv-16b");
    // The asset's "short" would fail the length check, so an empty error list shows that the check
    // saw the 20-character override.
    EXPECT_TRUE(world.errors.empty());
}

TEST(Device, TheFileTypeIsAPlainSuffixAndTheEnumsStayInTheirRange) {
    struct Case {
        std::string fileType;
        int logType, saveEvent;
        const char* refusedField;  // null: accepted
    } cases[] = {
        {".ea", 3, 1, nullptr},         {"", 0, 0, nullptr},         {"sav", 1, 0, nullptr},
        {"/../../x", 3, 0, "fileType"}, {"sub/x", 3, 0, "fileType"}, {".e.a", 3, 0, "fileType"},
        {"..", 3, 0, "fileType"},       {"\\x", 3, 0, "fileType"},   {".ea", 4, 0, "logType"},
        {".ea", -1, 0, "logType"},      {".ea", 3, 7, "saveEvent"},
    };
    // An empty suffix and one without a dot pass, while separators and a second dot are refused:
    // the suffix becomes part of a file name, and "/../../x" could lead out of the data folder.
    for (const Case& c : cases) {
        DeviceSettings d;
        d.fileType = c.fileType;
        d.logType = c.logType;
        d.saveEvent = c.saveEvent;
        // Each case needs its own world so that the settings are loaded again instead of reused.
        SaveWorld world(d);
        if (!c.refusedField) {
            EXPECT_NO_THROW(Device::instance()) << c.fileType;
            continue;
        }
        try {
            Device::instance();
            ADD_FAILURE() << "accepted " << c.fileType << " " << c.logType << " " << c.saveEvent;
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.field(), c.refusedField) << e.what();
            EXPECT_NE(e.file().find("Device.json"), std::string::npos) << e.what();
        }
    }
}
