#pragma once

namespace engine {
class GameObject;
}

namespace content {

/// The arena level's own music object "BGM": a looping source playing the generated arena track
/// (`MusicArena`) under the music toggle. The audio manager's persistent music source is left
/// alone; leaving the level drops this object, and the next scene plays its own music.
engine::GameObject* PlaceArenaMusic();

}  // namespace content
