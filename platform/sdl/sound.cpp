// Short sounds through an SDL audio queue.
#include "platform/sdl/sound.h"

#include <algorithm>

#include "platform/log.h"

namespace wexo::sdl {

// Plays one short sound at a time through an SDL audio queue. The constructor opens the device,
// play asks samples for the sound's bytes and queues them, and samples loads and converts a file
// on first use, then serves it from a map. When audio can't start, the device id stays 0 and play
// returns before it loads anything.
SdlSound::SdlSound(std::filesystem::path soundsDir) : m_dir(std::move(soundsDir)) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine(std::string("sound: no audio, playing silently: ") + SDL_GetError());
            return;
        }
        // Set only when this object started the subsystem, so the destructor leaves audio running
        // that was there before.
        m_ownsAudio = true;
    }
    SDL_AudioSpec want{};
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    // SDL converts to the hardware's format itself, so what we queue stays in this one.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_spec, 0);
    if (m_device == 0) {
        logLine(std::string("sound: no audio device, playing silently: ") + SDL_GetError());
        return;
    }
    // SDL opens a device paused; without this the queue would never be heard.
    SDL_PauseAudioDevice(m_device, 0);
}

SdlSound::~SdlSound() {
    if (m_device) SDL_CloseAudioDevice(m_device);
    if (m_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// Only plain names: a name never reaches outside the sounds folder.
bool plainName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}
}  // namespace

// A failure is stored too, as an empty vector, so a bad name is tried and logged once.
const std::vector<Uint8>& SdlSound::samples(std::string_view name) {
    auto it = m_sounds.find(name);
    if (it != m_sounds.end()) return it->second;
    std::vector<Uint8> out;
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    const auto file = m_dir / (std::string(name) + ".wav");
    if (plainName(name) && SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) {
        SDL_AudioCVT cvt;
        const bool device = m_device != 0;
        const SDL_AudioFormat toFormat = device ? m_spec.format : AUDIO_S16SYS;
        const Uint8 toChannels = device ? m_spec.channels : 1;
        const int toFreq = device ? m_spec.freq : 22050;
        int build = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, toFormat,
                                      toChannels, toFreq);
        if (build == 0) {
            out.assign(buf, buf + len);
        } else if (build > 0) {
            // The conversion works in place and may need more room than the input, hence len times
            // len_mult bytes; len_cvt then tells how many are the result.
            std::vector<Uint8> work(std::size_t(len) * std::size_t(cvt.len_mult));
            std::copy(buf, buf + len, work.begin());
            cvt.buf = work.data();
            cvt.len = int(len);
            if (SDL_ConvertAudio(&cvt) == 0) out.assign(work.begin(), work.begin() + cvt.len_cvt);
        }
        SDL_FreeWAV(buf);
    }
    if (out.empty()) logLine("sound: cannot read '" + std::string(name) + "'");
    return m_sounds.emplace(std::string(name), std::move(out)).first->second;
}

void SdlSound::play(std::string_view name) {
    if (!m_device) return;
    const auto& pcm = samples(name);
    if (pcm.empty()) return;
    // What is still queued goes first, otherwise the new sound would wait for the old one to end.
    SDL_ClearQueuedAudio(m_device);
    SDL_QueueAudio(m_device, pcm.data(), Uint32(pcm.size()));
}

}  // namespace wexo::sdl
