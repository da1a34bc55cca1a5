#include "util/data/frequency_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The order the sort promises, stated directly: heavier first, and among equal weights the row
// that started in the higher slot first.
std::vector<FrequencyEntry> expected_order(const std::vector<FrequencyEntry>& rows) {
    std::vector<size_t> slots(rows.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = i;
    std::sort(slots.begin(), slots.end(), [&](size_t a, size_t b) {
        if (rows[a].weight != rows[b].weight) return rows[a].weight > rows[b].weight;
        return a > b;
    });
    std::vector<FrequencyEntry> sorted;
    for (size_t slot : slots) sorted.push_back(rows[slot]);
    return sorted;
}

// Symbols tell the rows apart.
std::vector<int> symbols_of(const std::vector<FrequencyEntry>& rows) {
    std::vector<int> symbols;
    for (const FrequencyEntry& row : rows) symbols.push_back(row.symbol);
    return symbols;
}

std::vector<FrequencyEntry> random_rows(std::mt19937& random, size_t count, uint32_t weights) {
    std::vector<FrequencyEntry> rows(count);
    for (size_t i = 0; i < count; ++i)
        rows[i] = FrequencyEntry{uint32_t(random() % weights), uint8_t(i), NO_NODE};
    return rows;
}

// Few distinct weights, so runs of equal weight are common.
TEST(FrequencySort, OrdersByWeightThenByStartingSlotDescending) {
    std::mt19937 random(1);
    for (int round = 0; round < 500; ++round) {
        const size_t count = 1 + random() % 256;
        std::vector<FrequencyEntry> rows = random_rows(random, count, 1 + random() % 6);
        const std::vector<FrequencyEntry> expected = expected_order(rows);
        sort_frequency_rows(rows.data(), count);
        ASSERT_EQ(symbols_of(rows), symbols_of(expected)) << "round " << round;
    }
}

// Tree building's case: all rows but the last already in descending weight, the last one (the
// merge result) of any weight.
TEST(FrequencySort, PlacesAChangedLastRowAmongSortedRows) {
    std::mt19937 random(2);
    for (int round = 0; round < 500; ++round) {
        const size_t count = 2 + random() % 255;
        std::vector<FrequencyEntry> rows = random_rows(random, count, 1 + random() % 8);
        std::sort(rows.begin(), rows.end() - 1,
                  [](const FrequencyEntry& a, const FrequencyEntry& b) { return a.weight > b.weight; });
        rows.back().weight = uint32_t(random() % 10);
        const std::vector<FrequencyEntry> expected = expected_order(rows);
        sort_frequency_rows(rows.data(), count);
        ASSERT_EQ(symbols_of(rows), symbols_of(expected)) << "round " << round;
    }
}

}  // namespace
