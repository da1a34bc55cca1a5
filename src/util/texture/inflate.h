#pragma once
// Our own zlib (RFC 1950) / deflate (RFC 1951) decoder. Output goes to a sink in pieces, so a
// consumer can stop as soon as it has what it needs; corrupt or short input ends the decode
// with a status, never with an access outside the input or the window.
#include <cstddef>
#include <cstdint>
#include <vector>

enum class InflateStatus {
    finished,    // the final block ended
    stopped,     // the sink asked for no more
    bad_header,  // not a zlib stream we can read (method, dictionary, window, check bits)
    corrupt,     // a bad block type, code set, symbol or distance, or a stored length mismatch
    truncated,   // the input ended inside the stream
};

class InflateSink {
public:
    virtual ~InflateSink() = default;
    // Takes the next decoded bytes in order; returning false stops the decode.
    virtual bool take(const uint8_t* bytes, size_t count) = 0;
};

// A zlib stream: header, deflate blocks in the window the header names. The Adler-32 trailer is
// not checked.
InflateStatus inflate_zlib(const uint8_t* data, size_t size, InflateSink& sink);

// Raw deflate blocks with a window of `window_size` bytes (a power of two, 256 to 32768): no
// back reference may reach further.
InflateStatus inflate_raw(const uint8_t* data, size_t size, size_t window_size, InflateSink& sink);

// The whole output of a zlib stream appended to `out`.
InflateStatus inflate_zlib_to_vector(const uint8_t* data, size_t size, std::vector<uint8_t>& out);
