// Feeds any bytes to the asset readers beside the scene loader: as a material file, as a WAV
// clip, and (its first line) as a clip name to look up. Bad data is logged and the fallback
// used (the default material, a silent clip), never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/wav_reader.h"
#include "platform/render/material_library.h"

namespace {
// A scratch asset folder whose materials/ holds the input; kept past static destruction, so
// that the exit handler may still remove it.
const std::string& assetDir() {
    static const std::string* dir = [] {
        const auto d = std::filesystem::temp_directory_path() / ("cc-fuzz-assets-" + std::to_string(getpid()));
        std::filesystem::create_directories(d / "materials");
        return new std::string(d.string());
    }();
    return *dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    assetDir();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(assetDir(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(assetDir() + "/materials/Fuzz.json", std::ios::binary | std::ios::trunc) << text;
    cc::MaterialLibrary materials(assetDir());
    if (!materials.get("Fuzz")) __builtin_trap();  // a broken material still gets the fallback

    std::string error;
    cc::decodeWav(std::vector<uint8_t>(data, data + size), error);

    cc::AudioMixer mixer(std::make_unique<cc::NullAudioBackend>());
    mixer.addClipDirectory(assetDir());
    mixer.clip(text.substr(0, text.find('\n')));
    return 0;
}
