/*
 * Builds wider fields from single-byte pushes, low byte first, with each call returning the writer
 * so that a layout chains; the free functions reassemble fields from the same order.
 */
#pragma once

// Little-endian byte building and reading for test fixtures.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian fields, so that a fixture reads like the layout it builds.
class ByteWriter {
public:
    // Keeps the low eight bits, so callers pass shifted values unmasked: u16(0x1234) stores 34,
    // then 12.
    ByteWriter& u8(std::uint32_t v) { bytes_.push_back(std::uint8_t(v)); return *this; }
    ByteWriter& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    ByteWriter& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
    ByteWriter& i32(std::int32_t v) { return u32(std::uint32_t(v)); }
    ByteWriter& text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); return *this; }
    ByteWriter& bytes(const Bytes& b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); return *this; }
    ByteWriter& fill(std::size_t count, std::uint8_t value = 0) { bytes_.insert(bytes_.end(), count, value); return *this; }
    std::size_t size() const { return bytes_.size(); }
    const Bytes& get() const { return bytes_; }

private:
    Bytes bytes_;
};

// at() throws when a field runs past the end, so a short buffer fails the test loudly.
inline std::uint32_t u16le(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
inline std::uint32_t u32le(const Bytes& b, std::size_t at) { return u16le(b, at) | (u16le(b, at + 2) << 16); }
inline std::int32_t i32le(const Bytes& b, std::size_t at) { return std::int32_t(u32le(b, at)); }
