/*
 * Deletes a file on the worker thread, then traces the deletion.
 */
#include "game/Tamsel/File/File.h"

#include "engine/platform/Files.h"

namespace Tamsel {

void File::Delete(const std::string& path) {
    engine::Worker::Run([&] { engine::RemoveFile(path); });
    FileStore::TraceFile("delete", path);
}

}  // namespace Tamsel
