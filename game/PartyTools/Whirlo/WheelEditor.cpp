/*
 * Edits a wheel on a working copy: Open loads the entries, buttons and keys change them, and Done
 * or NewWheel writes them to WheelStore. NewWheel stays in the editor; Done, ChooseWheel,
 * DeleteWheel and ResetToDefault end in Reload. The text field has two modes set by selected_: -1
 * adds an entry, a row index renames that row. An empty name_ stands for the standard wheel.
 */
#include "game/PartyTools/Whirlo/WheelEditor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PartyTools/PartyPrefs.h"
#include "game/PartyTools/PickSeed.h"
#include "game/PartyTools/Whirlo/SpinnerVisit.h"
#include "game/PartyTools/Whirlo/WheelStore.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/PrefsType/PrefStore.h"

namespace Whirlo {

namespace {
constexpr size_t kMaxWheels = 8;
const engine::Color kRow(0.94f, 0.93f, 0.99f, 1), kRowPicked(1.0f, 0.86f, 0.45f, 1);

void Click() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
}

/// Drops the last code point of `s`.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        // UTF-8 continuation bytes look like 10xxxxxx, so popping goes on until a byte of another
        // form is gone. For "é" (C3 A9) A9 goes first, then C3 ends the loop.
        if ((c & 0xC0) != 0x80) break;
    }
}
}  // namespace

void WheelEditor::Bind() {
    engine::Ref<WheelEditor> self(this);
    // Wires one optional button. The action is copied into the listener and receives the editor as
    // an argument, so it runs only while the Ref is still valid.
    auto on = [self](engine::Ref<engine::Button>& b, auto action) {
        if (b)
            b->onClick.AddListener([self, action] {
                if (self) action(*self);
            });
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each listener captures its own copy of the row number. Buttons are tied to positions,
        // not to entries, so this wiring still fits after entries are moved or removed.
        const int r = static_cast<int>(i);
        on(rows[i].pick, [r](WheelEditor& e) { e.Pick(r); });
        on(rows[i].up, [r](WheelEditor& e) { e.MoveEntry(r, -1); });
        on(rows[i].down, [r](WheelEditor& e) { e.MoveEntry(r, 1); });
        on(rows[i].remove, [r](WheelEditor& e) { e.RemoveEntry(r); });
    }
    on(addBtn, [](WheelEditor& e) {
        // Submit renames whenever a row is selected, so the selection is dropped first; the typed
        // text then becomes a new entry even if a row was picked.
        e.selected_ = -1;
        e.Submit();
    });
    on(renameBtn, [](WheelEditor& e) { e.Submit(); });
    on(doneBtn, [](WheelEditor& e) { e.Done(); });
    on(wheelsBtn, [](WheelEditor& e) { e.ShowList(true); });
    on(listCloseBtn, [](WheelEditor& e) { e.ShowList(false); });
    on(newBtn, [](WheelEditor& e) { e.NewWheel(); });
    on(deleteBtn, [](WheelEditor& e) { e.DeleteWheel(); });
    on(resetBtn, [](WheelEditor& e) { e.ResetToDefault(); });
    on(removeWinnerBtn, [](WheelEditor& e) {
        Click();
        WheelStore::SetRemoveWinner(!WheelStore::removeWinner());
        e.Refresh();
    });
    on(showSeedBtn, [](WheelEditor& e) {
        Click();
        Tamsel::PrefStore::SetBool(PartyPrefs::kShowSeed, !PickSeed::enabled());
        e.Refresh();
    });
    for (size_t i = 0; i < listRows.size(); ++i) {
        const int r = static_cast<int>(i);
        on(listRows[i], [r](WheelEditor& e) { e.ChooseWheel(r); });
    }
}

void WheelEditor::Open() {
    Click();
    name_ = WheelStore::Current();
    entries_ = WheelEntries(name_.empty() ? defaults : WheelStore::Entries(name_));
    // A stored wheel with too few entries opens with the defaults instead, under its own name. As
    // changed_ starts false, they are not stored unless something is edited.
    if (entries_.size() < WheelEntries::kMin) entries_ = WheelEntries(defaults);
    typed_.clear();
    selected_ = -1;
    changed_ = false;
    open_ = true;
    for (auto& o : hideWhileOpen)
        if (o) o->SetActive(false);
    if (panel) panel->SetActive(true);
    ShowList(false);
    Say("Type a name and press ADD, or paste a list");
    Refresh();
}

