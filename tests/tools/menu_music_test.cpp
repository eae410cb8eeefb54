// The menu music is stored compressed, and what the game reads back is still the composed music.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assets/menu_music.h"

namespace {

// Compares the stored file with a fresh composeMenuMusic(), so changing the tune without making
// the file again fails here.
TEST(MenuMusic, IsStoredCompressedAndSoundsAsComposed) {
    const std::string file = std::string(CT2_ASSET_DIR) + "/audio/music.mp3";
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(sound, nullptr) << file << ": " << sf_strerror(nullptr);
    // Samples come interleaved, so frame i has its left value at 2 * i and its right at 2 * i + 1.
    std::vector<float> read(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t got = sf_readf_float(sound, read.data(), info.frames);
    sf_close(sound);

    const ct2assets::Stereo composed = ct2assets::composeMenuMusic();
    ASSERT_EQ(info.channels, 2);
    ASSERT_EQ(got, static_cast<sf_count_t>(composed.left.size())) << "the loop keeps its length, so it stays seamless";
    const auto plainBytes = static_cast<double>(composed.left.size() * 2 * sizeof(int16_t));
    // Plain means 16-bit stereo, 4 bytes a frame, so the file must stay under 1 byte a frame.
    EXPECT_LT(static_cast<double>(std::filesystem::file_size(file)), plainBytes / 4);

    double signal = 0, error = 0;
    for (size_t i = 0; i < composed.left.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            const double want = c == 0 ? composed.left[i] : composed.right[i];
            signal += want * want;
            error += (read[2 * i + c] - want) * (read[2 * i + c] - want);
        }
    }
    // The floor of 1e-12 avoids dividing by zero on an exact match. Above 20 dB, the music holds
    // over 100 times the energy of the error.
    const double signalToNoise = 10 * std::log10(signal / std::max(error, 1e-12));
    EXPECT_GT(signalToNoise, 20.0) << "dB";
}

}  // namespace
