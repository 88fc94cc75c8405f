/*
 * Logs newly created preference keys; InitKey calls it after both lists have grown, and without a
 * Device instance nothing is written.
 */
#include "game/Tamsel/PrefsType/KeyValuePair.h"

#include "engine/core/Debug.h"
#include "game/Tamsel/Core/String.h"
#include "game/Tamsel/File/Device.h"

namespace Tamsel::PrefsType {

void LogCreatedKey(const std::string& key) {
    const Device* device = Device::instance();
    if (device && HasFlag(device->logType, LogType::Info))
        engine::Debug::Log(String::format("[PrefStore]Created key [{0}]", key));
}

}  // namespace Tamsel::PrefsType
