// Little-endian record codec.
//
// Every record of every data file is read and written through these two
// classes, field by field, in the order the record layout lists them. Nothing
// in the program casts a struct onto file bytes. Only the loops that go over
// a whole passage file read a few bytes of each record at the offsets named
// beside its field list (mz_offset in month/passages.h, sx_offset in
// month/centre_records.h); tests hold those offsets to the codec.
//
// Both classes take the same field calls (u8(field), i16(field), text(...),
// bytes(...)): a record's field list is written once as a template over the
// two and serves to encode and to decode it:
//   template <class Codec, class Entry> void fields(Codec& c, Entry& e) {
//       c.i16(e.number);
//       c.text(e.name, 10, sizeof e.name);
//   }
// The Writer takes the entry const; the Reader fills it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace codec {

// Reads fields from a byte buffer. Reading past the end yields zeros and
// clears ok(), so a caller can decode a whole record and test once.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit Reader(const std::vector<std::uint8_t>& v) : data_(v.data()), size_(v.size()) {}

    std::uint8_t u8() {
        if (pos_ + 1 > size_) return fail(1), 0;
        return data_[pos_++];
    }
    char ch() { return static_cast<char>(u8()); }
    std::uint16_t u16() {
        if (pos_ + 2 > size_) return fail(2), 0;
        std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        if (pos_ + 4 > size_) return fail(4), 0;
        std::uint32_t v = static_cast<std::uint32_t>(data_[pos_]) |
                          (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
                          (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) |
                          (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // The same reads into a field, as a field list calls them.
    template <typename T> void u8(T& v) { v = static_cast<T>(u8()); }
    template <typename T> void ch(T& v) { v = static_cast<T>(ch()); }
    template <typename T> void u16(T& v) { v = static_cast<T>(u16()); }
    template <typename T> void i16(T& v) { v = static_cast<T>(i16()); }
    template <typename T> void u32(T& v) { v = static_cast<T>(u32()); }
    template <typename T> void i32(T& v) { v = static_cast<T>(i32()); }
    // Copies a fixed-width byte field of n bytes into dst (which must hold n).
    void bytes(void* dst, std::size_t n) {
        // An empty field may come with no buffer at all (an empty vector's data()).
        if (n == 0) return;
        if (n > size_ - pos_) {
            std::memset(dst, 0, n);
            fail(n);
            return;
        }
        std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
    }
    // A fixed-width text field of n bytes into a char array of cap >= n bytes;
    // the bytes behind the field stay 0, so the text is always terminated when
    // cap > n.
    void text(char* dst, std::size_t n, std::size_t cap) {
        std::memset(dst, 0, cap);
        bytes(dst, n < cap ? n : cap);
        if (n > cap) skip(n - cap);
    }
    void skip(std::size_t n) {
        if (pos_ + n > size_) return fail(n);
        pos_ += n;
    }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool ok() const { return ok_; }

private:
    void fail(std::size_t) {
        ok_ = false;
        pos_ = size_;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Appends fields to a byte vector.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t v) { out_.push_back(v); }
    void ch(char c) { u8(static_cast<std::uint8_t>(c)); }
    void u16(std::uint16_t v) {
        out_.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void bytes(const void* src, std::size_t n) {
        if (n == 0) return;
        const auto* p = static_cast<const std::uint8_t*>(src);
        out_.insert(out_.end(), p, p + n);
    }
    // A fixed-width text field of n bytes taken from a char array of cap bytes
    // (missing bytes are written as 0).
    void text(const char* src, std::size_t n, std::size_t cap) {
        for (std::size_t i = 0; i < n; ++i) u8(i < cap ? static_cast<std::uint8_t>(src[i]) : 0);
    }
    void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
    std::size_t size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

}  // namespace codec
