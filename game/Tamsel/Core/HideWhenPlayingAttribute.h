#pragma once

namespace Tamsel {

/// Inspector marker: hide the field while the app runs in the editor. No run-time effect.
struct HideWhenPlayingAttribute {};

}  // namespace Tamsel
