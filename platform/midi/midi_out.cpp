// The MIDI output calls: the numbered device list, and the handles that map
// each opening to its port. Devices and ports do the rest (midi_device.h).
#include "platform/midi/midi_out.h"

#include "platform/audio/audio_bus.h"
#include "platform/midi/midi_builtin_synth.h"
#include "platform/midi/midi_delivery.h"
#include "platform/midi/midi_device.h"
#include "platform/midi/midi_device_list.h"
#include "platform/midi/midi_message.h"

#include <climits>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zl::winmm {
namespace {

struct Layer {
    midi::DeliveryMutex lock;
    bool built = false;
    std::vector<std::unique_ptr<midi::MidiOutDevice>> devices;
    // Shared, so a send can ready its port outside the lock (ReadyPort).
    std::map<HMIDIOUT, std::shared_ptr<midi::MidiOutPort>> open;
    // Sends readying their port outside the lock; a shutdown waits for them
    // (`readied` is notified when the count falls to 0), as their port may
    // point into the synthesizer it deletes.
    int readying = 0;
    std::condition_variable_any readied;
    // Handles only grow, across resets too, so a handle from before a close
    // or a reset can never name a later opening.
    HMIDIOUT next = 1;
    // Timed sends; made with the first one, stopped by a shutdown.
    std::shared_ptr<midi::DeliveryClock> clock = midi::SteadyDeliveryClock();
    std::unique_ptr<midi::DeliveryThread> delivery;
};

// Never destroyed: the exit guard below and other static destructors may
// still call in while statics are being torn down.
Layer& TheLayer() {
    static Layer* layer = new Layer;
    return *layer;
}

void EnsureBuilt(Layer& layer) {
    if (layer.built) return;
    layer.devices = midi::BuildDeviceList();
    layer.built = true;
}

// The device an id names (-1, the mapper, is device 0), or null.
midi::MidiOutDevice* DeviceFor(Layer& layer, int32_t deviceId) {
    EnsureBuilt(layer);
    const int32_t index = deviceId == MIDI_MAPPER ? 0 : deviceId;
    if (index < 0 || static_cast<size_t>(index) >= layer.devices.size()) return nullptr;
    return layer.devices[index].get();
}

midi::MidiOutPort* PortFor(Layer& layer, HMIDIOUT handle) {
    auto it = layer.open.find(handle);
    return it == layer.open.end() ? nullptr : it->second.get();
}

// Readies the port for a message before it is sent or queued, on the
// sender's thread and outside the lock: the built-in synthesizer reads a
// chosen program's samples from disk here, which must hold up neither the
// delivery thread nor its own render thread.
void ReadyPort(Layer& layer, HMIDIOUT handle, uint32_t message) {
    const auto decoded = midi::DecodeShortMsg(message);
    if (!decoded) return;
    std::shared_ptr<midi::MidiOutPort> port;
    {
        std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
        auto it = layer.open.find(handle);
        if (it == layer.open.end()) return;
        port = it->second;
        ++layer.readying;
    }
    port->Prepare(*decoded);
    port.reset();  // a port closed meanwhile goes here, still counted
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    if (--layer.readying == 0) layer.readied.notify_all();
}

// Called with the layer's lock held (by the delivery thread, or by a send
// that first delivers what is overdue): a handle closed meanwhile has
// dropped its messages, so its port is always there.
void DeliverTimed(Layer& layer, const midi::TimedMessage& m) {
    if (midi::MidiOutPort* port = PortFor(layer, m.handle)) port->Send(m.message);
}

midi::DeliveryThread& Delivery(Layer& layer) {
    if (!layer.delivery)
        layer.delivery = std::make_unique<midi::DeliveryThread>(
            layer.lock, layer.clock, [&layer](const midi::TimedMessage& m) { DeliverTimed(layer, m); });
    return *layer.delivery;
}

void DeliverOverdue(Layer& layer) {
    if (layer.delivery) layer.delivery->DeliverOverdue();
}

void DropQueued(Layer& layer, HMIDIOUT handle) {
    if (layer.delivery) layer.delivery->Drop(handle);
}

HMIDIOUT NewHandle(Layer& layer) {
    HMIDIOUT h = layer.next;
    while (h <= 0 || layer.open.count(h)) h = (h == INT_MAX || h <= 0) ? 1 : h + 1;
    layer.next = (h == INT_MAX) ? 1 : h + 1;
    return h;
}

// Queued messages first (their handles go), then the ports (they may point
// into the synthesizer).
void ForgetHandles(Layer& layer) {
    if (layer.delivery) layer.delivery->DropAll();
    layer.open.clear();
}

// The handles (again: one may have been opened while the lock was let go),
// then the audio driver, then the synthesizer and its settings.
void ShutdownLocked(Layer& layer) {
    ForgetHandles(layer);
    layer.devices.clear();
    layer.built = false;
    audio::ShutdownAudio();
    midi::ShutdownBuiltinSynth();
}

// Stops every thread of ours when the process exits without calling
// ShutdownMidiOut (a test program, an early exit).
struct ExitGuard {
    ~ExitGuard() { ShutdownMidiOut(); }
} exitGuard;

}  // namespace

