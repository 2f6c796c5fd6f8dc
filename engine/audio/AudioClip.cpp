/*
 * Turns encoded MP3 bytes into clips and measures their playing time without decoding any audio.
 * LoadFile reads a whole file and hands the bytes to FromMemory, which stores them, has
 * Mp3Duration walk the frame headers, and takes the next id from a process-wide counter.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in.bad()) return nullptr;
    return FromMemory(file.stem().string(), std::move(bytes));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::vector<uint8_t> bytes) {
    static uint64_t nextId = 1;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->data_ = std::move(bytes);
    clip->length_ = Mp3Duration(clip->data_.data(), clip->data_.size());
    clip->id_ = nextId++;
    return clip;
}

double Mp3Duration(const uint8_t* d, size_t n) {
    size_t i = 0;
    if (n >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3') {
        // The tag's size is "synchsafe": seven bits a byte.
        const size_t size = (size_t(d[6] & 0x7F) << 21) | (size_t(d[7] & 0x7F) << 14) |
                            (size_t(d[8] & 0x7F) << 7) | size_t(d[9] & 0x7F);
        // Skips the ten header bytes, the tag body and, when flag 0x10 is set, a ten-byte footer.
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so without a footer the scan starts at
        // 267.
        i = 10 + size + ((d[5] & 0x10) ? 10 : 0);
    }
    // Kilobits a second for layer III, by MPEG-1 and MPEG-2/2.5.
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int kRates[3][3] = {
        {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    double seconds = 0;
    while (i + 4 <= n) {
        // A frame header starts with eleven set bits. Audio data can hold the same pattern, so the
        // fields are checked as well before the header is believed.
        if (d[i] == 0xFF && (d[i + 1] & 0xE0) == 0xE0) {
            const int version = (d[i + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
            const int layer = (d[i + 1] >> 1) & 3;    // 1: layer III
            const int bitrateIndex = d[i + 2] >> 4;
            const int rateIndex = (d[i + 2] >> 2) & 3;
            const int padding = (d[i + 2] >> 1) & 1;
            // Refuses the reserved version and sample rate, the other layers, the invalid bitrate
            // 15, and bitrate 0, which states no rate to work out a frame size from.
            if (version != 1 && layer == 1 && bitrateIndex != 0 && bitrateIndex != 15 &&
                rateIndex != 3) {
                const bool mpeg1 = version == 3;
                const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
                const int rate = kRates[mpeg1 ? 0 : version == 2 ? 1 : 2][rateIndex];
                const int samples = mpeg1 ? 1152 : 576;
                // Frame size in bytes, header included. MPEG-1 at 128 kbit/s and 44100 Hz gives
                // 144 * 128000 / 44100 = 417, or 418 with padding, and lasts 1152 / 44100 s, about
                // 26 ms.
                const size_t frame = size_t(samples / 8 * bitrate / rate + padding);
                if (frame >= 4) {
                    seconds += double(samples) / double(rate);
                    i += frame;
                    continue;
                }
            }
        }
        // No usable header here, so the search moves on by one byte until it meets the next frame.
        ++i;
    }
    return seconds;
}

}  // namespace engine
