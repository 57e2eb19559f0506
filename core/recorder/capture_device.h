#pragma once
// The capture device ("waveaudio"): what the recorder's capture commands do,
// over the platform's audio capture. "open new type waveaudio alias capture"
// opens it on the chosen recording input; "set" takes the format keywords
// (samplespersec, channels, bitspersample, alignment, bytespersec) and the
// time format; record, pause, resume, stop, save, delete, close; status
// (length, position, mode, time format, ready) and capability ("can save",
// "can record"). Times are milliseconds.
#include <functional>

#include "core/recorder/mci_interpreter.h"

namespace zl::mci {

// The input the device opens on: empty = the program's own output mix,
// else a system input's id. Asked at every open, so a changed choice holds
// for the next recording.
using CaptureInputChoice = std::function<QByteArray()>;

// Why the last "save capture" failed, in the system's words; empty after
// one that succeeded.
QString LastCaptureSaveFailure();

// `bufferFolder` empty: the system's temporary folder.
DeviceFactory MakeWaveAudioFactory(CaptureInputChoice input, QString bufferFolder = {});

void RegisterWaveAudioDevice(Interpreter& interpreter, CaptureInputChoice input);

}  // namespace zl::mci