uint32_t midiOutGetNumDevs() {
    Layer& layer = TheLayer();
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    EnsureBuilt(layer);
    return static_cast<uint32_t>(layer.devices.size());
}

MMRESULT midiOutGetDevCapsA(int32_t deviceId, std::string& name) {
    Layer& layer = TheLayer();
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    midi::MidiOutDevice* device = DeviceFor(layer, deviceId);
    if (!device) return MMSYSERR_BADDEVICEID;
    name = deviceId == MIDI_MAPPER ? "MIDI Mapper" : device->Name();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* handle, int32_t deviceId) {
    if (!handle) return MMSYSERR_INVALPARAM;
    Layer& layer = TheLayer();
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    midi::MidiOutDevice* device = DeviceFor(layer, deviceId);
    if (!device) return MMSYSERR_BADDEVICEID;
    std::unique_ptr<midi::MidiOutPort> port;
    const MMRESULT result = device->Open(deviceId, port);
    if (result != MMSYSERR_NOERROR) return result;
    const HMIDIOUT h = NewHandle(layer);
    layer.open[h] = std::move(port);
    *handle = h;
    return MMSYSERR_NOERROR;
}

namespace {

// A short message on its way: the port readied, then under the layer's lock
// the handle and the message checked and `send` given the decoded message.
template <class Send>
MMRESULT SendShort(HMIDIOUT handle, uint32_t message, Send send) {
    Layer& layer = TheLayer();
    ReadyPort(layer, handle, message);
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    midi::MidiOutPort* port = PortFor(layer, handle);
    if (!port) return MMSYSERR_INVALHANDLE;
    const auto decoded = midi::DecodeShortMsg(message);
    if (!decoded) return MMSYSERR_INVALPARAM;
    send(layer, *port, *decoded);
    return MMSYSERR_NOERROR;
}

}  // namespace

MMRESULT midiOutShortMsg(HMIDIOUT handle, uint32_t message) {
    return SendShort(handle, message, [handle](Layer& layer, midi::MidiOutPort& port, const midi::ShortMessage& m) {
        DeliverOverdue(layer);
        if (midi::IsNoteOff(m) && layer.delivery) layer.delivery->DropNoteOnsOf(handle, m);
        port.Send(m);
    });
}

MMRESULT midiOutShortMsgAt(HMIDIOUT handle, uint32_t message, std::chrono::steady_clock::time_point due,
                           uint64_t tag) {
    return SendShort(handle, message, [handle, due, tag](Layer& layer, midi::MidiOutPort& port,
                                                         const midi::ShortMessage& m) {
        midi::DeliveryThread& delivery = Delivery(layer);
        if (due <= delivery.Clock().Now()) {
            // Already due: no need to wake another thread for it.
            delivery.DeliverOverdue();
            port.Send(m);
        } else {
            delivery.Push(due, handle, m, tag);
        }
    });
}

MMRESULT midiOutWithdraw(HMIDIOUT handle, uint64_t firstTag, uint64_t lastTag, midi::Withdrawal* result) {
    Layer& layer = TheLayer();
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    if (!PortFor(layer, handle)) return MMSYSERR_INVALHANDLE;
    midi::Withdrawal found = layer.delivery ? layer.delivery->Withdraw(handle, firstTag, lastTag) : midi::Withdrawal{};
    if (result) *result = std::move(found);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT handle) {
    Layer& layer = TheLayer();
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    midi::MidiOutPort* port = PortFor(layer, handle);
    if (!port) return MMSYSERR_INVALHANDLE;
    // What was due before the reset has sounded by it (a pause that waited
    // for a strum's last tone must not lose it to the delivery thread's
    // wake-up); nothing handed over before a reset may sound after it.
    DeliverOverdue(layer);
    DropQueued(layer, handle);
    port->Reset();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
    Layer& layer = TheLayer();
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    auto it = layer.open.find(handle);
    if (it == layer.open.end()) return MMSYSERR_INVALHANDLE;
    DropQueued(layer, handle);
    it->second->Close();
    layer.open.erase(it);
    return MMSYSERR_NOERROR;
}

void ShutdownMidiOut() {
    Layer& layer = TheLayer();
    std::unique_ptr<midi::DeliveryThread> delivery;
    {
        std::unique_lock<midi::DeliveryMutex> lock(layer.lock);
        // The handles go first, so no send starts readying a port; then the
        // sends still readying one (reading a program's samples into the
        // synthesizer) are waited for, before anything they use goes.
        ForgetHandles(layer);
        layer.readied.wait(lock, [&layer] { return layer.readying == 0; });
        ShutdownLocked(layer);
        delivery = std::move(layer.delivery);
    }
    delivery.reset();  // joins the thread, which needs the lock to end
}

void SetMidiDeliveryClockForTesting(std::shared_ptr<midi::DeliveryClock> clock) {
    ShutdownMidiOut();
    Layer& layer = TheLayer();
    std::lock_guard<midi::DeliveryMutex> lock(layer.lock);
    layer.clock = clock ? std::move(clock) : midi::SteadyDeliveryClock();
}

void ResetMidiOutForTesting() {
    // The list is built again, from the environment, at the next call.
    ShutdownMidiOut();
}

}  // namespace zl::winmm
