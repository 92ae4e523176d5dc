// core::List: a shared, copy-on-write sequence of core::Var values (every JSON array lives in one).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace core {

class Var;

class List {
public:
    struct SharedListContent {
        std::deque<Var> elements;
    };

    List() noexcept = default;
    List(const List&) noexcept = default;
    List(List&& other) noexcept : m_content(std::move(other.m_content)) {}
    List& operator=(const List& other) noexcept;
    List& operator=(List&& other) noexcept;
    ~List();

    // The content. A list without one reads as a constant empty content shared by all such
    // lists: reads never write to the List, so a list may be read from several threads at once.
    const SharedListContent& content() const;
    // Makes the content private to this list (copying it while shared) and returns it.
    SharedListContent& detach();

    uint32_t size() const;
    bool isEmpty() const;
    // Element access; a negative index counts from the end. Out of range: a warning is logged and
    // the result is a null Var that belongs to nobody (the non-const form hands out a per-thread
    // scratch Var, reset on each such call, so a write through it changes nothing shared).
    Var& operator[](int32_t index);
    const Var& operator[](int32_t index) const;
    void append(const Var& value);
    List operator+(const List& right) const;
    bool operator==(const List& other) const;
    bool operator!=(const List& other) const { return !(*this == other); }
    bool approxEqual(const List& other) const;
    bool notApproxEqual(const List& other) const;

    // Whether two lists hold one content (copies that nobody changed since).
    bool sharesContentWith(const List& other) const { return m_content && m_content == other.m_content; }
    const SharedListContent* contentPointer() const { return m_content.get(); }

    // --- text forms ---
#include "core/impl/list_text_members.inc"

private:
    std::shared_ptr<SharedListContent> m_content;
};

}  // namespace core
