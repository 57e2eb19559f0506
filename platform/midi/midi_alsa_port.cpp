/*
 * Offers the ALSA sequencer's writable ports as MIDI output devices. ListAlsaOutputPorts queries
 * the ports through a temporary client of its own and moves "Midi Through" ports to the end.
 * Opening a device creates a source port in one process-wide sequencer client, connects it to the
 * destination and returns an AlsaPort. The shared client is opened when its count goes from zero
 * to one and closed when the count returns to zero. Every sequencer call on the shared client is
 * made under its mutex. Each port remembers which notes it has started, so Reset can stop them.
 */
#include "platform/midi/midi_alsa_port.h"

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <mutex>

namespace zl::midi {
namespace {

// Characters are cast to uint8_t before tolower, because passing a negative char to tolower is
// undefined.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
}

// Our own output client, opened with the first opened port and closed with
// the last. Never destroyed, so the exit path can still reach it.
struct SeqClient {
    std::mutex lock;
    snd_seq_t* seq = nullptr;
    int ports = 0;
};

SeqClient& Client() {
    static SeqClient* client = new SeqClient;
    return *client;
}

// Caller holds the client's lock.
bool AcquireClient(SeqClient& c) {
    // The client is opened only on the first acquire. The count is raised on every successful
    // call, so it equals the number of live acquisitions.
    if (!c.seq) {
        // Non-blocking: a full output queue drops the event instead of
        // stalling the user-interface thread.
        if (snd_seq_open(&c.seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) {
            // On failure the handle is cleared and the count is left alone, so a later Open simply
            // retries.
            c.seq = nullptr;
            return false;
        }
        snd_seq_set_client_name(c.seq, "Zembrio Lumo");
    }
    ++c.ports;
    return true;
}

void ReleaseClient(SeqClient& c) {
    // The count drops on every release, and the client closes only when the count reaches zero.
    // Open's failure paths call this to balance their earlier acquire.
    if (--c.ports > 0 || !c.seq) return;
    snd_seq_close(c.seq);
    c.seq = nullptr;
}

class AlsaPort : public MidiOutPort {
public:
    AlsaPort(int localPort, const AlsaPortInfo& dest) : local_(localPort), dest_(dest) {}
    ~AlsaPort() override { Close(); }

    void Send(const ShortMessage& m) override {
        // Notes are tracked even when Output drops the message, for example after Close.
        Track(m);
        Output(m);
    }

    void Reset() override {
        // Note-offs for what we know sounds, then sustain off and all notes
        // off for whatever a device holds beyond that; programs stay.
        for (int ch = 0; ch < 16; ++ch) {
            for (int key = 0; key < 128; ++key)
                if (sounding_.test(ch * 128 + key))
                    Output({uint8_t(0x80 | ch), uint8_t(key), 0});
            Output({uint8_t(0xB0 | ch), 64, 0});
            Output({uint8_t(0xB0 | ch), 123, 0});
        }
        sounding_.reset();
    }

    void Close() override {
        // local_ of -1 marks the port as closed. This makes Close idempotent, so the destructor
        // after an explicit Close does not release the client twice.
        if (local_ < 0) return;
        SeqClient& c = Client();
        std::lock_guard<std::mutex> lock(c.lock);
        if (c.seq) {
            // The client's output buffer is flushed before the connection and the port are
            // removed.
            snd_seq_drain_output(c.seq);
            snd_seq_disconnect_to(c.seq, local_, dest_.client, dest_.port);
            snd_seq_delete_simple_port(c.seq, local_);
        }
        local_ = -1;
        ReleaseClient(c);
    }

private:
    void Track(const ShortMessage& m) {
        // There is one bit per channel and key. For example, channel 2 and key 60 map to bit 316.
        const size_t bit = size_t(m.Channel()) * 128 + m.data1;
        if (IsNoteOn(m)) sounding_.set(bit);
        if (IsNoteOff(m)) sounding_.reset(bit);
    }

    void Output(const ShortMessage& m) {
        SeqClient& c = Client();
        std::lock_guard<std::mutex> lock(c.lock);
        // A closed port, or a client that is gone, silently drops the message.
        if (!c.seq || local_ < 0) return;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, local_);
        // The event goes to our port's subscribers, that is, the connection made in Open. It is
        // sent directly, without a sequencer queue.
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        const int ch = m.Channel();
        switch (m.Kind()) {
            case 0x80: snd_seq_ev_set_noteoff(&ev, ch, m.data1, m.data2); break;
            case 0x90: snd_seq_ev_set_noteon(&ev, ch, m.data1, m.data2); break;
            case 0xA0: snd_seq_ev_set_keypress(&ev, ch, m.data1, m.data2); break;
            case 0xB0: snd_seq_ev_set_controller(&ev, ch, m.data1, m.data2); break;
            case 0xC0: snd_seq_ev_set_pgmchange(&ev, ch, m.data1); break;
            case 0xD0: snd_seq_ev_set_chanpress(&ev, ch, m.data1); break;
            // ALSA expects a signed pitch-bend value centred on zero. For example, data1=0 and
            // data2=64 combine to 8192, which becomes 0, no bend.
            case 0xE0: snd_seq_ev_set_pitchbend(&ev, ch, (m.data1 | (m.data2 << 7)) - 8192); break;
            // Message kinds outside the channel-voice set are not sent.
            default: return;
        }
        // On the non-blocking client, a full output buffer makes this call fail. The result is
        // ignored, so the event is lost.
        snd_seq_event_output_direct(c.seq, &ev);
    }

    int local_;
    AlsaPortInfo dest_;
    std::bitset<16 * 128> sounding_;
};

class AlsaDevice : public MidiOutDevice {
public:
    explicit AlsaDevice(AlsaPortInfo info) : info_(std::move(info)) {}
    std::string Name() const override { return info_.portName; }

