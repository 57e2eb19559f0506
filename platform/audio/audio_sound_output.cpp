#include "platform/audio/audio_sound_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <system_error>
#include <utility>

namespace zl::audio {
namespace {

// How often the server is tried again while it is away: a restart takes a
// second or two, and a try costs a connection attempt on a local socket.
constexpr std::chrono::seconds kRetryPace{1};

// How often the render thread looks whether the card still asks for blocks,
// and how long the card may ask for none before it counts as stopped (it
// asks every few milliseconds while it plays).
constexpr std::chrono::milliseconds kCardLook{250};
constexpr std::chrono::seconds kCardSilence{1};

bool Debugging() { return std::getenv("ZEMBRIO_AUDIO_DEBUG") != nullptr; }

}  // namespace

bool SoundOutput::Start(Render render, void* user, int sampleRate, int blockFrames, Options options,
                        std::string& why) {
    Stop();
    render_ = render;
    user_ = user;
    sampleRate_ = sampleRate;
    blockFrames_ = blockFrames;
    options_ = std::move(options);
    card_.reset();
    if (options_.card) card_.emplace(options_.card, options_.cardCallLimit);
    quit_ = false;
    underflows_ = 0;
    cardHeldBack_ = 0;
    targetFrames_ = 0;
    choice_.Reset();
    linked_ = false;
    link_ = LinkState{};
    link_.retryAt = link_.cardAt = Clock::now();
    link_.cardPace = options_.cardRetryPace;
    try {
        renderThread_ = std::thread([this] { RunRender(); });
        linkThread_ = std::thread([this] { RunLink(); });
    } catch (const std::system_error& error) {
        why = error.what();
        Stop();
        return false;
    }
    return true;
}

void SoundOutput::Stop() {
    if (!renderThread_.joinable() && !linkThread_.joinable()) return;
    {
        std::lock_guard<realtime::PriorityMutex> lock(mutex_);
        quit_ = true;
        changed_.NotifyAll();
        if (playing_) playing_->Wake();
    }
    // Neither thread sits in a device call: the link thread waits for a
    // card's open at most the keeper's bound, the render thread for a
    // card's block of our own mix.
    if (renderThread_.joinable()) renderThread_.join();
    if (linkThread_.joinable()) linkThread_.join();
    delete offered_.exchange(nullptr);
    spent_.reset();
    spentForRenew_ = false;
    if (card_) card_->Close();
    linked_ = false;
    choice_.Reset();
    targetFrames_ = 0;
}

StreamLatency SoundOutput::WantedLatency() const {
    return playRuns_.load() ? kPlayLatency : kLiveLatency;
}

void SoundOutput::Say(const std::string& line) { std::fprintf(stderr, "zembrio-lumo: %s\n", line.c_str()); }

// The render thread: silence at the real-time rate until a stream is handed
// over or the card takes the rendering; the stream until it is lost.
void SoundOutput::RunRender() {
    SilentRenderer silence(render_, user_, sampleRate_, blockFrames_);
    const auto woken = [this] {
        return quit_.load() || offered_.load() != nullptr || choice_.Now() == OutputChoice::Who::CardOffered;
    };
    while (!quit_.load()) {
        if (ServerStream* offered = offered_.exchange(nullptr, std::memory_order_acq_rel)) {
            if (Play(*offered)) AwaitRenewal();
            silence.Restart();
            continue;
        }
        if (choice_.Now() == OutputChoice::Who::CardOffered && choice_.TakeCard()) {
            WatchCard();
            silence.Restart();
            continue;
        }
        const auto next = silence.RenderBlock();
        realtime::PriorityLock lock(mutex_);
        changed_.WaitUntil(lock, next, woken);
    }
}

// A stream handed back for a play's longer queue is followed by a new one
// within milliseconds: the mix waits for it rather than going on into
// silence, so what starts the play (a media file's first blocks) is not
// rendered into nothing meanwhile. A server slow to take the new stream gets
// kRenewWait.
void SoundOutput::AwaitRenewal() {
    realtime::PriorityLock lock(mutex_);
    changed_.WaitUntil(lock, Clock::now() + kRenewWait,
                       [this] { return quit_.load() || offered_.load() != nullptr; });
}

// Plays a ready stream until the server goes away or stops answering, or
// the output stops, or a play wants a longer queue (true), then hands it
// back to the link thread to close. While the server answers without asking
// for sound, the mix goes on into silence.
bool SoundOutput::Play(ServerStream& stream) {
    {
        std::lock_guard<realtime::PriorityMutex> lock(mutex_);
        if (!quit_.load()) playing_ = &stream;
    }
    targetFrames_ = stream.GrantedFrames();
    stream.Begin(render_, user_, blockFrames_, &underflows_);
    SilentRenderer silence(render_, user_, sampleRate_, blockFrames_);
    std::optional<Clock::time_point> silentDue;
    bool renew = false;
    while (!quit_.load()) {
        // A play's end reaches the server within a request. A play's start
        // takes a new stream: asked of the living stream, the longer queue
        // is not all kept (the server reported 17-19 ms of the 35 asked, and
        // the stream ran dry more often than one connected at it). The play
        // hands its notes over half a second ahead, and the mix waits the
        // few milliseconds the new stream takes to connect (AwaitRenewal).
        const StreamLatency wanted = WantedLatency();
        if (wanted.targetFrames > stream.Goal().targetFrames) {
            renew = true;
            break;
        }
        stream.AskLatency(wanted);
        targetFrames_ = stream.GrantedFrames();
        const auto now = Clock::now();
        if (now - stream.AskedForSoundAt() < kStreamStallLimit) {
            if (silentDue) silence.Restart();
            silentDue.reset();
        } else if (!silentDue || now >= *silentDue) {
            silentDue = silence.RenderBlock();
        }
        Clock::time_point lookAgain;
        if (Stalled(stream, now, lookAgain)) break;
        if (!stream.Iterate(silentDue ? std::min(lookAgain, *silentDue) : lookAgain)) break;
    }
    stream.End();
    targetFrames_ = 0;
    std::lock_guard<realtime::PriorityMutex> lock(mutex_);
    playing_ = nullptr;
    spent_.reset(&stream);
    spentForRenew_ = renew;
    changed_.NotifyAll();
    return renew;
}

// Whether the server stopped answering a stream it has not asked for sound
// for a while: a server may hold off for more than a second with a queue of
// its own (a null sink that played alone renders two seconds ahead, and a
// new stream waits for that to pass), so after half the limit it is asked
// whether it is there, and given half the limit from the question to
// answer. Before the judgement, whatever already waits in the socket is
// answered: the process itself may have been the one stopped. `lookAgain`:
// when to look again.
bool SoundOutput::Stalled(ServerStream& stream, Clock::time_point now, Clock::time_point& lookAgain) {
    constexpr auto half = kStreamStallLimit / 2;
    if (now - stream.HeardAt() < half) {
        lookAgain = stream.HeardAt() + half;
        return false;
    }
    if (!stream.Asking()) stream.AskWhetherThere(now);
    lookAgain = std::max(stream.HeardAt() + kStreamStallLimit, stream.AskedAt() + half);
    if (now < lookAgain) return false;
    stream.TakeWaiting();
    if (!stream.Ready()) return true;
    lookAgain = stream.HeardAt() + kStreamStallLimit;
    return Clock::now() >= lookAgain;
}

// While the card renders: looks a few times a second whether it still asks
// for blocks; takes the rendering back once it stops, once a stream is
// handed over, or on a stop, and leaves the card to the link thread to close.
void SoundOutput::WatchCard() {
    uint64_t seen = card_->Blocks();
    auto movedAt = Clock::now();
    {
        realtime::PriorityLock lock(mutex_);
        // The card renders now; the link thread tries the server meanwhile.
        changed_.NotifyAll();
        const auto woken = [this] { return quit_.load() || offered_.load() != nullptr; };
        while (!woken()) {
            changed_.WaitUntil(lock, Clock::now() + kCardLook, woken);
            const uint64_t blocks = card_->Blocks();
            if (blocks != seen) {
                seen = blocks;
                movedAt = Clock::now();
            } else if (Clock::now() - movedAt >= kCardSilence) {
                break;
            }
        }
    }
    choice_.TakeBack();
    std::lock_guard<realtime::PriorityMutex> lock(mutex_);
    changed_.NotifyAll();
}

// The link thread: a step at a time, each without the lock, and between
// steps asleep until the render thread hands something back or the next
// try is due.
void SoundOutput::RunLink() {
    pthread_setname_np(pthread_self(), "zl-audio-link");
    using Who = OutputChoice::Who;
    realtime::PriorityLock lock(mutex_);
    while (!quit_.load()) {
        if (spent_) {
            std::unique_ptr<ServerStream> lost = std::move(spent_);
            const bool renew = std::exchange(spentForRenew_, false);
            linked_ = false;
            lock.unlock();
            CloseLostStream(std::move(lost), renew);
            lock.lock();
            continue;
        }
        if (choice_.Now() == Who::Closing) {
            lock.unlock();
            CloseGivenBackCard();
            lock.lock();
            choice_.CardClosed();
            changed_.NotifyAll();
            continue;
        }
        // The server is tried while nothing plays and while the card does.
        const Who who = choice_.Now();
        const bool trying = !linked_ && (who == Who::Self || who == Who::Card);
        const auto woken = [&] { return quit_.load() || spent_ != nullptr || choice_.Now() == Who::Closing; };
        if (!trying) {
            changed_.Wait(lock, [&] { return woken() || choice_.Now() != who; });
            continue;
        }
        const bool cardDue = MayTryCard();
        const auto due = cardDue ? std::min(link_.retryAt, link_.cardAt) : link_.retryAt;
        if (Clock::now() < due) {
            changed_.WaitUntil(lock, due, woken);
            continue;
        }
        lock.unlock();
        if (Clock::now() >= link_.retryAt) TryServer();
        if (MayTryCard() && Clock::now() >= link_.cardAt && offered_.load() == nullptr) TryCard();
        lock.lock();
    }
}

// The card may stand in when there is one, it does not play, and no server
// takes connections (which is also when the system's default ALSA device is
// a card and not the server again through ALSA's plug-in).
bool SoundOutput::MayTryCard() const {
    return card_ && choice_.Now() == OutputChoice::Who::Self && (link_.refused || !options_.tryServer) &&
           !quit_.load();
}

// Closes a stream the render thread handed back and says so, once; one
// handed back for a new latency is followed by a new one at once, unsaid.
void SoundOutput::CloseLostStream(std::unique_ptr<ServerStream> stream, bool renew) {
    const bool failed = !stream->Ready();
    stream.reset();
    link_.retryAt = renew ? Clock::now() : Clock::now() + kRetryPace;
    if (quit_.load() || renew) return;
    Say(failed ? "the sound server went away; the built-in synthesizer plays into silence until it is back"
               : "the sound server stopped answering; the built-in synthesizer plays into silence until it "
                 "answers again");
    link_.said = Said::Away;
}

// Closes the card the render thread gave back: for a stream (said when the
// server answered), or because it stopped, when it is tried again later and
// later.
void SoundOutput::CloseGivenBackCard() {
    const bool closed = card_->Close();
    if (!closed && Debugging())
        std::fprintf(stderr, "audio: the sound card did not close within %lld ms; it is left to end alone\n",
                     static_cast<long long>(options_.cardCallLimit.count()));
    if (std::exchange(link_.cardToServer, false) || quit_.load()) return;
    Say("the sound card stopped; the built-in synthesizer plays into silence until a sound server or the card "
        "answers");
    link_.retryAt = Clock::now();
    link_.cardAt = Clock::now() + link_.cardPace;
    link_.cardPace = std::min<std::chrono::milliseconds>(link_.cardPace * 2, kCardRetryLongest);
}

// One attempt at the server; a ready stream is handed to the render thread.
void SoundOutput::TryServer() {
    link_.retryAt = Clock::now() + kRetryPace;
    if (!options_.tryServer) return;
    std::string why;
    std::unique_ptr<ServerStream> stream =
        ServerStream::Connect(sampleRate_, WantedLatency(), std::exchange(link_.first, false), quit_, why, link_.refused);
    if (quit_.load()) return;
    if (stream) {
        Offer(std::move(stream));
        return;
    }
    if (Debugging() && why != link_.lastWhy) std::fprintf(stderr, "audio: no sound server: %s\n", why.c_str());
    link_.lastWhy = why;
    if (link_.said == Said::Nothing) {
        Say("no sound server answers; the built-in synthesizer plays into silence until one does");
        link_.said = Said::NoServer;
    }
}

void SoundOutput::Offer(std::unique_ptr<ServerStream> stream) {
    const bool cardPlays = choice_.Now() != OutputChoice::Who::Self;
    if (cardPlays)
        Say("the sound server answers; the built-in synthesizer moves from the sound card to it");
    else if (link_.said == Said::NoServer)
        Say("the sound server answers; the built-in synthesizer sounds");
    else if (link_.said == Said::Away)
        Say("the sound server is back; the built-in synthesizer sounds again");
    link_.said = Said::Nothing;
    link_.lastWhy.clear();
    link_.refused = false;
    link_.cardToServer = cardPlays;
    link_.cardPace = options_.cardRetryPace;
    std::lock_guard<realtime::PriorityMutex> lock(mutex_);
    linked_ = true;
    offered_.store(stream.release(), std::memory_order_release);
    changed_.NotifyAll();
}

// One attempt at the card, waited for at most the keeper's bound; none while
// its last open or close has not ended.
void SoundOutput::TryCard() {
    link_.cardAt = Clock::now() + link_.cardPace;
    std::string why;
    switch (card_->Open(why)) {
    case CardKeeper::Opened::Yes: {
        Say("the built-in synthesizer plays on the sound card");
        link_.cardSaid = false;
        std::lock_guard<realtime::PriorityMutex> lock(mutex_);
        choice_.OfferCard();
        changed_.NotifyAll();
        return;
    }
    case CardKeeper::Opened::Busy:
        ++cardHeldBack_;
        return;
    case CardKeeper::Opened::No:
    case CardKeeper::Opened::GaveUp:
        break;
    }
    if (!link_.cardSaid && !options_.tryServer)
        Say("the built-in synthesizer has no sound output (alsa: " + why + "); it plays into silence");
    else if (Debugging() && !link_.cardSaid)
        std::fprintf(stderr, "audio: no sound card: %s\n", why.c_str());
    link_.cardSaid = true;
}

}  // namespace zl::audio
