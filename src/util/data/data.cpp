/*
 * Keeps the process-wide datafile state and serves assets through it according to the mode. In
 * read mode the container is loaded once into entries, and get_data, load_file and open_file hand
 * out copies of entries by name. In write mode, loose files are read from disk and recorded as
 * entries while they load, and write_datafile then packs every entry into a compressed container;
 * in other modes loose files are read without recording. Most damage and I/O failures end in a
 * fatal report, while read_datafile_image returns its message instead, and a missing name or an
 * unopened loose file gives null. The mode must be set before reading or loading, because each
 * call checks it.
 */
#include "util/data/data.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <memory>
#include <new>
#include <sstream>

#include "platform/message_box.h"
#include "util/data/container_format.h"
#include "util/data/container_image.h"
#include "util/data/huffman.h"
#include "util/data/log_line.h"
#include "util/error/error.h"

namespace {

struct DataFileState {
    // One of the DATAFILE_MODE_ values, NONE until it is set.
    int mode = DATAFILE_MODE_NONE;
    bool loaded = false;  // the container was read, or reading was skipped
    std::vector<DataEntry> entries;
    // Called by report_progress after an asset is served or recorded; it may be empty.
    std::function<void()> progress_hook;
};

// A function-local static built on first use, so the state exists whenever any caller first
// reaches it.
DataFileState& state() {
    static DataFileState data_file;
    return data_file;
}

void report_progress() {
    if (state().progress_hook) state().progress_hook();
}

std::string skipping_duplicate_line(const std::string& name) {
    return "[DATA] Skipping duplicate entry for " + name + "\n";
}

// Scans every entry, so that a container holding a name twice is caught whichever copy a
// request would have got.
DataEntry* find_entry(const std::string& name) {
    // Returns the only match or null; because a second match is fatal, every lookup is a full pass
    // over the entries.
    DataEntry* found = nullptr;
    for (DataEntry& entry : state().entries) {
        if (entry.name != name) continue;
        if (found != nullptr)
            report_fatal_error("Ouch, found more than one entry for "
                               << name << " in datafile. Duplicates make no sense here.");
        found = &entry;
    }
    return found;
}

// Blocks are never empty: an empty entry or file still yields a valid, non-null buffer.
uint8_t* new_block(size_t size) { return new (std::nothrow) uint8_t[std::max<size_t>(size, 1)]; }

// Uses malloc rather than new, since load_file releases these blocks with std::free.
char* malloc_block(size_t size) { return static_cast<char*>(std::malloc(std::max<size_t>(size, 1))); }

void append_entry(const std::string& name, const void* bytes, int size) {
    // size is never negative here: add_data asserts it, and load_file passes a count of bytes it
    // read.
    uint8_t* copybuffer = new_block(size_t(size));
    fatal_null_check(copybuffer);
    if (size > 0) std::memcpy(copybuffer, bytes, size_t(size));  // an empty entry may have no bytes
    DataEntry entry;
    entry.name = name;
    entry.size = size;
    entry.data.reset(copybuffer);
    state().entries.push_back(std::move(entry));
}

// A read-mode request served from an entry: the caller's own copy, with a zero after its bytes
// (not counted in its size). Shader sources and other text are used as C strings: a crafted
// container whose text lacks its terminator must not make them read past the buffer.
char* hand_out_copy(DataEntry& entry, int* size_out) {
    // One byte more than the entry, for the terminator; the entry keeps its own block untouched.
    char* tmpbuffer = malloc_block(size_t(entry.size) + 1);
    fatal_null_check(tmpbuffer);
    std::memcpy(tmpbuffer, entry.data.get(), size_t(entry.size));
    tmpbuffer[entry.size] = '\0';
    // Marks the entry as asked for at least once.
    entry.used = true;
    if (size_out != nullptr) *size_out = entry.size;
    report_progress();
    return tmpbuffer;
}

// Length by seeking to the end; the stream is left at its start.
long stream_length(FILE* file) {
    // ftell gives -1 on failure, which the callers then treat as a negative length.
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return length;
}

// Entry sizes are signed 32-bit, and a terminator may still follow.
void check_loose_file_length(const std::string& name, long length) {
    if (length < 0) report_fatal_error("Negative file length: " << length);
    // A length equal to INT_MAX is refused too, which leaves room for a terminator in an int size.
    if (length >= long(INT_MAX))
        report_fatal_error("File " << name << " is too large: " << length << " bytes");
}

void write_or_fail(FILE* file, const void* bytes, size_t size, const char* message) {
    // Zero-size writes are skipped, because fwrite returns 0 for a size of 0, which would look
    // like a failure.
    if (size != 0 && std::fwrite(bytes, size, 1, file) != 1) report_fatal_error(message);
}

// The uncompressed body of a container: every entry as a chunk, written to a temporary file and
// read back.
std::unique_ptr<uint8_t[]> collect_body(const std::string& path, long& body_size) {
    FILE* body_file = create_temp_file();
    if (body_file == nullptr) report_fatal_error("Failed to create tmpfile()");
    for (const DataEntry& entry : state().entries) {
        std::ostringstream line;
        line << "..file: " << entry.name << ", " << entry.size << " bytes\n";
        write_log_line(line.str());
        const ChunkHeader header = chunk_header(uint32_t(entry.name.size()), uint32_t(entry.size));
        // The three header fields are written separately so that each failure names its own field;
        // the bytes are the same as chunk_header's layout.
        write_or_fail(body_file, header.data(), CHUNK_MAGIC_SIZE, "Failed to write chunk header!");
        write_or_fail(body_file, header.data() + CHUNK_NAME_LENGTH_OFFSET, 4,
                      "Failed to write fname_length!");
        write_or_fail(body_file, header.data() + CHUNK_SIZE_OFFSET, 4, "Failed to write chunk size!");
        write_or_fail(body_file, entry.name.data(), entry.name.size(), "Failed to write filename!");
        write_or_fail(body_file, entry.data.get(), size_t(entry.size), "Failed to write chunk!");
    }
    // stream_length also seeks back to the start, which the fread below depends on.
    body_size = stream_length(body_file);
    // Each chunk has at least a 15-byte header, so a body of zero bytes means there were no
    // entries, and that is fatal.
    if (body_size < 1) report_fatal_error("Negative or zero file length: " << body_size);
    // Checked here, before write_datafile casts body_size to uint32_t for the codec.
    if (uint64_t(body_size) > HuffmanCodec::MAX_INPUT_SIZE)
        report_fatal_error("Datafile body of " << body_size << " bytes is too large to compress!");
    std::unique_ptr<uint8_t[]> body(new_block(size_t(body_size)));
    if (!body || std::fread(body.get(), size_t(body_size), 1, body_file) != 1)
        report_fatal_error("Failed to read " << body_size << " bytes from " << path);
    std::fclose(body_file);
    return body;
}

void log_write_summary(const std::string& path, long long original, long long compressed) {
    std::ostringstream done;
    done << "Done writing datafile \"" << path << "\" of " << std::fixed << std::setprecision(2)
         << compressed / 1048576.0 << " MB!\n";
    write_log_line(done.str());
    auto bytes_line = [](const char* label, long long value) {
        std::ostringstream line;
        line << label << std::setw(9) << value << " bytes\n";
        write_log_line(line.str());
    };
    bytes_line(" ..original file size:  ", original);
    bytes_line(" ..compressed file size:", compressed);
    bytes_line(" ..lost in compression: ", original - compressed);
    // original is at least 1, since collect_body refuses an empty body. For example, 1000 bytes
    // compressed to 600 gives 40.00 %.
    const float rate = 100.0f * float(original - compressed) / float(original);
    std::ostringstream rate_line;
    rate_line << " ..compression rate:    " << std::fixed << std::setprecision(2) << std::setw(9) << rate
              << " %\n";
    write_log_line(rate_line.str());
}

// The last component of an entry name: after the last "/", or failing that the last "\".
std::string export_file_name(const std::string& name) {
    // "music/a.mp3" and "music\\a.mp3" both give "a.mp3". A name that mixes separators uses the
    // last "/" only, so "a/b\\c.mp3" gives "b\\c.mp3".
    size_t separator = name.rfind('/');
    if (separator == std::string::npos) separator = name.rfind('\\');
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

}  // namespace

void set_datafile_mode(int mode) { state().mode = mode; }

int get_datafile_mode() { return state().mode; }

const std::vector<DataEntry>& datafile_entries() { return state().entries; }

void set_datafile_progress_hook(std::function<void()> hook) { state().progress_hook = std::move(hook); }

void reset_datafile_for_tests() {
    // Temporary files are deleted first; then a fresh default state clears the mode, the loaded
    // flag, the entries and the hook.
    delete_temp_files();
    state() = DataFileState{};
}

void read_datafile(const std::string& path, const std::vector<std::string>& also_tried) {
    DataFileState& data_file = state();
    // Loads at most once; any call after a load or a skip does nothing.
    if (data_file.loaded) return;
    // Outside read mode the container is not read but is still marked loaded, so switching to read
    // mode later will not read it either.
    if (data_file.mode != DATAFILE_MODE_READ) {
        data_file.loaded = true;
        return;
    }
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (fp == nullptr) {
        std::string others;
        // Each other place that was tried is listed on its own line as "nor <place>".
        for (const std::string& place : also_tried) others += "nor " + place + "\n";
        report_fatal_error("Failed to open data file " << path << " for reading.\n" << others);
    }
    const long length = stream_length(fp);
    // An empty or unmeasurable file is refused before anything is allocated.
    if (length < 1) report_fatal_error("Negative or zero file length: " << length);
    std::unique_ptr<uint8_t[]> image(new_block(size_t(length)));
    if (!image) report_fatal_error("Failed to allocate memory for data buffer loading " << path);
    if (std::fread(image.get(), size_t(length), 1, fp) != 1)
        report_fatal_error("Failed to read " << length << " bytes from " << path);
    std::fclose(fp);

    std::string error;
    if (!read_datafile_image(image.get(), size_t(length), error)) report_fatal_error(error);
}

// Entries are parsed into a local list first, so a damaged image adds nothing to the state. On
// success they are appended after any entries already held, and find_entry then treats a repeated
// name as fatal.
bool read_datafile_image(const uint8_t* image, size_t size, std::string& error) {
    DataFileState& data_file = state();
    std::vector<DataEntry> entries;
    if (!parse_container_image(image, size, entries, error)) return false;
    for (DataEntry& entry : entries) data_file.entries.push_back(std::move(entry));
    data_file.loaded = true;
    return true;
}

void write_datafile(const std::string& path) {
    // Does nothing outside write mode.
    if (state().mode != DATAFILE_MODE_WRITE) return;
    write_log_line("Writing datafile " + path + "\n");
    long body_size = 0;
    const std::unique_ptr<uint8_t[]> body = collect_body(path, body_size);

    // Sized by the codec's bound for a body of this size.
    std::unique_ptr<uint8_t[]> stream(new (std::nothrow)
                                          uint8_t[HuffmanCodec::max_stream_size(uint64_t(body_size))]);
    if (!stream) report_fatal_error("Failed to allocate memory for data buffer loading " << path);
    uint32_t stream_size = 0;
    auto codec = std::make_unique<HuffmanCodec>();
    // collect_body already held body_size to MAX_INPUT_SIZE before this cast.
    codec->encode(stream.get(), stream_size, body.get(), uint32_t(body_size));

    FILE* fp = std::fopen(path.c_str(), "wb");
    if (fp == nullptr) report_fatal_error("Failed to open data file " << path << " for writing");
    const ContainerHeader header = container_header();
    // The header goes out as three writes of container_header's bytes (text, major, minor) so that
    // each failure is named.
    write_or_fail(fp, header.data(), CONTAINER_HEADER_TEXT_SIZE, "Failed to write header!");
    write_or_fail(fp, &header[CONTAINER_HEADER_TEXT_SIZE], 1, "Failed to write major version!");
    write_or_fail(fp, &header[CONTAINER_HEADER_TEXT_SIZE + 1], 1, "Failed to write minor version!");
    write_or_fail(fp, stream.get(), stream_size, "Failed to write file contents!");
    // Buffered bytes reach the disk only now; a full disk shows here.
    if (std::fclose(fp) != 0) report_fatal_error("Failed to write file contents!");

    log_write_summary(path, body_size, stream_size);
}

char* get_data(const std::string& name, int* size_out) {
    // Only read mode has loaded entries to serve; every other mode stops here.
    if (state().mode != DATAFILE_MODE_READ)
        report_fatal_error("Illegal use of get_data(), can only be used in read mode!");
    DataEntry* entry = find_entry(name);
    // An unknown name is not fatal; the caller gets null.
    if (entry == nullptr) return nullptr;
    return hand_out_copy(*entry, size_out);
}

void add_data(const std::string& name, int size, const void* bytes) {
    if (state().mode != DATAFILE_MODE_WRITE)
        report_fatal_error("Illegal use of add_data(), can only be used in write mode!");
    fatal_assert(size >= 0);
    // In write mode a second add of the same name is logged and ignored, and the first bytes stay.
    if (find_entry(name) != nullptr) {
        write_log_line(skipping_duplicate_line(name));
        return;
    }
    append_entry(name, bytes, size);
    report_progress();
}

char* load_file(const std::string& name, const char* fopen_mode, int* size_out, bool nul_terminate) {
    // In read mode fopen_mode and nul_terminate play no part: the copy is always zero-terminated,
    // and its size leaves the zero out.
    if (state().mode == DATAFILE_MODE_READ) {
        DataEntry* entry = find_entry(name);
        if (entry == nullptr) return nullptr;
        return hand_out_copy(*entry, size_out);
    }

    FILE* fp = std::fopen(name.c_str(), fopen_mode);
    if (fp == nullptr) return nullptr;
    const long length = stream_length(fp);
    check_loose_file_length(name, length);
    const size_t terminator = nul_terminate ? 1 : 0;
    char* buffer = malloc_block(size_t(length) + terminator);
    if (buffer == nullptr) report_fatal_error("Failed to allocate memory for loading " << name);
    // Counts single bytes, so a text-mode read that yields fewer bytes than the measured length
    // still succeeds; an empty file reads 0 and is fatal.
    const size_t count = std::fread(buffer, 1, size_t(length), fp);
    if (count < 1)
        report_fatal_error("Tried to read " << length << " bytes from " << name << ", got " << count);
    std::fclose(fp);
    if (count < size_t(length)) {
        // Text mode may have dropped carriage returns: keep an exactly sized buffer.
        char* copybuffer = malloc_block(count + terminator);
        fatal_null_check(copybuffer);
        std::memcpy(copybuffer, buffer, count);
        std::free(buffer);
        buffer = copybuffer;
    }
    if (nul_terminate) buffer[count] = '\0';
    // With termination, both the reported and the recorded size count the zero byte, so a 10-byte
    // file gives 11.
    const int size = int(count + terminator);

    // Only write mode records the file; other modes just return the buffer.
    if (state().mode == DATAFILE_MODE_WRITE) {
        if (find_entry(name) != nullptr) {
            write_log_line(skipping_duplicate_line(name));
            // A duplicate still gets the buffer it just read, but the progress hook is not called.
            if (size_out != nullptr) *size_out = size;
            return buffer;
        }
        // The entry takes its own copy of the bytes, and the caller keeps buffer.
        append_entry(name, buffer, size);
    }
    report_progress();
    if (size_out != nullptr) *size_out = size;
    return buffer;
}

FILE* open_file(const std::string& name, const char* fopen_mode) {
    if (state().mode == DATAFILE_MODE_READ) {
        DataEntry* entry = find_entry(name);
        if (entry == nullptr) return nullptr;
        // A folder that cannot be used is no missing asset: say which and why.
        std::string why;
        FILE* fp = create_temp_file(&why);
        if (fp == nullptr)
            report_fatal_error("Failed to create a temporary file for " << name << " in " << why);
        // A short copy would hand the consumer a silently truncated asset.
        if (entry->size > 0 && std::fwrite(entry->data.get(), size_t(entry->size), 1, fp) != 1)
            report_fatal_error("Failed to write temporary file for " << name);
        // Rewound so the caller reads the asset from its first byte.
        std::rewind(fp);
        entry->used = true;
        report_progress();
        return fp;
    }

    FILE* fp = std::fopen(name.c_str(), fopen_mode);
    if (fp == nullptr) return nullptr;
    if (state().mode == DATAFILE_MODE_WRITE) {
        if (find_entry(name) != nullptr) {
            write_log_line(skipping_duplicate_line(name));
            // A duplicate gets the open file back unread and unrecorded, with no progress report.
            return fp;
        }
        const long length = stream_length(fp);
        check_loose_file_length(name, length);
        std::unique_ptr<uint8_t[]> buffer(new_block(size_t(length)));
        if (!buffer) report_fatal_error("Failed to allocate memory for data buffer loading " << name);
        const size_t count = std::fread(buffer.get(), 1, size_t(length), fp);
        if (count < 1)
            report_fatal_error("Tried to read " << length << " bytes from " << name << ", got " << count);
        // Rewound after the copy so the caller can also read the whole file.
        std::rewind(fp);
        DataEntry entry;
        entry.name = name;
        // The recorded size is what fread delivered, which may be less than the measured length.
        entry.size = int32_t(count);
        entry.data = std::move(buffer);
        state().entries.push_back(std::move(entry));
    }
    report_progress();
    return fp;
}

void export_mp3() {
    const int mode = state().mode;
    // The entries exported are those loaded from the container, so only read mode is allowed.
    fatal_assert_equal(DATAFILE_MODE_READ, mode);
    for (const DataEntry& entry : state().entries) {
        // Any name that contains "mp3" anywhere qualifies, not only one that ends with it.
        if (entry.name.find("mp3") == std::string::npos) continue;
        const std::string output_name = export_file_name(entry.name);
        // The file is written to the current folder under the last component of the name, and
        // "wb+" replaces any existing file of that name.
        FILE* fp = std::fopen(output_name.c_str(), "wb+");
        if (fp == nullptr) report_fatal_error("Failed to create output file for " << output_name);
        // Reporting success for a short file would be worse than stopping.
        const bool written = entry.size == 0 || std::fwrite(entry.data.get(), size_t(entry.size), 1, fp) == 1;
        if (std::fclose(fp) != 0 || !written)
            report_fatal_error("Failed to write output file for " << output_name);
        // One message box for each exported file.
        platform::show_message_box("Successfully exported " + output_name + " to the current folder",
                                   "Success", MB_OK);
    }
}
