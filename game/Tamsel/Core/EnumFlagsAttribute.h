#pragma once

namespace Tamsel {

/// Inspector marker: edit an enumeration field as a set of flags. No run-time effect.
struct EnumFlagsAttribute {};

}  // namespace Tamsel
