/*
 * Lists each input Qt Multimedia reports, with its byte id read as UTF-8 next to its description.
 */
#include "platform/audio/audio_inputs.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace zl::audio {

std::vector<AudioInput> SystemAudioInputs() {
    std::vector<AudioInput> inputs;
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        inputs.push_back({QString::fromUtf8(d.id()), d.description()});
    return inputs;
}

}  // namespace zl::audio
