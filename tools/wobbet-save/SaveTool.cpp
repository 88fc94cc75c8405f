/*
 * Implements a command line tool that decodes, checks and writes save files. Run parses the
 * arguments and loads the device settings. Decode and check then read a file, undo its form and
 * compare the JSON with the record type's defaults, while encode checks JSON from the input stream
 * before writing it. Bad input travels as BadInput to one handler at the end. The exit status is 0
 * on success, 1 when the file cannot be written and 2 for wrong usage or bad input.
 */
#include "tools/wobbet-save/SaveTool.h"

#include "WobbetVersion.h"

#include <CLI/CLI.hpp>

#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/platform/Files.h"
#include "game/Tamsel/File/AudioData.h"
#include "game/Tamsel/File/FileStore.h"
#include "game/Tamsel/File/GameData.h"
#include "game/Tamsel/File/LoaderData.h"
#include "game/Tamsel/File/UICoinData.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace Tamsel {
namespace {

/// Thrown for bad input; the message is shown as is.
struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// What the tool knows of one record type.
struct RecordKind {
    /// The record's JSON with every member, defaults filled in.
    std::function<std::string(const std::string& json, const std::string& where)> read;
    // JSON of a default-constructed record, used as the list of members the type has.
    std::string defaults;
};

// Wraps one record type behind plain functions and strings, so that a single map can hold
// different types. Reading goes through a T and back, so the result carries T's members and not
// the text that was given.
template <class T>
RecordKind Kind() {
    return {[](const std::string& json, const std::string& where) {
                T record;
                engine::FromJsonText(json, record, where);
                return engine::ToJsonText(record);
            },
            engine::ToJsonText(T{})};
}

// Built on first use and never changed, so references into the map stay valid. A new record type
// needs an entry here to be known to the subcommands.
const std::map<std::string, RecordKind>& Kinds() {
    static const std::map<std::string, RecordKind> kinds = {
        {LoaderData::kFullTypeName, Kind<LoaderData>()},
        {AudioData::kFullTypeName, Kind<AudioData>()},
        {Whirlo::UICoinData::kFullTypeName, Kind<Whirlo::UICoinData>()},
        {GameData::kFullTypeName, Kind<GameData>()},
        {PrefStore::kFullTypeName, Kind<PrefStore>()},
    };
    return kinds;
}

std::string KnownNames() {
    std::string s;
    for (const auto& [name, kind] : Kinds()) s += (s.empty() ? "" : ", ") + name;
    return s;
}

// Throws for an unknown name and lists the known ones in the message. Decode and check look the
// type up themselves, because for them an unknown type is only worth a note.
const RecordKind& KindNamed(const std::string& name) {
    auto it = Kinds().find(name);
    if (it == Kinds().end()) throw BadInput("unknown record type '" + name + "' (known: " + KnownNames() + ")");
    return it->second;
}

/// The type named by a file name "(NAME)rest", or empty.
std::string TypeFromFileName(const std::string& path) {
    // Only the last path component counts, so brackets in folder names do no harm.
    // "(Whirlo.UICoin+Data)x" gives "Whirlo.UICoin+Data".
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.size() < 3 || name[0] != '(') return {};
    const auto close = name.find(')');
    return close == std::string::npos ? std::string() : name.substr(1, close - 1);
}

/// Members of `defaults` (recursively through objects) that `given` lacks, and members `given`
/// has that `defaults` does not.
void CompareMembers(const engine::Json& defaults, const engine::Json& given, const std::string& at,
                    std::vector<std::string>& missing, std::vector<std::string>& unknown) {
    // Compares objects only. Arrays and plain values count as present whatever they hold, and a
    // value of the wrong kind is left for the record's own reader to judge.
    if (!defaults.is_object() || !given.is_object()) return;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        // Nested members are named by a dotted path. With defaults {a:{b,c}} and given {a:{b,x}},
        // "a.c" is missing and "a.x" is unknown.
        const std::string path = at.empty() ? it.key() : at + "." + it.key();
        auto g = given.find(it.key());
        // An absent object is reported once by its own path, without listing the members inside
        // it.
        if (g == given.end()) missing.push_back(path);
        else CompareMembers(*it, *g, path, missing, unknown);
    }
    // Members on both sides were already descended into above, so this pass looks only for names
    // the defaults lack at this level.
    for (auto it = given.begin(); it != given.end(); ++it)
        if (!defaults.contains(it.key())) unknown.push_back(at.empty() ? it.key() : at + "." + it.key());
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

struct Decoded {
    SaveForm form;
    std::string json;
};

