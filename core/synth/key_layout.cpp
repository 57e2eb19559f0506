/*
 * Computes the 44 key rectangles and their letter boxes in one pass from left to right, each key
 * placed from the one before it, so the order of the pass matters. NaturalKeyLayout runs it at f =
 * 1 with the resting kinds and then narrows the black letter boxes; LayoutKeys turns the scale
 * into f and leaves the narrowing to its caller.
 */
#include "core/synth/key_layout.h"

namespace zl::synth {
namespace {

constexpr double kBlackOffset = 120;
constexpr double kWhiteOverlap = 15;
constexpr double kLetterBoxHeight = 240;
constexpr double kWhiteBoxTop = 1125;
constexpr double kBlackBoxTop = 600;
constexpr double kWhiteBoxInset = 15;
constexpr double kBoxNarrowing = 30;

KeyboardLayout run(double f, const KeyKinds& kinds, const std::array<double, kKeyCount>& tops) {
    KeyboardLayout out{};
    const double whiteWidth = kWhiteKeyWidthTwips * f;
    // Key 0 is set before the loop so the box width can be read from it; the loop then places key
    // 0 again.
    out[0].key = {0, kWhiteKeyTopTwips, whiteWidth, kWhiteKeyHeightTwips};
    // Every letter box takes its width from key 0's.
    const double boxWidth = out[0].key.width - kBoxNarrowing;
    for (int i = 0; i < kKeyCount; ++i) {
        KeyPlacement& p = out[i];
        if (kinds[i]) {
            const double prevLeft = i > 0 ? out[i - 1].key.left : 0;
            // Black keys ignore `tops`: their top and height stay fixed and only the width scales.
            p.key = {prevLeft + kBlackOffset, kBlackKeyTopTwips, kBlackKeyWidthTwips * f, kBlackKeyHeightTwips};
            p.letterBox = {p.key.left, kBlackBoxTop, boxWidth, kLetterBoxHeight};
        } else {
            // Key 0 has no left neighbour and stays at 0.
            const double left = i > 0 ? out[i - 1].key.right() - kWhiteOverlap : 0;
            p.key = {left, tops[i], whiteWidth, kWhiteKeyHeightTwips};
            p.letterBox = {p.key.left + kWhiteBoxInset, kWhiteBoxTop, boxWidth, kLetterBoxHeight};
        }
    }
    return out;
}

}  // namespace

KeyKinds RestingKeyKinds() {
    KeyKinds k{};
    for (int i = 0; i < kKeyCount; ++i) k[i] = IsBlackKeyIndex(i);
    return k;
}

KeyboardLayout NaturalKeyLayout() {
    std::array<double, kKeyCount> tops{};
    tops.fill(kWhiteKeyTopTwips);
    KeyboardLayout layout = run(1.0, RestingKeyKinds(), tops);
    NarrowBlackLetterBoxes(layout, RestingKeyKinds());
    return layout;
}

KeyboardLayout LayoutKeys(float s, const KeyKinds& kinds, const std::array<double, kKeyCount>& tops) {
    // s = 1.14 gives f = 1; s = 1.0 gives f = 0.86 and white keys 296.7 wide.
    const float f = s - kScaleOffset;
    return run(static_cast<double>(f), kinds, tops);
}

void NarrowBlackLetterBoxes(KeyboardLayout& layout, const KeyKinds& blackBoxes) {
    // The loop starts at 1, so key 0's letter box is never narrowed.
    for (int i = 1; i < kKeyCount; ++i)
        if (blackBoxes[i]) layout[i].letterBox.width = kBlackKeyWidthTwips;
}

}  // namespace zl::synth
