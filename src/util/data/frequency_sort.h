#pragma once
// The one sort of frequency rows that encoder and decoder share. Rows order by descending weight;
// equal weights order by the slot they held when the sort began, higher slot first. That is a
// strict total order, so the result depends on nothing but the rows and their slots: any
// conforming implementation builds the same tree from the same table.
#include <cstddef>

#include "util/data/huffman_tables.h"

// Sorts rows[0 .. count) in place; count is at most 256.
void sort_frequency_rows(FrequencyEntry* rows, size_t count);
