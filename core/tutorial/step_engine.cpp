#include "core/tutorial/step_engine.h"

#include <cmath>

#include "platform/system/clock.h"

namespace zl::tutorial {

namespace {

void runOne(const Action& action) {
    if (!action || clock::Quitting()) return;
    try {
        action();
    } catch (...) {
        // A failing action is skipped; the step goes on with the next one.
    }
}

}  // namespace

void RunEach(std::initializer_list<Action> actions) {
    for (const Action& a : actions) runOne(a);
}

void RunEach(const std::vector<Action>& actions) {
    for (const Action& a : actions) runOne(a);
}

void StepQueue::Click(Step step) {
    if (!step) return;
    if (running_) {
        kept_.push_back(std::move(step));
        return;
    }
    Run(step);
    while (!kept_.empty()) {
        if (clock::Quitting()) {
            kept_.clear();
            return;
        }
        Step next = std::move(kept_.front());
        kept_.pop_front();
        Run(next);
    }
}

void StepQueue::Run(Step& step) {
    // Cleared however the step ends, so that one step's failure does not
    // keep every later click waiting for ever.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(running_);
    try {
        step();
    } catch (...) {
        // A failing step is skipped, as a failing action is.
    }
}

TipPlace TipPlacement(double wizLeft, double wizTop, double labelTop) {
    return {wizLeft - 500, wizTop + labelTop + 1500};
}

std::vector<QString> RefreshedDemoSongs() {
    std::vector<QString> names;
    for (int n = 101; n <= 105; ++n) names.push_back(QString::number(n) + ".sng");
    return names;
}

QString DemoFilePath(const QString& programFolder, const QString& demo) {
    QString relative = demo;
    relative.replace('\\', '/');
    if (!relative.startsWith('/')) relative.prepend('/');
    return programFolder + relative;
}

std::optional<double> StoredPosition(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

int16_t StoredShowTips(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok) return 1;
    return v == 0 ? 0 : 1;
}

}  // namespace zl::tutorial
