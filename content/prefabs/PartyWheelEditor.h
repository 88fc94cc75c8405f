#pragma once
#include <string>
#include <vector>

namespace engine {
class Transform;
}
namespace Whirlo {
class WheelEditor;
}

namespace content {

/// The spinner's entry editor on `canvas` (hidden until opened): a row for each of up to 24
/// entries, the typing line with ADD and RENAME, the options, DONE and the wheel list.
/// `defaults` are the standard wheel's entries.
Whirlo::WheelEditor* PlaceWheelEditor(engine::Transform* canvas, const std::vector<std::string>& defaults);

}  // namespace content
