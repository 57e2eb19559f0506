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

// The steps the user clicks, in the order clicked. A step runs when clicked
// only while no other step runs; a step clicked while another one runs
// (while its tip loads, while its actions wait or pump events: its
// half-second pauses, a file's deletion, a stroke into a grid) is kept, and
// so is every step clicked after it. The kept steps run, in the order
// clicked, once the running step has finished. So every clicked step shows
// its own tip once and runs its actions whole, after the one before it:
// a step run inside another would act on a score the other has only half
// made (a play started before the notes it plays are written).
class StepQueue {
public:
    using Step = std::function<void()>;

    void Click(Step step);

    // Forgets the kept steps (the tutorial window closed).
    void Clear() { kept_.clear(); }
    std::size_t Kept() const { return kept_.size(); }
    bool Running() const { return running_; }

private:
    void Run(Step& step);

    bool running_ = false;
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
