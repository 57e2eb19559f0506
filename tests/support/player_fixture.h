#pragma once
// The player driven directly over a model of the test's own: a fake clock
// (each step wait only counts its seconds), a pump that runs the test's
// nested handlers at the column they wait for, and a log of everything the
// hooks were asked to do, MIDI and display alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/playback/player.h"

namespace zl::testing {

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateScore(model);
        model.Tempo = 100;  // 0.138 s a step (0.12 s for a selection)
        run.ShowPlayPosition = -1;
        main.VisibleColumns = 39;
        main.HalfVisibleColumns = 20;
        main.LastVisibleColumn = 39;
        fixtureScore();

        io.notes.Send = [this](uint32_t m) { log.push_back(Hex(m)); };
        io.notes.StrumWait = [this](int ms) { log.push_back("strum " + std::to_string(ms)); };
        io.notes.PumpIfInput = [this] { pump(); };
        io.notes.TrackHidden = [this](int t) { return hidden.count(t) != 0; };
        io.ResetOutput = [this] { log.push_back("reset"); };
        io.StartStopwatch = [this] { return clockWorks; };
        io.StepWait = [this](float seconds, const std::function<bool()>&) {
            waits.push_back(seconds);
            pump();
        };
        io.PumpIfInput = [this] { pump(); };
        io.Pump = [this] { pump(); };
        io.Quitting = [this] { return quitting; };
        io.RedrawNotes = [this] { log.push_back("draw notes"); };
        io.RedrawBeats = [this] { log.push_back("draw beats"); };
        io.ScrollTo = [this](int32_t v) { log.push_back("scroll " + std::to_string(v)); };
        io.RestoreUnderMarker = [this](int16_t c) { log.push_back("restore " + std::to_string(c)); };
        io.DrawMarker = [this](int16_t c) { log.push_back("marker " + std::to_string(c)); };
        io.FocusGrid = [this] { log.push_back("focus"); };
        io.RecorderOpen = [this] { return recorderOpen; };
        io.ShowProgress = [this](double f) { progress.push_back(f); };
        io.ClearProgress = [this] { log.push_back("clear progress"); };
        io.StopRecording = [this] { log.push_back("stop recording"); };
        io.EnableControls = [this] { log.push_back("enable"); };
        io.DisableControls = [this] { log.push_back("disable"); };
    }

    // Track 0: key 60 (row 67, instrument 24) in columns 0-1; track 1: key 72
    // (row 55, instrument 40, velocity 100) in column 3.
    void fixtureScore() {
        model.NoteArray.set(0, 0, 67);
        model.NoteArray.set(0, 1, 1067);
        model.InstrumentArray.set(0, 0, 24);
        model.NoteArray.set(1, 3, 55);
        model.InstrumentArray.set(1, 3, 40);
        model.VolumeArray.set(1, 4, 100);
    }

    player::PlayerEnv env() { return {model, run, main, io}; }

    // Runs `f` once, from a pump, as soon as a running play has reached
    // `column`: a nested handler (Stop, Pause, a tempo change) as the user
    // would trigger it during the play.
    void atColumn(int column, std::function<void()> f) { pending.push_back({column, std::move(f)}); }

    // Every pump runs the due handlers and counts; a play that never ends
    // fails instead of hanging the test.
    void pump() {
        if (++pumps == kPumpLimit) {
            ADD_FAILURE() << "the play did not end";
            run.ScorePlaying = 0;
            quitting = true;
        }
        if (onPump) onPump();
        for (auto it = pending.begin(); it != pending.end();) {
            if (run.ScorePlaying != 0 && main.PlayColumn >= it->column) {
                auto f = std::move(it->f);
                it = pending.erase(it);
                f();
            } else {
                ++it;
            }
        }
    }

    // The MIDI part of the log: short messages and resets, in order.
    std::vector<std::string> midi() const {
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e == "reset" || IsShortMessage(e)) out.push_back(e);
        return out;
    }
    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
    // True when `wanted` appear in the log in this order (others may stand
    // between them).
    bool inOrder(const std::vector<std::string>& wanted) const {
        size_t next = 0;
        for (const std::string& e : log)
            if (next < wanted.size() && e == wanted[next]) ++next;
        return next == wanted.size();
    }
    std::string joined() const {
        std::string out;
        for (const std::string& e : log) out += (out.empty() ? "" : " | ") + e;
        return out;
    }

    static std::string Hex(uint32_t m) {
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X", m & 0xFF, (m >> 8) & 0xFF, (m >> 16) & 0xFF);
        return text;
    }
    static bool IsShortMessage(const std::string& e) {
        return e.size() == 8 && std::isxdigit(static_cast<unsigned char>(e[0])) && e[2] == ' ' && e[5] == ' ';
    }

    static constexpr long kPumpLimit = 200000;

    ScoreModel model;
    RunState run;
    MainWindowFields main;
    player::PlayerIo io;

    std::vector<std::string> log;
    std::vector<float> waits;
    std::vector<double> progress;
    std::set<int> hidden;
    bool clockWorks = true;
    bool quitting = false;
    bool recorderOpen = false;
    long pumps = 0;
    std::function<void()> onPump;

    struct Pending {
        int column;
        std::function<void()> f;
    };
    std::vector<Pending> pending;
};

}  // namespace zl::testing
