#include "form.h"

#include "harmony.h"

namespace {

// The groove's four bars: down to the VII, the VI, back to the VII.
const std::vector<int> ROOTS_GROOVE = {CHORD_I, CHORD_VII, CHORD_VI, CHORD_VII};
// The smoke's slower swing between the minor i and iv.
const std::vector<int> ROOTS_SMOKE = {CHORD_I, CHORD_I, CHORD_IV, CHORD_IV};
constexpr double BAR = 4;

void cycle(std::vector<ChordChange>& changes, const std::vector<int>& roots, double from, double to) {
    for (size_t bar = 0; from + BAR * double(bar) < to; ++bar)
        changes.push_back({from + BAR * double(bar), roots[bar % roots.size()]});
}

std::vector<ChordChange> build_chord_changes() {
    std::vector<ChordChange> changes = {{SECTION_INTRO, CHORD_I}, {8, CHORD_VI}, {12, CHORD_VII}};
    cycle(changes, ROOTS_GROOVE, SECTION_GROOVE, SECTION_BREAK);
    changes.push_back({SECTION_BREAK, CHORD_V});
    cycle(changes, ROOTS_SMOKE, SECTION_SMOKE, SECTION_BALLS);
    cycle(changes, ROOTS_GROOVE, SECTION_BALLS, SECTION_WOBBLE);
    changes.push_back({SECTION_WOBBLE, CHORD_I});
    cycle(changes, ROOTS_GROOVE, SECTION_SCREENS, SECTION_OUTRO);
    cycle(changes, ROOTS_GROOVE, SECTION_OUTRO, SECTION_ENDING);
    // The cadence: VI and VII for two beats each, home to the i.
    changes.push_back({SECTION_ENDING, CHORD_VI});
    changes.push_back({SECTION_ENDING + 2, CHORD_VII});
    changes.push_back({SECTION_ENDING + 4, CHORD_I});
    return changes;
}

}  // namespace

const std::vector<ChordChange>& chord_changes() {
    static const std::vector<ChordChange> changes = build_chord_changes();
    return changes;
}

int chord_at(double beat) {
    int root = chord_changes().front().root_step;
    for (const ChordChange& change : chord_changes()) {
        if (change.beat > beat) break;
        root = change.root_step;
    }
    return root;
}
