/*
 * Turns PCM WAV data into a mono 16-bit AudioClip. loadWav reads the file under a size limit and
 * passes the bytes to decodeWav, which walks the chunks, checks the format and mixes the channels
 * down. Failure gives an empty optional with the reason in error.
 */
#include "platform/audio/wav_reader.h"

#include "platform/core/file_bytes.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace cc {
namespace {

// Reads little-endian whatever the host's byte order: the bytes 0x44 0xAC give 44100. The caller
// makes sure that the bytes exist and are at most four.
uint32_t readLe(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

struct Format {
    uint16_t encoding = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

}  // namespace

std::optional<AudioClip> decodeWav(const std::vector<uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A chunk header takes 8 bytes, so this check also keeps the subtraction for available from
    // wrapping below zero.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        size_t size = readLe(chunk + 4, 4);
        size_t body = pos + 8;
        // A truncated last chunk is read as far as it goes; a chunk past the end is an error.
        size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the stated and the actual size must cover the 16 bytes of fields read below.
            if (size < 16 || available < 16) {
                error = "fmt chunk too short";
                return std::nullopt;
            }
            Format f;
            f.encoding = static_cast<uint16_t>(readLe(chunk + 8, 2));
            f.channels = static_cast<uint16_t>(readLe(chunk + 10, 2));
            f.rate = readLe(chunk + 12, 4);
            f.bits = static_cast<uint16_t>(readLe(chunk + 22, 2));
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available);
        }
        // Chunks are padded to an even size.
        size_t advance = 8 + size + (size & 1u);
        // A chunk that claims more than is left ends the walk, but what was found so far is kept,
        // so a cut-off data chunk still decodes.
        if (advance > bytes.size() - pos) break;
        pos += advance;
    }
    // Checked after the walk, so the order of the two chunks does not matter.
    if (!format) {
        error = "no fmt chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    if (format->encoding != 1) {
        error = "only PCM is supported (format " + std::to_string(format->encoding) + ")";
        return std::nullopt;
    }
    // Along with the bit check, this keeps frameBytes above zero for the division below.
    if (format->channels < 1 || format->channels > 2) {
        error = "only mono or stereo is supported (" + std::to_string(format->channels) + " channels)";
        return std::nullopt;
    }
    if (format->bits != 8 && format->bits != 16) {
        error = "only 8 or 16 bit samples are supported (" + std::to_string(format->bits) + " bits)";
        return std::nullopt;
    }
    if (format->rate < 1000 || format->rate > 192000) {
        error = "implausible sample rate " + std::to_string(format->rate);
        return std::nullopt;
    }
    AudioClip clip;
    clip.sampleRate = static_cast<int>(format->rate);
    const size_t bytesPerSample = format->bits / 8;
    const size_t frameBytes = bytesPerSample * format->channels;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo give 2 frames. Empty data
    // gives an empty clip, not an error.
    const size_t frames = dataSize / frameBytes;
    clip.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < format->channels; ++c) {
            const uint8_t* p = data + i * frameBytes + c * bytesPerSample;
            // 8-bit samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512.
            int v = bytesPerSample == 2 ? static_cast<int16_t>(readLe(p, 2)) : (static_cast<int>(p[0]) - 128) * 256;
            sum += v;
        }
        // Averaging keeps the mix in 16-bit range; the int sum has room for both channels.
        clip.samples[i] = static_cast<int16_t>(sum / format->channels);
    }
    return clip;
}

std::optional<AudioClip> loadWav(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    // Far above any clip of the game: a minute of 48 kHz stereo is 11 MB.
    if (!readFileBytes(path, 64u << 20, bytes, error)) return std::nullopt;
    // Kept apart from error so the path can be put in front of it.
    std::string reason;
    auto clip = decodeWav(bytes, reason);
    if (!clip) {
        error = path + ": " + reason;
        return std::nullopt;
    }
    clip->name = std::filesystem::path(path).stem().string();
    return clip;
}

}  // namespace cc