    winmm::MMRESULT Open(int32_t, std::unique_ptr<MidiOutPort>& port) override {
        SeqClient& c = Client();
        std::lock_guard<std::mutex> lock(c.lock);
        // Each later failure undoes the steps before it, so the client count and the ports stay
        // balanced.
        if (!AcquireClient(c)) return winmm::MMSYSERR_NODRIVER;
        const int local = snd_seq_create_simple_port(
            c.seq, "Zembrio Lumo output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        if (local < 0) {
            ReleaseClient(c);
            return winmm::MMSYSERR_NOMEM;
        }
        if (snd_seq_connect_to(c.seq, local, info_.client, info_.port) < 0) {
            // The port went away or refuses us.
            snd_seq_delete_simple_port(c.seq, local);
            ReleaseClient(c);
            return winmm::MMSYSERR_NOTENABLED;
        }
        // The port now owns the local port number and the client reference, and gives both back in
        // Close.
        port = std::make_unique<AlsaPort>(local, info_);
        return winmm::MMSYSERR_NOERROR;
    }

private:
    AlsaPortInfo info_;
};

}  // namespace

bool IsMidiThrough(const AlsaPortInfo& info) {
    return StartsWithNoCase(info.clientName, "Midi Through") || StartsWithNoCase(info.portName, "Midi Through");
}

std::vector<AlsaPortInfo> OrderAlsaPorts(std::vector<AlsaPortInfo> ports) {
    // stable_partition keeps the order within each group. For example, [Through, Synth, Keyboard]
    // becomes [Synth, Keyboard, Through].
    std::stable_partition(ports.begin(), ports.end(), [](const AlsaPortInfo& p) { return !IsMidiThrough(p); });
    return ports;
}

std::vector<AlsaPortInfo> ListAlsaOutputPorts() {
    // Without the sequencer device node, the list is empty and the sequencer is not opened at all.
    if (access("/dev/snd/seq", F_OK) != 0) return {};
    snd_seq_t* seq = nullptr;
    // Listing uses a temporary client separate from the shared one, and it is closed before the
    // function returns.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) return {};
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* clientInfo;
    snd_seq_port_info_t* portInfo;
    snd_seq_client_info_alloca(&clientInfo);
    snd_seq_port_info_alloca(&portInfo);

    std::vector<AlsaPortInfo> ports;
    const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    // A client number of -1 makes the first query return the lowest client.
    snd_seq_client_info_set_client(clientInfo, -1);
    while (snd_seq_query_next_client(seq, clientInfo) >= 0) {
        const int client = snd_seq_client_info_get_client(clientInfo);
        // Our own client and the system client are never offered.
        if (client == self || client == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(portInfo, client);
        snd_seq_port_info_set_port(portInfo, -1);
        while (snd_seq_query_next_port(seq, portInfo) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(portInfo);
            // A port needs both write and subscribe-write. Ports marked no-export are skipped.
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            AlsaPortInfo info;
            info.client = client;
            info.port = snd_seq_port_info_get_port(portInfo);
            info.clientName = snd_seq_client_info_get_name(clientInfo);
            info.portName = snd_seq_port_info_get_name(portInfo);
            ports.push_back(std::move(info));
        }
    }
    snd_seq_close(seq);
    return OrderAlsaPorts(std::move(ports));
}

std::unique_ptr<MidiOutDevice> MakeAlsaPortDevice(AlsaPortInfo info) {
    return std::make_unique<AlsaDevice>(std::move(info));
}

}  // namespace zl::midi
