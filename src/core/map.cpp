// core::Map: keys from values, lookups by text without building keys, copy-on-write stores,
// exact and approximate equality, and the map of a list by position.
#include "core/log_source.h"
#include "core/map.h"

#include <atomic>
#include <optional>
#include <stdexcept>

#include "core/impl/map_internal.h"
#include "core/list.h"
#include "core/log.h"
#include "core/var.h"

namespace core {
namespace {

KESTRO_LOG_SOURCE(kSourceFile);

// The key a value stands for; none for the types that cannot key a map (null, bool, reals and
// every composite type).
std::optional<Map::Key> keyFromVar(const Var& key) {
    switch (key.type()) {
        case Var::UInt8:
        case Var::UInt16:
        case Var::UInt32:
        case Var::UInt64:
            return std::make_optional<Map::Key>(cast::to<uint64_t>(key, false));
        case Var::Int8:
        case Var::Int16:
        case Var::Int32:
        case Var::Int64:
            return std::make_optional<Map::Key>(cast::to<int64_t>(key, false));
        case Var::Object:
            return std::make_optional<Map::Key>(cast::to<Var::ObjectRef>(key, false));
        case Var::StringType:
            return std::make_optional<Map::Key>(cast::to<String>(key, false));
        default:
            return std::nullopt;
    }
}

string::Formatter unacceptableKey(const Var& key) {
    String typeName;
    key.dynamicTypeName(typeName, false);
    return String("Unacceptable key %1 of type `%2`").arg(key.toQuotedString(true)).arg(typeName);
}

void logText(uint64_t line, const char* function, const String& text) {
    logMessage(Log::ENGINE, Log::WARNING, SourceInfo(kSourceFile, line, function), SourceInfo(), text, false);
}

std::string_view bytesOf(const String& text) {
    return text.content() != nullptr ? std::string_view(text.content()->text) : std::string_view();
}

// The value under a zero-terminated text key. Plain ASCII is searched as it is; other bytes are
// first given the repair that every stored text key went through.
const Var* findCText(const Map::SHARED_INTERNAL& content, const char* key) {
    const std::string_view bytes(key);
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) return content.findText(bytesOf(String(key)));
    }
    return content.findText(bytes);
}

}  // namespace

// --- the shared content ---

void Map::SHARED_INTERNAL::set(const Key& key, const Var& value, bool replace) {
    auto& index = keyOrder();
    const auto position = index.lower_bound(key);
    if (position == index.end() || position->key != key) {
        // Inserted through the key index, the entry joins the end of the insertion order.
        index.insert(position, Entry{key, value});
        return;
    }
    if (replace) {
        // Built first, so a failed copy leaves the entry as it was; the move cannot fail.
        index.replace(position, Entry{key, value});
        return;
    }
    KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::Map::SHARED_INTERNAL::set",
               String("Refused to replace a map entry %1").arg(Map::keyToString(key)));
}

const Var& Map::SHARED_INTERNAL::find(const Key& key) const {
    const auto& index = keyOrder();
    const auto found = index.find(key);
    return found != index.end() ? found->value : Var::sharedNull();
}

// --- construction and assignment ---

Map::Map(const Map& other) noexcept : sorted(other.sorted), m_content(other.m_content) {}

Map::Map(Map&& other) noexcept : sorted(other.sorted), m_content(std::move(other.m_content)) {}

Map::Map(const List& list) {
    int64_t position = 0;
    for (const Var& element : list.content().elements) set(position++, element, false);
}

Map& Map::operator=(const Map& other) noexcept {
    if (this == &other) return *this;
    sorted = other.sorted;
    m_content = other.m_content;
    return *this;
}

Map& Map::operator=(Map&& other) noexcept {
    if (this == &other) return *this;
    sorted = other.sorted;
    m_content = std::move(other.m_content);
    return *this;
}

Map::~Map() = default;

// --- lookups ---

Var Map::get(const Var& key) const {
    const std::optional<Key> built = keyFromVar(key);
    if (!built) {
        KESTRO_LOG(Log::ENGINE, Log::WARNING, kSourceFile, "core::Map::get", unacceptableKey(key));
        return Var();
    }
    if (!m_content) return Var();
    return m_content->find(*built);
}

Var Map::get(const String& key) const {
    if (!m_content) return Var();
    const Var* found = m_content->findText(bytesOf(key));
    return found != nullptr ? *found : Var();
}

