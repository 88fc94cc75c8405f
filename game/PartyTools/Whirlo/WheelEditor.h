#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/PartyTools/Whirlo/WheelEntries.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Whirlo {

/// The spinner's entry editor: the wheel's entries as a list (tap a name to rename it, move it
/// up or down, delete it), a line of typed text (keyboard or paste; a paste of several lines
/// adds one entry per line; Return adds or renames, Backspace deletes a character, Escape is
/// DONE), the wheel
/// list (pick a saved wheel, make a new one, delete one, "Reset to default") and the spinner's
/// options. DONE saves the wheel and reloads the spinner with it. The scene builds every row
/// and button; this component fills and wires them.
class WheelEditor : public engine::Behaviour {
public:
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> face;
        engine::Ref<engine::Text> number, name;
        engine::Ref<engine::Button> pick, up, down, remove;
    };

    /// The standard wheel's entries.
    std::vector<std::string> defaults;
    /// The editor's panel (hidden until opened) and what it hides while open.
    engine::Ref<engine::GameObject> panel;
    std::vector<engine::Ref<engine::GameObject>> hideWhileOpen;
    /// One row per possible entry (WheelEntries::kMax).
    std::vector<Row> rows;
    engine::Ref<engine::Text> wheelTitle, countText, field, message;
    engine::Ref<engine::Button> addBtn, renameBtn, doneBtn, wheelsBtn, removeWinnerBtn, showSeedBtn;
    engine::Ref<engine::Text> removeWinnerText, showSeedText;
    /// The wheel list: one button per saved wheel (the first is the standard wheel), new,
    /// delete and reset.
    engine::Ref<engine::GameObject> listPanel;
    std::vector<engine::Ref<engine::Button>> listRows;
    std::vector<engine::Ref<engine::Text>> listTexts;
    engine::Ref<engine::Button> newBtn, deleteBtn, resetBtn, listCloseBtn;

    /// Wires the buttons (call once the fields are set).
    void Bind();
    /// Opens the editor on the chosen wheel.
    void Open();
    bool isOpen() const { return open_; }
    /// Saves the wheel when changed, chooses it and reloads the spinner.
    void Done();

    // The actions behind the buttons, public for tests and scripts.
    void Type(const std::string& text);
    void Submit();
    void Pick(int row);
    void MoveEntry(int row, int delta);
    void RemoveEntry(int row);
    void ShowList(bool show);
    void ChooseWheel(int listRow);
    void NewWheel();
    void DeleteWheel();
    void ResetToDefault();

    const WheelEntries& entries() const { return entries_; }
    const std::string& typed() const { return typed_; }
    const std::string& wheelName() const { return name_; }

protected:
    void Update() override;

private:
    void Refresh();
    void Say(const std::string& text);
    void Reload();

    bool open_ = false;
    bool changed_ = false;
    std::string name_;
    WheelEntries entries_;
    std::string typed_;
    int selected_ = -1;
    std::vector<std::string> listNames_;
};

}  // namespace Whirlo
