#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class InputSystem;
}

namespace Wobbet {

class EnemyController;
class RagdollController;

/// Couch play: up to three more people on the same screen as the user. Person 0 is the user (the
/// PlayerController fighter): whoever opened the arena, on keyboard set 1 (W, A, S, D and Space,
/// the mouse, the touch stick and the HIT button), or on the pad that pressed ARENA (the input
/// system's claimed pad). Persons 1..3 ("P2".."P4") join while the join window is open (the
/// matchmaking intro and `joinGrace` real seconds after it) by pressing A on any pad but the
/// user's claimed one, Enter (keyboard set 2: the arrows and Enter), or Space while the user plays
/// on a pad (set 1); each takes over one AI fighter where it stands, in a reserved colour. People
/// stay joined for the matches that follow until Reset (going home). With nobody joined every
/// query answers as a one-person match does.
///
/// Trace: `join` {player, name, id, pad} when a person takes over a fighter.
class Couch {
public:
    static constexpr int kMaxPeople = 4;
    /// The "pad" of a person playing on keyboard set 2 (the arrows walk, Enter swings); they join
    /// with Enter, and from then on the arrows no longer walk the user's fighter.
    static constexpr int kArrowKeys = -2;
    /// The "pad" of a person playing on keyboard set 1 (W, A, S, D, Space, the mouse, the touch
    /// stick and the HIT button) while the user plays on a pad; they join with Space.
    static constexpr int kKeySet1 = -3;
    /// Real seconds the join window stays open after the intro.
    static constexpr float joinGrace = 3.0f;

    /// Whether anyone besides the user has joined.
    static bool anyJoined();
    static bool joined(int person);
    /// The pad person 1..3 plays on (-1 when not joined).
    static int padOf(int person);
    /// The user's pad: the input system's, unless another person plays on it (then none, -1).
    static int UserPad(const engine::InputSystem& input);
    /// Whether the user opened the arena with a pad (the input system's claimed pad is connected):
    /// then keyboard set 1 is free for someone else.
    static bool UserOnPad(const engine::InputSystem& input);
    /// Whether keyboard set 1 (with the mouse, the touch stick and the HIT button) belongs to a
    /// person rather than the user: taken, or being taken by a Space that joins this frame.
    static bool KeysAreSomeoneElses();
    /// The HUD's HIT button while set 1 is a person's: their next swing.
    static void PressHit();

    /// The join window: opened when the intro starts, closed `joinGrace` after it ends.
    static void OpenJoin();
    static void CloseJoinSoon();
    static bool joinOpen();
    /// Joins whoever pressed A on a free pad (or Enter) this frame while the window is open; at
    /// any time, gives a person whose pad went away the first free pad that presses A.
    static void Poll();
    /// Joins person `person` on `pad` and seats them; false when taken or out of range.
    static bool Join(int person, int pad);
    /// Seats every joined person on a fighter of a new match (the game manager's start) when the
    /// match before it asked for a restart (KeepForNextMatch); any other way in (from home)
    /// starts with the user alone.
    static void SeatAll();
    static void KeepForNextMatch();
    /// Everyone but the user leaves (going home).
    static void Reset();

    /// The fighter person 1..3 drives in this match (null before seated or once gone).
    static EnemyController* Fighter(int person);
    /// 0 for the user's fighter, 1..3 for a person's, -1 for an AI fighter.
    static int PersonOf(const RagdollController* fighter);
    /// Whether any person's fighter lives (alone: unless the user's fighter is dead, as ever).
    static bool AnyPersonAlive();
    /// A person's stick and whether their swing went down this frame.
    static engine::Vector2 Stick(int person);
    static bool SwingDown(int person);

    static std::string NameOf(int person);
    static engine::Color ColorOf(int person);

private:
    static void Seat(int person);
};

}  // namespace Wobbet
