// The recorder's fixed tables: error texts, format rows, quality presets and
// the configuration record's bytes.
#include "core/recorder/lame_error_text.h"
#include "core/recorder/mp3_settings.h"
#include "core/recorder/wav_format_rows.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zl::recorder;

namespace {

TEST(RecorderTables, LameErrorTexts) {
    const char* texts[] = {"No Error", "Invalid format", "Invalid format parameters", "No more handles",
                           "Invalid handle", "Buffer too small", ""};
    // Codes 0 to 5 have texts; code 6 and any code beyond it give the empty text.
    for (uint32_t code = 0; code < 7; ++code) EXPECT_EQ(LameErrorText(code), texts[code]) << code;
    EXPECT_EQ(LameErrorText(0xFFFFFFFFu), "");
}

TEST(RecorderTables, FormatRows) {
    struct Case {
        const char* text;
        WavFormatRow row;
    };
    // A row's fields follow its text: 44.100Hz 16bit stereo aligns on 2 channels times 2 bytes, 4,
    // and moves 44100 times 4, 176400 bytes a second.
    const Case cases[] = {
        {"22.050Hz, 8bit Mono, 21k/sec", {22050, 8, 1, 1, 22050}},
        {"44.100Hz, 8bit Stereo, 86k/sec", {44100, 8, 2, 2, 88200}},
        {"44.100Hz, 16bit Stereo, 172k/sec", {44100, 16, 2, 4, 176400}},
        {"48.000Hz, 16bit Stereo, 192k/sec", {48000, 16, 2, 4, 192000}},
        {"48.000hz, 16bit stereo, 192k/sec", {}},  // compared exactly
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const WavFormatRow r = WavFormatOfRow(c.text);
        EXPECT_EQ(r.samplesPerSec, c.row.samplesPerSec);
        EXPECT_EQ(r.bitsPerSample, c.row.bitsPerSample);
        EXPECT_EQ(r.channels, c.row.channels);
        EXPECT_EQ(r.alignment, c.row.alignment);
        EXPECT_EQ(r.bytesPerSec, c.row.bytesPerSec);
    }
    EXPECT_EQ(OfferedWavFormatRows().size(), 5);
    // Five rows are offered; the one at index 3 is the 44.100Hz 16bit stereo row.
    EXPECT_EQ(OfferedWavFormatRows().at(3), "44.100Hz, 16bit Stereo, 172k/sec");
}

TEST(RecorderTables, QualityPresets) {
    const int32_t presets[] = {1, 0, 2, 3, 1000, 6000, 7000, 8000, 9000, 10000};
    // Rows 0 to 9 map to presets; rows outside that range give nothing.
    for (int row = 0; row < 10; ++row) EXPECT_EQ(PresetOfQualityRow(row), presets[row]) << row;
    EXPECT_FALSE(PresetOfQualityRow(-1).has_value());
    EXPECT_FALSE(PresetOfQualityRow(10).has_value());
    EXPECT_EQ(Mp3QualityRows().at(9), "Studio");
    EXPECT_EQ(Mp3BitrateRows().at(11), "224");
}

TEST(RecorderTables, ConfigRecordBytes) {
    const zl::lame::BE_CONFIG c = MakeEncoderConfig(48000, 1, 224, 10000);
    uint8_t b[sizeof c];
    std::memcpy(b, &c, sizeof c);
    // Reads four bytes at an offset as a little-endian 32-bit value.
    auto u32 = [&](int at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    EXPECT_EQ(u32(0), 256u);
    EXPECT_EQ(u32(4), 1u);
    EXPECT_EQ(u32(8), 331u);
    EXPECT_EQ(u32(12), 48000u);
    EXPECT_EQ(u32(20), 3u);  // mono
    EXPECT_EQ(u32(24), 224u);
    EXPECT_EQ(u32(32), 10000u);
    EXPECT_EQ(u32(36), 1u);
    EXPECT_EQ(u32(60), 0xFFFFFFFFu);
    EXPECT_EQ(u32(64), 0u);
    EXPECT_EQ(u32(68), 0u);
    EXPECT_EQ(u32(80), 0xFFFFFFFFu);
    // Every byte from offset 92 to the end of the record is zero.
    for (size_t i = 92; i < sizeof c; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(MakeEncoderConfig(44100, 2, 128, 0).nMode, 1);  // joint stereo
}

}  // namespace
