// Tree building and code assignment, shared by encoder and decoder: both run them on the table
// in stored order, so they arrive at the same tree.
#include <algorithm>

#include "util/data/frequency_sort.h"
#include "util/data/huffman.h"

void HuffmanCodec::clear_tables() {
    for (FrequencyEntry& row : frequencies) row = FrequencyEntry{0, 0, NO_NODE};
    for (TreeNode& node : nodes) node = TreeNode{0, 0, NO_NODE, NO_NODE, NO_NODE};
    for (CodeEntry& code : codes) code = CodeEntry{0, 0};
}

// Rows 0 .. n-1 are live, in descending weight; rows i and i+1 are always the two lightest.
// Node i takes row i on its 0 side and row i+1 on its 1 side; the merged row replaces row i and
// the live rows are sorted again. Node 0 ends up as the root.
void HuffmanCodec::build_tree() {
    if (symbol_count < 2) return;
    auto attach = [this](int16_t parent, const FrequencyEntry& row, int16_t& child, uint8_t& symbol) {
        if (row.node != NO_NODE) {
            child = row.node;
            nodes[row.node].parent = parent;
        } else {
            symbol = row.symbol;
        }
    };
    for (int i = int(symbol_count) - 2; i >= 0; --i) {
        TreeNode& node = nodes[i];
        attach(int16_t(i), frequencies[i], node.zero_child, node.zero_symbol);
        attach(int16_t(i), frequencies[i + 1], node.one_child, node.one_symbol);
        if (i > 0) {
            frequencies[i].weight += frequencies[i + 1].weight;
            frequencies[i].node = int16_t(i);
            frequencies[i + 1].weight = 0;
            sort_frequency_rows(frequencies, size_t(i) + 1);
        }
    }
}

// Bits accumulate from the leaf upwards: the first bit added is the last one sent.
void HuffmanCodec::add_code_bit(uint8_t symbol, bool bit) {
    CodeEntry& code = codes[symbol];
    // The encoder's weights sum to at most 2^32 - 1, which keeps every code below 64 bits; the
    // guard only keeps a shift from going out of range.
    if (bit && code.length < MAX_CODE_LENGTH) code.bits |= uint64_t(1) << code.length;
    ++code.length;
}

void HuffmanCodec::assign_codes() {
    if (symbol_count == 1) {
        codes[frequencies[0].symbol] = CodeEntry{1, 0};
        return;
    }
    auto add_path_to_root = [this](int16_t node, uint8_t symbol) {
        for (int16_t parent = nodes[node].parent; parent != NO_NODE;
             node = parent, parent = nodes[node].parent)
            add_code_bit(symbol, nodes[parent].one_child == node);
    };
    for (int i = int(symbol_count) - 2; i >= 0; --i) {
        const TreeNode& node = nodes[i];
        if (node.zero_child == NO_NODE) {
            add_code_bit(node.zero_symbol, false);
            add_path_to_root(int16_t(i), node.zero_symbol);
        }
        if (node.one_child == NO_NODE) {
            add_code_bit(node.one_symbol, true);
            add_path_to_root(int16_t(i), node.one_symbol);
        }
    }
}

// A parent always has a lower index than its children (it is built later, counting down), so
// one pass in index order knows every parent's depth first.
uint32_t HuffmanCodec::longest_code_length() const {
    if (symbol_count < 2) return symbol_count;
    uint32_t depth[256];
    uint32_t longest = 0;
    for (uint32_t i = 0; i + 1 < symbol_count; ++i) {
        depth[i] = i == 0 ? 0 : depth[nodes[i].parent] + 1;
        if (nodes[i].zero_child == NO_NODE || nodes[i].one_child == NO_NODE)
            longest = std::max(longest, depth[i] + 1);
    }
    return longest;
}
