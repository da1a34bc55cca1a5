#pragma once
// The deflate bit stream, least significant bit first, read through a 64-bit buffer. Past the end
// of the input it feeds zero bytes and counts them, so a decoder can tell that it ran out.
#include <cstddef>
#include <cstdint>
#include <cstring>

class InflateBits {
public:
    InflateBits(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Afterwards at least 56 bits are buffered.
    void refill() {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        if (size_ - pos_ >= 8) {
            uint64_t word;
            std::memcpy(&word, data_ + pos_, 8);
            bits_ |= word << count_;
            pos_ += (63 - count_) >> 3;
            count_ |= 56;
            return;
        }
#endif
        while (count_ <= 56) {
            uint64_t byte = 0;
            if (pos_ < size_)
                byte = data_[pos_++];
            else
                ++padding_bytes_;
            bits_ |= byte << count_;
            count_ += 8;
        }
    }

    uint32_t peek(unsigned n) const { return uint32_t(bits_ & ((uint64_t(1) << n) - 1)); }
    void drop(unsigned n) {
        bits_ >>= n;
        count_ -= n;
    }
    uint32_t take(unsigned n) {
        const uint32_t value = peek(n);
        drop(n);
        return value;
    }
    uint64_t buffered() const { return bits_; }

    // True once a bit beyond the input has been consumed.
    bool overrun() const { return padding_bytes_ != 0 && count_ < padding_bytes_ * 8; }

    // Moves to the next byte boundary and hands the buffered whole bytes back to the input, so
    // the caller can read bytes directly. False when that position lies beyond the input.
    bool align_to_byte() {
        drop(count_ & 7);
        const size_t buffered_bytes = count_ / 8;
        if (overrun() || buffered_bytes < padding_bytes_) return false;
        pos_ -= buffered_bytes - padding_bytes_;
        bits_ = 0;
        count_ = 0;
        padding_bytes_ = 0;
        return true;
    }
    // Only after align_to_byte.
    size_t bytes_left() const { return size_ - pos_; }
    const uint8_t* byte_position() const { return data_ + pos_; }
    void skip_bytes(size_t n) { pos_ += n; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    uint64_t bits_ = 0;
    unsigned count_ = 0;
    unsigned padding_bytes_ = 0;
};
