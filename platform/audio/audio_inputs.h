#pragma once
// The system's audio inputs (microphones, line inputs, monitors of outputs),
// as the multimedia layer of the window system lists them. Empty on a
// machine without a sound server or sound card.
#include <QString>
#include <vector>

namespace zl::audio {

struct AudioInput {
    QString id;           // stable identifier, what a choice is stored as
    QString description;  // what the user reads
};

std::vector<AudioInput> SystemAudioInputs();

}  // namespace zl::audio
