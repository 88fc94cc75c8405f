#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

/// One finger's circle in the finger chooser. Its parts are images of the circle template; what
/// shows when:
///
/// | part        | shown when                                                   |
/// |-------------|--------------------------------------------------------------|
/// | `circle`    | always (the coloured halo under everything)                  |
/// | `trigger`   | the finger is registered and no game runs (with its children)|
/// | `border`    | whenever `trigger` is hidden, until the result               |
/// | `temporary` | the circle is the one highlighted in the current hop         |
/// | `result`    | the result is shown (losers)                                 |
/// | `highlight` | the circle won                                               |
class TouchItem : public engine::Behaviour {
public:
    engine::Ref<engine::Image> circle;
    engine::Ref<engine::Image> border;
    engine::Ref<engine::Image> trigger;
    engine::Ref<engine::Image> temporary;
    engine::Ref<engine::Image> result;
    engine::Ref<engine::GameObject> highlight;
    /// A number or letter over the circle (a team, a place, the colour-blind aid's number);
    /// empty unless set.
    engine::Ref<engine::Text> mark;

    /// Colours `trigger` and the active images below it, then `border`, `result` and `circle`;
    /// hides `highlight`, `temporary` and `result`; then SetTrigger(true).
    void SetColor(engine::Color color);
    /// Shows `trigger` when `enable`, and `border` exactly when `trigger` is hidden.
    void SetTrigger(bool enable);
    /// Shows `result`.
    void ShowResult();
    /// Shows or hides `temporary`.
    void Highlight(bool enable);
    /// The winner: hides `result`, `trigger` and `border`, shows `highlight`.
    void Select();
    /// Colours the circle's parts like SetColor, leaving what is shown as it is.
    void Recolor(engine::Color color);
    /// Writes `text` over the circle.
    void SetMark(const std::string& text);

    /// Names the circle and its hop and winner parts after the finger ("TouchItem 2",
    /// "Temporary 2", "Highlight 2"), so that the trace's `active` events tell circles apart.
    void NameAfter(int fingerId);
};
