#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound as its encoded file (MP3): a name, the bytes and the length read from the frame
// headers. Backends decode it when it is first played and keep what they decoded.
class AudioClip {
public:
    // The clip named after the file without its extension; null when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
    static std::shared_ptr<AudioClip> FromMemory(std::string name, std::vector<uint8_t> bytes);

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }
    // Seconds; 0 when the data holds no MPEG audio frame.
    double length() const { return length_; }
    const std::vector<uint8_t>& data() const { return data_; }
    // Unique in the process, so backends can cache by it without keeping the clip alive.
    uint64_t id() const { return id_; }

private:
    AudioClip() = default;

    std::string name_;
    std::vector<uint8_t> data_;
    double length_ = 0;
    uint64_t id_ = 0;
};

// The playing time of MPEG audio (MP3) data: the sum over its frames, past any ID3v2 tag.
double Mp3Duration(const uint8_t* data, size_t size);

}  // namespace engine