void WheelEditor::Update() {
    if (!open_) return;
    // Text is taken in before the keys below are checked, so characters arriving in the same frame
    // as Return are part of what is submitted.
    const std::string text = engine::Input::inputString();
    if (!text.empty()) {
        Type(text);
        // Typing takes the keys back from the focus ring, so a typed space presses no button.
        if (auto* events = engine::EventSystem::current()) events->focus().SetFocus(nullptr);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Backspace) && !typed_.empty()) {
        PopCodePoint(typed_);
        Refresh();
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Return)) Submit();
    // Escape leaves the editor as DONE does (keeping what was changed).
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Done();
}

void WheelEditor::Type(const std::string& text) {
    if (text.find('\n') != std::string::npos || text.find('\r') != std::string::npos) {
        std::string lines = text;
        for (char& c : lines)
            if (c == '\r') c = '\n';
        const std::string why = entries_.Paste(lines);
        changed_ = true;
        // The old row index may not fit the pasted list, so no row stays selected. The text in
        // typed_ is kept.
        selected_ = -1;
        Say(why.empty() ? "Pasted" : why);
    } else {
        // Spaces stay while typing (cleaning trims them); the name is cleaned when it is added.
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed_ += c;
        size_t points = 0;
        // Counts code points by their first bytes and cuts where the first one too many begins, so
        // no character is split. With a limit of 2, "aéb" would be cut at byte 3, leaving "aé".
        for (size_t i = 0; i < typed_.size(); ++i)
            if ((static_cast<unsigned char>(typed_[i]) & 0xC0) != 0x80 && ++points > WheelEntries::kMaxLength) {
                typed_.resize(i);
                break;
            }
    }
    Refresh();
}

void WheelEditor::Submit() {
    // Noted up front because selected_ is reset below. A refused name leaves both the text and the
    // selection in place, so the player can correct it and submit again.
    const bool renaming = selected_ >= 0;
    const std::string why = renaming ? entries_.Rename(selected_, typed_) : entries_.Add(typed_);
    if (why.empty()) {
        Click();
        changed_ = true;
        Say(renaming ? "Renamed" : "Added \"" + WheelEntries::Clean(typed_) + "\"");
        typed_.clear();
        selected_ = -1;
    } else {
        Say(why);
    }
    Refresh();
}

void WheelEditor::Pick(int row) {
    Click();
    if (row < 0 || row >= entries_.size()) return;
    // A second press on the selected row cancels the rename and empties the field.
    if (selected_ == row) {
        selected_ = -1;
        typed_.clear();
    } else {
        selected_ = row;
        typed_ = entries_.entries()[static_cast<size_t>(row)];
        Say("Edit the name and press RENAME");
    }
    Refresh();
}

void WheelEditor::MoveEntry(int row, int delta) {
    Click();
    if (entries_.Move(row, delta)) {
        changed_ = true;
        if (selected_ == row) selected_ = row + delta;
    }
    Refresh();
}

void WheelEditor::RemoveEntry(int row) {
    Click();
    const std::string why = entries_.Remove(row);
    if (why.empty()) {
        changed_ = true;
        // The selection has to follow its entry: with row 3 selected, removing row 1 makes it row
        // 2, and removing row 3 itself ends the rename.
        if (selected_ == row)
            selected_ = -1, typed_.clear();
        else if (selected_ > row)
            --selected_;
    }
    // After a removal the reason is empty, which clears the previous message.
    Say(why);
    Refresh();
}

void WheelEditor::Done() {
    Click();
    if (changed_) {
        // The standard wheel is not overwritten: its edited entries are stored as a wheel with a
        // name of its own. Without changes nothing is put in the store, only the selection is set.
        if (name_.empty()) name_ = WheelStore::FreshName();
        WheelStore::Put(name_, entries_.entries());
    }
    WheelStore::Select(name_);
    Reload();
}

