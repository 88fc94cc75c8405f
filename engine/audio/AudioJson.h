#pragma once
// JSON mapping of audio references in settings assets and scene data: a clip is written as its
// name (loaded through AudioClips), a mixer group as its name; null or "" is none.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Json.h"

namespace engine {

template <>
struct JsonCodec<Ref<AudioClip>> {
    static Json Write(const Ref<AudioClip>& v) { return v ? Json(v->name()) : Json(nullptr); }
    static void Read(const Json& j, Ref<AudioClip>& v, const JsonContext& c) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) c.fail(std::string("expected an audio clip name, found ") + JsonTypeName(j));
        try {
            v = AudioClips::Load(j.get<std::string>());
        } catch (const AudioError& e) {
            c.fail(e.what());
        }
    }
};

template <>
struct JsonCodec<Ref<AudioMixerGroup>> {
    static Json Write(const Ref<AudioMixerGroup>& v) { return v ? Json(v->name()) : Json(nullptr); }
    static void Read(const Json& j, Ref<AudioMixerGroup>& v, const JsonContext& c) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) c.fail(std::string("expected a mixer group name, found ") + JsonTypeName(j));
        v = AudioMixerGroup::Get(j.get<std::string>());
    }
};

}  // namespace engine
