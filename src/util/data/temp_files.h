#pragma once
// The datafile's temporary files: stream copies handed to consumers and the body of a container
// being written. Each gets a fresh unique name in the system's temporary folder and stays until
// delete_temp_files, which also runs at exit (a fatal report included) once the first file exists.
#include <cstdio>
#include <string>
#include <vector>

// Creates and opens ("w+b") a new temporary file and records its name in temp_files(); null when
// no file could be created, with `why` (when given) naming the folder and the system's reason.
FILE* create_temp_file(std::string* why = nullptr);

// Removes every recorded file, in creation order, ignoring failures, and forgets the names.
void delete_temp_files();

// Names of the temporary files created and not yet deleted, in creation order.
const std::vector<std::string>& temp_files();
