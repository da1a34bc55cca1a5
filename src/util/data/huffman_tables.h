#pragma once
// The codec's three tables. Rows refer to tree nodes by index; NO_NODE marks "none".
#include <cstdint>

constexpr int16_t NO_NODE = -1;

// One row of the frequency table: a byte value and its weight, or, after a merge, the subtree
// that `node` stands for with the summed weight.
struct FrequencyEntry {
    uint32_t weight;
    uint8_t symbol;
    int16_t node;
};

// An inner node of the code tree. A side without a child node ends in the leaf byte of that side.
struct TreeNode {
    uint8_t zero_symbol;
    uint8_t one_symbol;
    int16_t zero_child;
    int16_t one_child;
    int16_t parent;
};

// A byte's code: bit length - 1 of `bits` is sent first (the branch at the root).
struct CodeEntry {
    uint32_t length;
    uint64_t bits;
};