void WheelEditor::ShowList(bool show) {
    if (listPanel) listPanel->SetActive(show);
    if (!show) return;
    // Slot 0 is the standard wheel, so stored wheel i sits in list row i + 1. ChooseWheel looks
    // rows up in this same snapshot, so a press picks the name that was displayed.
    listNames_ = {""};
    for (const std::string& n : WheelStore::Names()) listNames_.push_back(n);
    for (size_t i = 0; i < listRows.size(); ++i) {
        if (!listRows[i]) continue;
        const bool shown = i < listNames_.size();
        listRows[i]->gameObject()->SetActive(shown);
        if (shown && i < listTexts.size() && listTexts[i])
            listTexts[i]->text = (listNames_[i].empty() ? std::string("Standard wheel") : listNames_[i]) +
                                 (listNames_[i] == name_ ? "  (open)" : "");
    }
}

void WheelEditor::ChooseWheel(int listRow) {
    Click();
    if (listRow < 0 || static_cast<size_t>(listRow) >= listNames_.size()) return;
    // Only the selection is stored; edits made to the open wheel are not written.
    WheelStore::Select(listNames_[static_cast<size_t>(listRow)]);
    Reload();
}

void WheelEditor::NewWheel() {
    Click();
    if (WheelStore::Names().size() >= kMaxWheels) {
        ShowList(false);
        Say("At most " + std::to_string(kMaxWheels) + " wheels: delete one first");
        return;
    }
    // A typed name names the new wheel; it starts as a copy of the open one.
    std::string name = WheelEntries::Clean(typed_);
    const auto names = WheelStore::Names();
    // A name already taken is replaced by a fresh one, so that the copy is not put under an
    // existing wheel's name.
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) name = WheelStore::FreshName();
    WheelStore::Put(name, entries_.entries());
    WheelStore::Select(name);
    name_ = name;
    typed_.clear();
    selected_ = -1;
    // Edits made so far were stored with the copy, so Done has nothing to write until the next
    // change.
    changed_ = false;
    ShowList(false);
    Say("New wheel \"" + name + "\"");
    Refresh();
}

void WheelEditor::DeleteWheel() {
    Click();
    if (name_.empty()) {
        ShowList(false);
        Say("The standard wheel stays; \"Reset to default\" brings it back");
        return;
    }
    WheelStore::Remove(name_);
    Reload();
}

void WheelEditor::ResetToDefault() {
    Click();
    // Stored wheels are left as they are; just the selection returns to the standard one, and
    // unsaved edits are dropped.
    WheelStore::Select("");
    Reload();
}

void WheelEditor::Reload() {
    // A running round would otherwise be preferred by SpinnerVisit::Shown whenever the wheel's
    // name is unchanged, hiding edited entries. The history of results is kept.
    SpinnerVisit::current().NewRound();
    // Stops Update from handling further keys for this editor.
    open_ = false;
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void WheelEditor::Say(const std::string& text) {
    if (message) message->text = text;
}

void WheelEditor::Refresh() {
    const auto& list = entries_.entries();
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool shown = i < list.size();
        if (row.root) row.root->SetActive(shown);
        // Rows beyond the list are hidden and keep their old texts, which are rewritten when the
        // row is shown again.
        if (!shown) continue;
        if (row.number) row.number->text = std::to_string(i + 1);
        if (row.name) row.name->text = list[i];
        if (row.face) row.face->color = static_cast<int>(i) == selected_ ? kRowPicked : kRow;
    }
    if (wheelTitle) wheelTitle->text = name_.empty() ? std::string("Standard wheel") : name_;
    if (countText)
        countText->text = std::to_string(list.size()) + " of " + std::to_string(WheelEntries::kMax) + " entries";
    // The bar is a cursor for display only and is not part of typed_.
    if (field) field->text = typed_ + "|";
    if (renameBtn) renameBtn->gameObject()->SetActive(selected_ >= 0);
    if (removeWinnerText)
        removeWinnerText->text = std::string("Remove winner: ") + (WheelStore::removeWinner() ? "ON" : "OFF");
    if (showSeedText) showSeedText->text = std::string("Show seed: ") + (PickSeed::enabled() ? "ON" : "OFF");
}

}  // namespace Whirlo
