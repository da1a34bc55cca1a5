/*
 * Turns container bytes back into entries. parse_container_image checks the plain header text and
 * the version bytes, asks the Huffman codec for the decoded size, and decodes the stream into one
 * buffer. It then hands that buffer to split_container_body, which copies each chunk's name and
 * data into a new DataEntry. Every failure leaves a readable message in `error` and returns false
 * instead of stopping the process; describe_stream_failure turns the codec's status into that
 * text.
 */
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>

#include "util/data/container_format.h"
#include "util/data/container_image.h"
#include "util/data/huffman.h"
#include "util/data/little_endian.h"

namespace {

// Fixed-size text fields are compared and shown as zero-terminated strings, but never beyond
// their own bytes.
std::string text_up_to_zero(const uint8_t* bytes, size_t size) {
    // A field with no zero byte yields all of its bytes; one that starts with a zero yields an
    // empty string.
    const uint8_t* end = std::find(bytes, bytes + size, uint8_t(0));
    return std::string(bytes, end);
}

std::string describe_stream_failure(HuffmanStatus status, const uint8_t* stream) {
    std::ostringstream message;
    switch (status) {
    case HuffmanStatus::truncated_header:
        message << "Compressed datafile body is too short for its header!";
        break;
    case HuffmanStatus::bad_magic:
        message << "Unrecognized compressed body header: " << text_up_to_zero(stream, 4) << ", expected HUFF";
        break;
    case HuffmanStatus::too_many_symbols:
        // The symbol count quoted here is read from stream bytes 4 to 7, and the byte count in the
        // next case from bytes 8 to 11.
        message << "Compressed datafile body lists " << read_u32_le(stream + 4)
                << " symbols, at most 256 are possible!";
        break;
    case HuffmanStatus::table_past_end:
        message << "Frequency table of the compressed datafile body runs past the end of the file!";
        break;
    case HuffmanStatus::payload_past_end:
        message << "Compressed datafile body ends before its " << read_u32_le(stream + 8)
                << " bytes are decoded!";
        break;
    case HuffmanStatus::unusable_tree:
        message << "Frequency table of the compressed datafile body makes no usable code tree!";
        break;
    // ok gives an empty message; the one caller here only passes failures.
    case HuffmanStatus::ok:
        break;
    }
    return message.str();
}

// Copies the built message into error and returns false, so each failure site is a single return
// statement.
bool fail(std::string& error, const std::ostringstream& message) {
    error = message.str();
    return false;
}

}  // namespace

// Walks the decoded body chunk by chunk, each check before the bytes it guards are touched.
bool split_container_body(const uint8_t* body, size_t size, std::vector<DataEntry>& entries,
                          std::string& error) {
    std::ostringstream message;
    // Counted only for the error message, which shows it in MB of 1048576 bytes.
    double bytes_read = 0;
    size_t offset = 0;
    while (offset < size) {
        const uint8_t* chunk = body + offset;
        const size_t left = size - offset;
        // With fewer than the magic's seven bytes left, the magic is not compared; the next check
        // then reports the short header instead.
        if (left >= CHUNK_MAGIC_SIZE && std::memcmp(chunk, CHUNK_MAGIC, CHUNK_MAGIC_SIZE) != 0) {
            message << "Unrecognized chunk header: " << text_up_to_zero(chunk, CHUNK_MAGIC_SIZE)
                    << ". \nRead " << entries.size() << " chunks, " << bytes_read / 1048576
                    << " MB before this\n";
            return fail(error, message);
        }
        if (left < CHUNK_HEADER_SIZE) {
            message << "Chunk header runs past the end of the datafile after " << entries.size()
                    << " chunks!";
            return fail(error, message);
        }
        const uint32_t name_length = read_u32_le(chunk + CHUNK_NAME_LENGTH_OFFSET);
        const uint32_t data_size = read_u32_le(chunk + CHUNK_SIZE_OFFSET);
        // The name length is compared with what is left after the header, rather than added to
        // offset, so a huge length cannot wrap the sum. For example, with 20 bytes left and a
        // 15-byte header, a name length of 6 fails.
        if (name_length > left - CHUNK_HEADER_SIZE) {
            message << "Filename of chunk " << entries.size() + 1 << " runs past the end of the datafile!";
            return fail(error, message);
        }
        const uint8_t* name = chunk + CHUNK_HEADER_SIZE;
        const uint8_t* data = name + name_length;
        // Cannot underflow, because the check above keeps name_length within left minus the
        // header.
        const size_t data_left = left - CHUNK_HEADER_SIZE - name_length;

        DataEntry entry;
        try {
            // This allocation can throw; the exception becomes a message like the other failures.
            entry.name.assign(name, data);
        } catch (const std::bad_alloc&) {
            message << "Failed to allocate memory for filename string!";
            return fail(error, message);
        }
        // Compared against the bytes left after the name, for the same reason as the name check.
        if (data_size > data_left) {
            message << "Data of " << entry.name << " runs past the end of the datafile!";
            return fail(error, message);
        }
        // entry.size is an int32_t, so a size above INT32_MAX is refused before that cast.
        if (data_size > uint32_t(INT32_MAX)) {
            message << "Data of " << entry.name << " is too large: " << data_size << " bytes";
            return fail(error, message);
        }
        // At least one byte, so that an empty entry still owns a block to copy from.
        entry.data.reset(new (std::nothrow) uint8_t[std::max<uint32_t>(data_size, 1)]);
        if (!entry.data) {
            message << "Failed to allocate memory for data chunk!";
            return fail(error, message);
        }
        // With data_size 0 nothing is copied, and the one-byte block stays unwritten.
        std::copy_n(data, data_size, entry.data.get());
        entry.size = int32_t(data_size);
        entries.push_back(std::move(entry));
        bytes_read += data_size;
        // The new offset cannot pass size, since both lengths were checked against the bytes left.
        offset += CHUNK_HEADER_SIZE + name_length + data_size;
    }
    return true;
}

