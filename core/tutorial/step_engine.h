#pragma once
// The widget-free parts of the protocol every tutorial step follows: running
// a step's actions so that one failing action is skipped and the rest still
// run, where the tip goes, the demo songs and their paths, and the stored
// settings the window reads.
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace zl::tutorial {

using Action = std::function<void()>;

// Runs each action on its own: an action that throws is skipped and the next
// one runs. Once the program is quitting the remaining actions are skipped,
// so a lesson clicked just before the end unwinds at once.
void RunEach(std::initializer_list<Action> actions);
void RunEach(const std::vector<Action>& actions);

// The steps the user clicks, in the order clicked. A step runs at once when
// clicked, also inside another step that is waiting (its half-second pause,
// a file's deletion), except while a step's tip is being prepared: the
// pop-up's load waits a second and handles the user's clicks meanwhile, and
// a step run inside that wait would put its own tip up first and take the
// pop-up from under the step that was loading it. A step clicked then is
// kept, and so is every step clicked after it while one is kept; the kept
// steps run, in the order clicked, once the step that was running has
// finished. So every clicked step shows its own tip once and runs its
// actions, however soon after another it was clicked.
class StepQueue {
public:
    using Step = std::function<void()>;

    void Click(Step step);

    // Held while a step's tip is being prepared (the pop-up's loading and
    // the windows shown ahead of it), up to the tip's showing.
    class TipPreparation {
    public:
        explicit TipPreparation(StepQueue& queue) : queue_(queue), was_(queue.preparing_) { queue.preparing_ = true; }
        ~TipPreparation() { queue_.preparing_ = was_; }
        TipPreparation(const TipPreparation&) = delete;
        TipPreparation& operator=(const TipPreparation&) = delete;

    private:
        StepQueue& queue_;
        bool was_;
    };

    // Forgets the kept steps (the tutorial window closed).
    void Clear() { kept_.clear(); }
    std::size_t Kept() const { return kept_.size(); }

private:
    void RunKept();

    bool preparing_ = false;
    std::deque<Step> kept_;
};

// Where the tip pop-up goes (twips): 500 left of the tutorial window and
// 1500 below the clicked label's top inside its panel.
struct TipPlace {
    double left;
    double top;
};
TipPlace TipPlacement(double wizLeft, double wizTop, double labelTop);

// The demo songs the tutorial refreshes whenever it opens (101 to 105).
std::vector<QString> RefreshedDemoSongs();
// A step's demo path ("\media\101.sng") under the program folder, with the
// folder separators of this system.
QString DemoFilePath(const QString& programFolder, const QString& demo);

// "Wiz left" / "Wiz top": the stored number, or nothing when the text is not
// a number (the window then keeps its centred place).
std::optional<double> StoredPosition(const QString& text);
// "Show tips": 0 or 1 from the stored text; a text that is not a number
// leaves the box ticked.
int16_t StoredShowTips(const QString& text);

}  // namespace zl::tutorial
