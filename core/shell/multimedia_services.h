#pragma once
// What the recorder asks of the shell about its multimedia devices: the
// stored multimedia entries and whether a device has played to its end.
//
// The entries live in section "MCI" of the program's own settings file; no
// file of the system is ever read or written.
#include <QString>
#include <cstdint>
#include <functional>

namespace zl {

// The text stored under `key` in section "MCI" (at most 254 characters), or
// "None" when the key is missing.
QString ReadMciIniEntry(const QString& key);
// Stores key = value in section "MCI"; a failure is not reported.
void WriteMciIniEntry(const QString& key, const QString& value);

// The two status queries of the multimedia command layer that the end test
// reads, each giving -1 when the device cannot answer: the length of the
// medium in frames and the current position. The recorder's command layer
// installs them; until then no device can answer.
struct MciStatusSource {
    std::function<int32_t(const QString& alias)> lengthFrames;
    std::function<int32_t(const QString& alias)> position;
};
void SetMciStatusSource(MciStatusSource source);

// -1 when the device under `alias` has played to its end, else 0. `length`
// is kept by the caller between calls, 0 at first: a length of 0 is fetched
// and stored back (-1 when the query failed, which keeps every later answer
// 0 until the caller resets it). A device whose length or position cannot be
// read is never finished.
int16_t MciPlaybackFinished(const QString& alias, int32_t& length);
// The same rule over given queries.
int16_t MciPlaybackFinished(const QString& alias, int32_t& length, const MciStatusSource& source);

}  // namespace zl
