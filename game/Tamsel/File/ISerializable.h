#pragma once
#include <string>

namespace Tamsel {

/// Something stored in a save file: knows the full path of its file.
class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual const std::string& path() const = 0;
    virtual void SetPath(const std::string& path) = 0;
};

}  // namespace Tamsel
