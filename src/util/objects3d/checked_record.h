#pragma once
// Indices inside records are only as good as the data they came from: a bad one is a fatal
// report, not a read past the end of a list.
#include <memory>
#include <vector>

#include "util/error/error.h"

template <typename T>
T& checked_record(const std::vector<std::unique_ptr<T>>& list, int index, const char* kind) {
    if (index < 0 || size_t(index) >= list.size())
        report_fatal_error(kind << " index " << index << " out of range for " << list.size() << " records");
    return *list[size_t(index)];
}
