/*
 * Resets the datafile before and after each test, so no state carries across.
 */
#include "test_folder.h"

#include "util/data/data.h"

void TestFolder::SetUp() { reset_datafile_for_tests(); }

void TestFolder::TearDown() { reset_datafile_for_tests(); }
