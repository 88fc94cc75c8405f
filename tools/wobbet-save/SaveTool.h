#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace Tamsel {

/// The save-file inspector behind `wobbet-save`:
///
///   wobbet-save [--resources DIR] decode [--type NAME] FILE    print the record's JSON
///   wobbet-save [--resources DIR] encode --type NAME FILE      JSON on standard input -> FILE
///   wobbet-save [--resources DIR] check [--type NAME] FILE     readable? which form?
///   wobbet-save --version                                      version and source revision
///
/// NAME is a record's full type name as in its file name ("Whirlo.UICoin+Data"); decode and
/// check take it from a file named "(NAME)...". Keys come from the Device settings in the
/// resources folder (DIR, default the app's) and are never printed. Exit codes: 0 done, 2 bad
/// input (usage, unreadable file, JSON that is not the record), 1 failure to write.
class SaveTool {
public:
    static int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
};

}  // namespace Tamsel
