// core::List: reads that never write, copy-on-write, element access, concatenation and equality.
#include "core/list.h"
#include "core/log_source.h"

#include <atomic>

#include "core/log.h"
#include "core/var.h"

namespace core {
namespace {

KESTRO_LOG_SOURCE(kSourceFile);

// The content every list without one reads. Constant, so reads from any thread never write.
const List::SharedListContent& emptyContent() {
    static const List::SharedListContent empty;
    return empty;
}

// The position that `index` designates in a list of `count` elements (negative indices count
// from the end), or -1 with the warning logged when it lies outside.
int64_t resolveIndex(int32_t index, uint32_t count) {
    const int64_t n = static_cast<int32_t>(count);
    const int64_t position = index < 0 ? index + n : index;
    if (position >= 0 && position < n) return position;
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::List::operator []",
               String("List index %1 is out of bounds").arg(index));
    return -1;
}

}  // namespace

List& List::operator=(const List& other) noexcept {
    m_content = other.m_content;
    return *this;
}

List& List::operator=(List&& other) noexcept {
    if (this != &other) m_content = std::move(other.m_content);
    return *this;
}

List::~List() = default;

const List::SharedListContent& List::content() const { return m_content ? *m_content : emptyContent(); }

List::SharedListContent& List::detach() {
    if (m_content && m_content.use_count() == 1) {
        // The count is read relaxed; the fence orders our coming writes after every access that
        // the holders which released the content made before their release.
        std::atomic_thread_fence(std::memory_order_acquire);
        return *m_content;
    }
    m_content = m_content ? std::make_shared<SharedListContent>(*m_content) : std::make_shared<SharedListContent>();
    return *m_content;
}

uint32_t List::size() const { return m_content ? static_cast<uint32_t>(m_content->elements.size()) : 0; }

bool List::isEmpty() const { return !m_content || m_content->elements.empty(); }

Var& List::operator[](int32_t index) {
    const int64_t position = resolveIndex(index, size());
    if (position < 0) {
        // Out of range: a null Var of this thread's own, so a careless write through the result
        // reaches neither this list nor the process-wide null.
        thread_local Var scratch;
        scratch.reset();
        return scratch;
    }
    return detach().elements[static_cast<size_t>(position)];
}

const Var& List::operator[](int32_t index) const {
    const int64_t position = resolveIndex(index, size());
    if (position < 0) return Var::sharedNull();
    return m_content->elements[static_cast<size_t>(position)];
}

void List::append(const Var& value) { detach().elements.push_back(value); }

List List::operator+(const List& right) const {
    List result(*this);
    if (right.isEmpty()) return result;
    SharedListContent& target = result.detach();
    for (const Var& element : right.content().elements) target.elements.push_back(element);
    return result;
}

bool List::operator==(const List& other) const {
    const auto& left = content().elements;
    const auto& right = other.content().elements;
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i) {
        if (!(left[i] == right[i])) return false;
    }
    return true;
}

bool List::approxEqual(const List& other) const {
    if (size() != other.size()) return false;
    if (isEmpty() || sharesContentWith(other)) return true;
    const auto& left = content().elements;
    const auto& right = other.content().elements;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        if (!left[i].approxEqual(right[i])) return false;
    }
    return true;
}

bool List::notApproxEqual(const List& other) const {
    if (size() != other.size()) return true;
    if (isEmpty() || sharesContentWith(other)) return false;
    const auto& left = content().elements;
    const auto& right = other.content().elements;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
        if (left[i].notApproxEqual(right[i])) return true;
    }
    return false;
}

}  // namespace core
