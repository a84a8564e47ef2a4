/*
 * Makes sound clips from WAV files, Ogg Vorbis files, raw samples or silence, and lets their
 * samples be read and replaced. Load picks a decoder from the first bytes; both decoders end in
 * FromSamples, which checks the shape and wraps the interleaved floats in an AudioClipData. A clip
 * holds that data through a pointer to const, so SetData swaps in a changed copy instead of
 * writing in place. Lengths and offsets are passed in frames, while spans and vectors count single
 * floats. Failures give null or false with a logged reason, except in DecodeWav, which hands the
 * reason back.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kMaxFrequency = 384000;

bool ValidShape(int channels, int frequency) {
    return (channels == 1 || channels == 2) && frequency > 0 && frequency <= kMaxFrequency;
}

// The clip's name is the file name without its folders and last extension: sfx/pop.v2.ogg gives
// pop.v2, and a name whose only dot comes first, as in .ogg, stays whole.
std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

std::string ShapeError(const std::string& path, int channels, int frequency) {
    return "Sound file " + path + " has " + std::to_string(channels) + " channels at " +
           std::to_string(frequency) + " Hz; only mono and stereo sounds are played.";
}

std::shared_ptr<AudioClip> MakeClip(const std::string& path, std::vector<float> samples, int channels,
                                    int frequency) {
    if (!ValidShape(channels, frequency)) {
        Log::Error(ShapeError(path, channels, frequency));
        return nullptr;
    }
    return AudioClip::FromSamples(FileName(path), std::move(samples), channels, frequency);
}

// A WAV file's samples as floats in the loaded buffer, grown to the room the conversion needs, and
// then copied out of it once, into a clip that holds whole frames. Closes `file`. Null, with what
// went wrong in `error`, when it makes no clip.
std::shared_ptr<AudioClip> ReadWav(SDL_RWops* file, const std::string& path, std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the file whether or not the read succeeds, so no path here closes it
    // again.
    if (!SDL_LoadWAV_RW(file, 1, &wav, &buffer, &length)) {
        error = "Cannot read WAV file " + path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format changes. The result
    // is negative on failure, 0 when the samples are floats already and 1 when a conversion is
    // needed.
    int built =
        SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, wav.channels, wav.freq);
    if (built < 0) {
        error = "Cannot convert WAV file " + path + ": " + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    size_t bytes = length;
    if (built == 1) {
        // SDL converts in place, so the buffer must have room for the larger form: 1000 bytes of
        // 16-bit samples become 2000 bytes of floats, which takes a len_mult of at least 2.
        auto* grown =
            static_cast<Uint8*>(SDL_realloc(buffer, size_t(length) * size_t(std::max(cvt.len_mult, 1))));
        // A failed SDL_realloc leaves the old block valid, so it still has to be freed here.
        if (!grown) {
            error = "Cannot convert WAV file " + path + ": out of memory.";
            SDL_FreeWAV(buffer);
            return nullptr;
        }
        buffer = grown;
        cvt.buf = buffer;
        cvt.len = int(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = "Cannot convert WAV file " + path + ": " + SDL_GetError();
            SDL_FreeWAV(buffer);
            return nullptr;
        }
        bytes = size_t(cvt.len_cvt);
    }
    size_t count = bytes / sizeof(float);
    // Cuts a partial last frame, which FromSamples would refuse: 2001 stereo floats become 2000.
    // The test avoids a remainder by zero, as the shape is checked only further down.
    if (wav.channels > 0) count -= count % size_t(wav.channels);
    const auto* first = reinterpret_cast<const float*>(buffer);  // SDL's allocation is aligned for any type
    std::vector<float> samples(first, first + count);
    SDL_FreeWAV(buffer);
    if (!ValidShape(wav.channels, wav.freq)) {
        error = ShapeError(path, wav.channels, wav.freq);
        return nullptr;
    }
    return AudioClip::FromSamples(FileName(path), std::move(samples), wav.channels, wav.freq);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::shared_ptr<const AudioClipData> data)
    : name_(std::move(name)), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples < 0 || !ValidShape(channels, frequency)) {
        Log::Error("Cannot make sound clip " + name + ": " + std::to_string(lengthSamples) + " samples, " +
                   std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz.");
        return nullptr;
    }
    std::vector<float> silence(size_t(lengthSamples) * size_t(channels), 0.0f);
    return FromSamples(std::move(name), std::move(silence), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
    // The shape is tested first, so the remainder is not taken with zero channels. Five floats in
    // stereo leave a remainder of 1 and are refused, since the last frame would be incomplete.
    if (!ValidShape(channels, frequency) || interleaved.size() % size_t(channels) != 0) {
        Log::Error("Cannot make sound clip " + name + " from " + std::to_string(interleaved.size()) +
                   " samples in " + std::to_string(channels) + " channels at " + std::to_string(frequency) +
                   " Hz.");
        return nullptr;
    }
    auto data = std::make_shared<AudioClipData>();
    data->channels = channels;
    data->frequency = frequency;
    data->frames = int64_t(interleaved.size() / size_t(channels));
    data->samples = std::move(interleaved);
    return std::make_shared<AudioClip>(std::move(name), std::move(data));
}

float AudioClip::length() const {
    // Divides in double and narrows last: 22050 frames at 44100 Hz give 0.5 seconds.
    return float(double(data_->frames) / double(data_->frequency));
}

bool AudioClip::SetData(std::span<const float> interleaved, int offsetSamples) {
    size_t channels = size_t(data_->channels);
    // A stereo clip of 100 frames holds 200 floats: at offset 90, 20 floats end exactly at 200 and
    // fit, while 22 do not.
    if (offsetSamples < 0 || interleaved.size() % channels != 0 ||
        size_t(offsetSamples) * channels + interleaved.size() > data_->samples.size()) {
        Log::Error("Sound clip " + name_ + ": " + std::to_string(interleaved.size()) +
                   " samples do not fit at frame " + std::to_string(offsetSamples) + ".");
        return false;
    }
    // Whoever still holds the old data keeps reading unchanged samples, and the clip turns to the
    // new ones only when the copy is complete. Each call copies the whole clip, however few
    // samples it writes.
    auto copy = std::make_shared<AudioClipData>(*data_);
    std::copy(interleaved.begin(), interleaved.end(),
              copy->samples.begin() + ptrdiff_t(size_t(offsetSamples) * channels));
    data_ = std::move(copy);
    return true;
}

bool AudioClip::GetData(std::span<float> interleaved, int offsetSamples) const {
    size_t channels = size_t(data_->channels);
    if (offsetSamples < 0 || size_t(offsetSamples) * channels + interleaved.size() > data_->samples.size()) {
        Log::Error("Sound clip " + name_ + ": cannot read " + std::to_string(interleaved.size()) +
                   " samples from frame " + std::to_string(offsetSamples) + ".");
        return false;
    }
    auto begin = data_->samples.begin() + ptrdiff_t(size_t(offsetSamples) * channels);
    std::copy(begin, begin + ptrdiff_t(interleaved.size()), interleaved.begin());
    return true;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::array<char, 12> head{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open sound file " + path + ".");
        return nullptr;
    }
    in.read(head.data(), std::streamsize(head.size()));
    // Bytes 4 to 7 hold the RIFF size, which differs from file to file, so only the marks on
    // either side of it are compared.
    if (in.gcount() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
        std::memcmp(head.data() + 8, "WAVE", 4) == 0)
        return LoadWav(path);
    if (in.gcount() >= 4 && std::memcmp(head.data(), "OggS", 4) == 0) return LoadOggVorbis(path);
    Log::Error("Sound file " + path + " is neither WAV nor Ogg Vorbis.");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Log::Error("Cannot open sound file " + path + ": " + SDL_GetError());
        return nullptr;
    }
    std::string error;
    auto clip = ReadWav(file, path, error);
    if (!clip) Log::Error(error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(std::span<const uint8_t> bytes, const std::string& path,
                                                std::string& error) {
    SDL_RWops* file = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!file) {
        error = "Cannot open sound file " + path + ": " + SDL_GetError();
        return nullptr;
    }
    return ReadWav(file, path, error);
}

bool AudioClip::IsWav(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// The static's initialiser does the work once, on the first call; other threads calling meanwhile
// wait for it to finish.
void AudioClip::PrepareDecoding() {
    // SDL picks its sample converters on the first conversion it builds.
    static const bool prepared = [] {
        SDL_AudioCVT cvt;
        return SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 1, 22050) >= 0;
    }();
    (void)prepared;
}

std::shared_ptr<AudioClip> AudioClip::LoadOggVorbis(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        Log::Error("Cannot read Ogg Vorbis file " + path + ": not a valid Vorbis stream.");
        return nullptr;
    }
    vorbis_info* info = ov_info(&vf, -1);
    int channels = info ? info->channels : 0;
    int frequency = info ? int(info->rate) : 0;
    if (!ValidShape(channels, frequency)) {
        ov_clear(&vf);
        // MakeClip refuses this shape, so the call logs the shape error and returns null.
        return MakeClip(path, {}, channels, frequency);
    }
    std::vector<float> samples;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long frames = ov_read_float(&vf, &pcm, 4096, &section);
        // 0 marks the end of the stream and errors are negative, so OV_HOLE has to be picked out
        // before the general test below.
        if (frames == 0) break;
        if (frames == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
        if (frames < 0) {
            ov_clear(&vf);
            Log::Error("Ogg Vorbis file " + path + " is damaged.");
            return nullptr;
        }
        // A chained file can start a new stream with another channel count, which one interleaved
        // buffer cannot hold.
        vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != channels) {
            ov_clear(&vf);
            Log::Error("Ogg Vorbis file " + path + " changes its channel count; it is not played.");
            return nullptr;
        }
        // Vorbis gives one array per channel, so the samples are interleaved here: left 0, right
        // 0, left 1, right 1 for stereo.
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][f]);
    }
    ov_clear(&vf);
    return MakeClip(path, std::move(samples), channels, frequency);
}

}  // namespace engine
