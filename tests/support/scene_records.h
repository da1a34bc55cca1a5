#pragma once
// Record-by-record comparison of two scenes: every field a compiled scene keeps, compared
// exactly (floats bit for bit), each difference reported with the record it is in.
#include <gtest/gtest.h>

#include "util/objects3d/objects3d.h"

void expect_same_records(const Objects3D& expected, const Objects3D& actual);
