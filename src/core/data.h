// core::Data: a shared byte buffer (copy-on-write) with a write position for big-endian
// integer writers, and core::array, the growable block behind it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "core/string.h"

namespace core {

// A growable block of trivially copyable elements. It does not copy itself; sharing is the
// business of its holder (core::Data holds one through a shared pointer).
template <typename T>
struct array {
    static_assert(std::is_trivially_copyable_v<T>, "core::array moves its elements as raw bytes");

    uint64_t size = 0;       // elements in use
    uint64_t capacity = 0;   // elements the block can hold
    uint64_t allocated = 0;  // elements as allocated, handed back when the block is freed
    bool owns = false;       // true when this array allocated the block and frees it
    T* bytes = nullptr;      // the block; null while the array never held elements

    array() = default;
    array(const array&) = delete;
    array& operator=(const array&) = delete;
    ~array() { release(); }

    // Replaces the block by one of exactly newCapacity elements (at least size), keeping the
    // elements in use.
    void reallocate(uint64_t newCapacity) {
        if (newCapacity < size) newCapacity = size;
        T* block = newCapacity > 0 ? std::allocator<T>().allocate(newCapacity) : nullptr;
        if (size > 0) std::memcpy(block, bytes, size * sizeof(T));
        const uint64_t kept = size;
        release();
        bytes = block;
        size = kept;
        capacity = allocated = newCapacity;
        owns = block != nullptr;
    }

    // Frees an owned block; the array is left with no block.
    void release() {
        if (owns && bytes != nullptr) std::allocator<T>().deallocate(bytes, allocated);
        bytes = nullptr;
        size = capacity = allocated = 0;
        owns = false;
    }
};

class Data {
public:
    using Buffer = array<unsigned char>;

    Data() = default;
    // Copies share the bytes; the position is the copy's own and starts at 0.
    Data(const Data& other) : m_buffer(other.m_buffer) {}
    Data(Data&& other) noexcept : m_buffer(std::move(other.m_buffer)) {}
    explicit Data(const String& text);
    Data(const uint8_t* bytes, uint32_t length);
    ~Data() = default;

    // Takes the other's buffer and its position.
    Data& operator=(Data&& other) noexcept;
    Data& operator=(const Data&) = delete;

    bool isEmpty() const { return !m_buffer || m_buffer->size == 0; }
    uint32_t size() const { return m_buffer ? static_cast<uint32_t>(m_buffer->size) : 0; }
    bool operator==(const Data& other) const;
    bool operator!=(const Data& other) const { return !(*this == other); }

    // The first byte; on an empty Data a warning and a pointer to a zero byte.
    const uint8_t* constData() const;
    // The first byte of a private buffer; on an empty Data a warning and a pointer to a zero
    // byte that is not part of any buffer.
    uint8_t* data();

    void append(const Data& other);
    void resize(uint32_t n);
    void clear();
    void writeUInt16(uint16_t value);
    void writeUInt32(uint32_t value);

    Data left(uint32_t n) const;
    String toBase64() const;
    // The bytes as text: complete UTF-8 sequences, tab, line feed, carriage return and
    // printable ASCII other than the backslash as they are, every other byte as \xHH, so that
    // String::cDecode turns each such byte b into the code point U+00b.
    String toEscapedString() const;
    // Decodes %HH escapes; a malformed escape is logged and kept as written.
    static Data fromPercentEncoding(const String& text);

    // Inspection of the write position and of the shared buffer (for diagnostics and tests).
    uint32_t position() const { return m_position; }
    const std::shared_ptr<Buffer>& buffer() const { return m_buffer; }

private:
    Data(std::shared_ptr<Buffer> buffer, uint32_t position) : m_buffer(std::move(buffer)), m_position(position) {}

    void detach();
    void writeBigEndian(uint64_t value, uint32_t width);
    static std::shared_ptr<Buffer> makeBuffer(const void* bytes, uint64_t length);

    std::shared_ptr<Buffer> m_buffer;
    uint32_t m_position = 0;
};

}  // namespace core
