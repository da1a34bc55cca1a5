#include "util/data/frequency_sort.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

// Weight in the high bits and the starting slot in the low 8 bits: descending key order is the
// row order.
uint64_t sort_key(const FrequencyEntry& row, size_t slot) {
    return (uint64_t(row.weight) << 8) | uint64_t(slot);
}

bool weights_descend(const FrequencyEntry* rows, size_t count) {
    for (size_t i = 1; i < count; ++i)
        if (rows[i - 1].weight < rows[i].weight) return false;
    return true;
}

// Rows already in descending weight only need each run of equal weights reversed (higher slot
// first). This is the common case inside tree building and keeps it linear.
void reverse_equal_runs(FrequencyEntry* rows, size_t count) {
    size_t start = 0;
    while (start < count) {
        size_t end = start + 1;
        while (end < count && rows[end].weight == rows[start].weight) ++end;
        std::reverse(rows + start, rows + end);
        start = end;
    }
}

void sort_by_keys(FrequencyEntry* rows, size_t count) {
    uint64_t keys[256];
    for (size_t i = 0; i < count; ++i) keys[i] = sort_key(rows[i], i);
    std::sort(keys, keys + count, std::greater<uint64_t>());
    FrequencyEntry original[256];
    std::copy(rows, rows + count, original);
    for (size_t i = 0; i < count; ++i) rows[i] = original[keys[i] & 0xFF];
}

}  // namespace

void sort_frequency_rows(FrequencyEntry* rows, size_t count) {
    if (count < 2) return;
    // Tree building changes only the last row (the merge result) of a range that the previous
    // sort left in descending weight: insert it in front of the first row it does not outweigh
    // and reverse the runs of equal weight around it. A table that arrives unsorted (only a
    // damaged stream has one) takes the general sort; both give the same order.
    if (weights_descend(rows, count - 1)) {
        const FrequencyEntry last = rows[count - 1];
        size_t position = 0;
        while (position < count - 1 && rows[position].weight > last.weight) ++position;
        // `last` held the highest slot, so among equal weights it goes first.
        std::copy_backward(rows + position, rows + count - 1, rows + count);
        rows[position] = last;
        reverse_equal_runs(rows, position);
        reverse_equal_runs(rows + position + 1, count - position - 1);
        return;
    }
    sort_by_keys(rows, count);
}
