#pragma once
// The datafile: process-wide access to every asset by its relative path ("data/...").
//
// DATAFILE_MODE_NONE   loose files are read from disk, nothing is collected;
// DATAFILE_MODE_READ   the container is read once and serves every request;
// DATAFILE_MODE_WRITE  loose files are read from disk and each distinct one is collected as an
//                      entry, in first-request order, for write_datafile.
//
// Every unrecoverable condition ends the run with a fatal report. A file that is not stored (or
// not on disk) is not one: the request returns null and the caller reports it in its own words.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "util/data/data_entry.h"
#include "util/data/temp_files.h"

constexpr int DATAFILE_MODE_NONE = 0;
constexpr int DATAFILE_MODE_READ = 1;
constexpr int DATAFILE_MODE_WRITE = 2;

void set_datafile_mode(int mode);
int get_datafile_mode();

// Reads and decodes the container at `path` in read mode; acts once per process (any later call,
// and a call in another mode, only marks the datafile loaded). When `path` cannot be opened, the
// report names `also_tried` too, the other places a container was looked for.
void read_datafile(const std::string& path, const std::vector<std::string>& also_tried = {});

// In write mode writes every entry as a new container at `path` and logs a summary; otherwise
// does nothing.
void write_datafile(const std::string& path);

// Read mode: takes the entries of a container image in memory, as read_datafile takes those of
// its file. False, with the parser's report in `error` and nothing taken, for a damaged image.
bool read_datafile_image(const uint8_t* image, size_t size, std::string& error);

// Read mode only. A heap copy of the entry's bytes (release with free), its size through
// `size_out` when given; null when no entry has that name. A zero byte follows the bytes (not
// counted in the size), so that text is a C string whatever the container holds.
char* get_data(const std::string& name, int* size_out);

// Write mode only. Adds a copy of `size` bytes as a new entry unless one of that name exists.
void add_data(const std::string& name, int size, const void* bytes);

// The whole file as a heap buffer (release with free) and its size, or null when it can't be
// found. Disk reads use `fopen_mode` ("rb" or "rt"); with `nul_terminate` they append a zero byte,
// counted in the size (and stored with it in write mode). In read mode it is get_data's copy.
char* load_file(const std::string& name, const char* fopen_mode, int* size_out, bool nul_terminate);

// A readable stream positioned at the start of the file (the caller closes it), or null when it
// can't be found. In read mode the stream is a temporary file holding the entry's bytes.
FILE* open_file(const std::string& name, const char* fopen_mode);

// Read mode only. Writes every entry whose name contains "mp3" to the current folder under the
// last component of its name and shows a "Success" notice for each.
void export_mp3();

// The entries in container order (the loading screen counts the used ones).
const std::vector<DataEntry>& datafile_entries();

// Called after every request served (get_data, load_file, open_file) and every entry added by
// add_data; the loading screen redraws its progress bar here. Empty by default.
void set_datafile_progress_hook(std::function<void()> hook);

// Back to the state of a fresh process: mode none, not loaded, no entries, no hook, temporary
// files deleted.
void reset_datafile_for_tests();