Var Map::get(const char* key) const {
    if (key == nullptr || !m_content) return Var();
    const Var* found = findCText(*m_content, key);
    return found != nullptr ? *found : Var();
}

const Var* Map::find(const char* key, const Var* fallback) const {
    if (key == nullptr || !m_content) return fallback;
    const Var* found = findCText(*m_content, key);
    return found != nullptr ? found : fallback;
}

bool Map::hasKey(const String& key) const { return m_content && m_content->findText(bytesOf(key)) != nullptr; }

bool Map::hasKey(const char* key) const {
    if (key == nullptr) {
        logText(__LINE__, "core::Map::hasKey", "Invalid key");
        key = "";
    }
    return m_content && findCText(*m_content, key) != nullptr;
}

// --- stores ---

void Map::set(const String& key, const Var& value, bool replace) { detach().set(Key(key), value, replace); }

void Map::set(const Var& key, const Var& value, bool replace, bool throwOnError) {
    const std::optional<Key> built = keyFromVar(key);
    if (!built) {
        const String message = unacceptableKey(key).toString();
        if (throwOnError) throw std::runtime_error(message.toStdString());
        logText(__LINE__, "core::Map::set", message);
        return;
    }
    detach().set(*built, value, replace);
}

void Map::set(const char* key, const Var& value, bool replace) {
    if (key == nullptr) {
        logText(__LINE__, "core::Map::set", "Invalid key");
        detach().set(Key(String()), value, replace);
        return;
    }
    // A text key is always acceptable, so this is the value-keyed store without its type switch.
    set(String(key), value, replace);
}

void Map::set(int64_t key, const Var& value, bool replace) { detach().set(Key(key), value, replace); }

Map::SHARED_INTERNAL& Map::detach() {
    if (m_content && m_content.use_count() == 1) {
        // The count is read relaxed; the fence orders our coming writes after every access that
        // the holders which released the content made before their release.
        std::atomic_thread_fence(std::memory_order_acquire);
        return *m_content;
    }
    m_content = m_content ? std::make_shared<SHARED_INTERNAL>(*m_content) : std::make_shared<SHARED_INTERNAL>();
    return *m_content;
}

void Map::clear() { m_content.reset(); }

uint32_t Map::size() const { return m_content ? static_cast<uint32_t>(m_content->size()) : 0; }

bool Map::isEmpty() const { return !m_content || m_content->empty(); }

// --- equality ---

bool Map::operator==(const Map& other) const {
    if (size() != other.size()) return false;
    if (!m_content || m_content->empty() || m_content == other.m_content) return true;
    if (!other.m_content || m_content->size() != other.m_content->size()) return false;
    const auto& left = m_content->keyOrder();
    const auto& right = other.m_content->keyOrder();
    for (auto a = left.begin(), b = right.begin(); a != left.end() && b != right.end(); ++a, ++b) {
        if (a->key != b->key || !(a->value == b->value)) return false;
    }
    return true;
}

bool Map::approxEqual(const Map& other) const {
    if (size() != other.size()) return false;
    if (!m_content || m_content->empty() || m_content == other.m_content) return true;
    if (!other.m_content) return false;
    const auto& right = other.m_content->keyOrder();
    for (const auto& entry : m_content->keyOrder()) {
        const auto found = right.find(entry.key);
        if (found == right.end() || !entry.value.approxEqual(found->value)) return false;
    }
    return true;
}

bool Map::notApproxEqual(const Map& other) const {
    if (size() != other.size()) return true;
    if (!m_content || m_content->empty() || m_content == other.m_content) return false;
    if (!other.m_content) return true;
    const auto& right = other.m_content->keyOrder();
    for (const auto& entry : m_content->keyOrder()) {
        const auto found = right.find(entry.key);
        if (found == right.end() || entry.value.notApproxEqual(found->value)) return true;
    }
    return false;
}

// --- iteration ---

void Map::forEach(const std::function<bool(const Key& key, const Var& value)>& visitor) const {
    if (!m_content) return;
    if (sorted) {
        for (const auto& entry : m_content->keyOrder()) {
            if (!visitor(entry.key, entry.value)) return;
        }
        return;
    }
    for (const auto& entry : m_content->insertionOrder()) {
        if (!visitor(entry.key, entry.value)) return;
    }
}

}  // namespace core
