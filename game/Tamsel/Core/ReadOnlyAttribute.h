#pragma once

namespace Tamsel {

/// Inspector marker: show the field without letting it be edited. No run-time effect.
struct ReadOnlyAttribute {};

}  // namespace Tamsel