bool parse_container_image(const uint8_t* image, size_t length, std::vector<DataEntry>& entries,
                           std::string& error) {
    // Cleared first; split_container_body only appends to the list.
    entries.clear();
    std::ostringstream message;
    // The header checks run field by field in file order, so a short file is told the first field
    // it lacks. A 20-byte file, for example, holds the 19-byte text and the major version but not
    // the minor one.
    if (length < CONTAINER_HEADER_TEXT_SIZE) {
        message << "Failed to read header!";
        return fail(error, message);
    }
    if (std::memcmp(image, CONTAINER_HEADER_TEXT, CONTAINER_HEADER_TEXT_SIZE) != 0) {
        message << "Unrecognized datafile header: " << text_up_to_zero(image, CONTAINER_HEADER_TEXT_SIZE);
        return fail(error, message);
    }
    if (length < CONTAINER_HEADER_TEXT_SIZE + 1) {
        message << "Failed to read major version!";
        return fail(error, message);
    }
    if (length < CONTAINER_HEADER_SIZE) {
        message << "Failed to read minor version!";
        return fail(error, message);
    }
    const int major = image[CONTAINER_HEADER_TEXT_SIZE];
    const int minor = image[CONTAINER_HEADER_TEXT_SIZE + 1];
    if (major != CONTAINER_VERSION_MAJOR || minor != CONTAINER_VERSION_MINOR) {
        message << "Expected datafile format " << int(CONTAINER_VERSION_MAJOR) << "."
                << int(CONTAINER_VERSION_MINOR) << ", got " << major << "." << minor;
        return fail(error, message);
    }

    const uint8_t* stream = image + CONTAINER_HEADER_SIZE;
    const size_t stream_length = length - CONTAINER_HEADER_SIZE;
    // The decoded size is asked of the codec before decoding, so the body is allocated once at
    // that size.
    const uint32_t size = HuffmanCodec::uncompressed_size(stream, stream_length);
    // At least one byte, so a decoded size of 0 still gets a block.
    std::unique_ptr<uint8_t[]> body(new (std::nothrow) uint8_t[std::max<uint32_t>(size, 1)]);
    if (!body) {
        message << "Failed to allocate memory for the decoded datafile body of " << size << " bytes!";
        return fail(error, message);
    }
    auto codec = std::make_unique<HuffmanCodec>();
    uint32_t decoded = 0;
    // decode reports the bytes it actually wrote in decoded; that count, not size, bounds the
    // split.
    const HuffmanStatus status = codec->decode(body.get(), decoded, stream, stream_length);
    if (status != HuffmanStatus::ok) {
        // The stream is passed so the message can quote its header fields.
        error = describe_stream_failure(status, stream);
        return false;
    }
    return split_container_body(body.get(), decoded, entries, error);
}