// Reads a file and undoes its form, which is detected from the bytes and not taken from the
// settings. Failures to read or decode become BadInput with a message fit to show.
Decoded DecodeFile(const std::string& file, const FileStore::Settings& settings) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::ReadWholeFile(file, FileStore::kMaxFileBytes);
    } catch (const std::filesystem::filesystem_error& e) {
        // This handler must come before the general one, as filesystem_error is itself a
        // std::exception. It uses only the system's message because the file name is already in
        // the text.
        throw BadInput("cannot read " + file + ": " + e.code().message());
    } catch (const std::exception& e) {
        throw BadInput(e.what());
    }
    const SaveForm form = FileStore::Sniff(bytes);
    try {
        return {form, FileStore::Decode(bytes, form, settings)};
    } catch (const std::exception& e) {
        throw BadInput(std::string(form == SaveForm::Encrypted ? "encrypted" : "plain") + " form, unreadable: " + e.what());
    }
}

const char* FormName(SaveForm f) { return f == SaveForm::Encrypted ? "encrypted" : "plain"; }

}  // namespace

// Takes the arguments without the program name. The streams are passed in, so results, messages
// and input need not be the process's own.
int SaveTool::Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{"Inspect and write Wobbet save files", "wobbet-save"};
    std::string resources;
    app.add_option("--resources", resources, "settings folder holding Device.json (default: the app's)");
    app.set_version_flag("--version", WOBBET_VERSION_LINE("wobbet-save"),
                         "print the version and source revision and exit");
    // Exactly one subcommand must be given, which lets the code below treat "neither decode nor
    // check" as encode.
    app.require_subcommand(1);
    // --resources may also follow the subcommand: its options fall through to this level.
    app.fallthrough();

    std::string decodeFile, decodeType;
    auto* decode = app.add_subcommand("decode", "print a record's JSON (plain or encrypted file)");
    decode->add_option("FILE", decodeFile, "save file")->required();
    decode->add_option("--type", decodeType, "record type when the file name does not say it");

    std::string encodeFile, encodeType;
    auto* encode = app.add_subcommand("encode", "write FILE from the JSON on standard input, in the configured form");
    encode->add_option("FILE", encodeFile, "save file to write")->required();
    encode->add_option("--type", encodeType, "record's full type name, e.g. Whirlo.UICoin+Data")->required();

    std::string checkFile, checkType;
    auto* check = app.add_subcommand("check", "say whether a file is readable and which form it is");
    check->add_option("FILE", checkFile, "save file")->required();
    check->add_option("--type", checkType, "record type when the file name does not say it");

    // CLI11 takes a vector of arguments in reverse order, since it consumes them from the back.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // Requests for help and version also arrive as exceptions. Both derive from ParseError, so
        // their handlers have to stand first or they would end as usage errors with status 2.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "wobbet-save: " << e.what() << "\n" << app.help();
        return 2;
    }

    // The settings' own warnings (wrong key lengths) go to the error stream, values never shown.
    engine::Debug::SetConsole(false);
    // The listener holds `err` by reference, so it must not outlive this call.
    const int logToken = engine::Debug::AddListener([&](engine::LogLevel level, const std::string& text) {
        if (level != engine::LogLevel::Info) err << "wobbet-save: Device settings: " << text << "\n";
    });
    // Removes the listener on every way out of Run, including the early returns and exceptions
    // below.
    struct Unlisten {
        int token;
        ~Unlisten() { engine::Debug::RemoveListener(token); }
    } unlisten{logToken};

    // The handler of this block takes only BadInput, which is why the inner blocks turn library
    // exceptions into it.
    try {
        // Must come before the settings are loaded, because it chooses the folder they are read
        // from.
        if (!resources.empty()) engine::Resources::SetFolder(resources);
        FileStore::Settings settings;
        try {
            settings = FileStore::Settings::FromDevice();
        } catch (const engine::DataError& e) {
            throw BadInput(std::string("bad Device settings: ") + e.what());
        } catch (const std::runtime_error& e) {
            // Adds the folder in use, so the user can see where the settings were looked for.
            throw BadInput(std::string(e.what()) + " (" + engine::Resources::folder().string() + ")");
        }

        if (*decode || *check) {
            const std::string& file = *decode ? decodeFile : checkFile;
            std::string type = *decode ? decodeType : checkType;
            // An explicit --type wins over the name in the file name. The type may still be empty
            // afterwards, which is handled below.
            if (type.empty()) type = TypeFromFileName(file);
            Decoded d;
            try {
                d = DecodeFile(file, settings);
            } catch (const BadInput& e) {
                // For check an unreadable file is the answer asked for, so it goes to `out`.
                // Decode passes the exception on and the message ends up on `err`. Both return 2.
                if (*check) {
                    out << file << ": unreadable: " << e.what() << "\n";
                    return 2;
                }
                throw;
            }
            // Each part added to the note starts with "; " so that it can follow a sentence or
            // another part.
            std::string note;
            if (Kinds().count(type)) {
                const RecordKind& kind = Kinds().at(type);
                try {
                    // The returned JSON is dropped; the call only tests whether the text reads as
                    // this record.
                    kind.read(d.json, file);
                } catch (const std::exception& e) {
                    if (*check) {
                        out << file << ": unreadable: " << FormName(d.form) << " form, not a " << type << " record: " << e.what() << "\n";
                        return 2;
                    }
                    throw BadInput(std::string(FormName(d.form)) + " form, not a " + type + " record: " + e.what());
                }
                std::vector<std::string> missing, unknown;
                // Compares the JSON as found in the file. The text returned by read has its
                // defaults filled in, so missing members would no longer show.
                CompareMembers(engine::Json::parse(kind.defaults), engine::Json::parse(d.json), "", missing, unknown);
                if (!missing.empty()) note += "; missing members keep their defaults: " + Join(missing);
                if (!unknown.empty()) note += "; unknown members are ignored: " + Join(unknown);
            } else {
                try {
                    // Without a known type only the syntax can be checked. accept returns false
                    // for bad JSON, and the throw brings that case into the same handler.
                    if (!engine::Json::accept(d.json)) throw std::invalid_argument("malformed JSON");
                } catch (const std::exception& e) {
                    throw BadInput(std::string(FormName(d.form)) + " form, not JSON: " + e.what());
                }
                note = type.empty() ? "; record type unknown" : "; unknown record type " + type;
            }
            const SaveForm configured = settings.encrypt ? SaveForm::Encrypted : SaveForm::Plain;
            // A form that differs from the configured one adds a note but does not change the exit
            // status, as the file itself was readable.
            if (d.form != configured)
                note += std::string("; the app reads the ") + FormName(configured) +
                        " form (Device.encrypt) and would replace this file with defaults";
            if (*decode) {
                // Prints the JSON as stored and sends notes to `err`, so the output can be piped
                // on as pure JSON.
                out << d.json << "\n";
                // Skips the leading "; " of the first part.
                if (!note.empty()) err << "wobbet-save: " << note.substr(2) << "\n";
            } else {
                out << file << ": readable, " << FormName(d.form) << " form";
                if (Kinds().count(type)) out << ", " << type << " record";
                out << note << "\n";
            }
            return 0;
        }

        // encode
        const RecordKind& kind = KindNamed(encodeType);
        // The extra brackets around the first argument keep this from being parsed as a function
        // declaration.
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Json given;
        try {
            given = engine::Json::parse(input);
        } catch (const std::exception& e) {
            throw BadInput(std::string("standard input is not JSON: ") + e.what());
        }
        // Needed before the comparison, because CompareMembers returns at once for a non-object
        // and would report nothing missing.
        if (!given.is_object()) throw BadInput("standard input is not a JSON object");
        std::vector<std::string> missing, unknown;
        CompareMembers(engine::Json::parse(kind.defaults), given, "", missing, unknown);
        // Encode is stricter than decode: a missing or unknown member stops it here, before
        // anything is written, where decode would only mention it.
        if (!missing.empty()) throw BadInput("missing members for " + encodeType + ": " + Join(missing));
        if (!unknown.empty()) throw BadInput("members " + encodeType + " does not have: " + Join(unknown));
        std::string json;
        try {
            // What gets written is the record's own output, not the text received, so spacing and
            // the like follow the record's writer.
            json = kind.read(input, "standard input");
        } catch (const std::exception& e) {
            throw BadInput(e.what());
        }
        // The form follows the settings and not an option, so the file matches what the app is
        // configured to read.
        const SaveForm form = settings.encrypt ? SaveForm::Encrypted : SaveForm::Plain;
        std::vector<std::uint8_t> bytes;
        try {
            // Encoding finishes before the target is touched, so a failure here leaves an existing
            // file as it was.
            bytes = FileStore::Encode(json, form, settings);
        } catch (const std::exception& e) {
            throw BadInput(e.what());
        }
        try {
            // Temporaries of earlier runs that died while writing this file go first.
            engine::RemoveStaleTemporaries(encodeFile);
            engine::WriteFileAtomic(encodeFile, bytes);
        } catch (const std::exception& e) {
            // Reported here and not through BadInput, so that scripts can tell a failed write,
            // status 1, from bad input, status 2.
            err << "wobbet-save: cannot write " << encodeFile << ": " << e.what() << "\n";
            return 1;
        }
        out << encodeFile << ": written, " << FormName(form) << " form, " << encodeType << " record\n";
        return 0;
    } catch (const BadInput& e) {
        err << "wobbet-save: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace Tamsel
