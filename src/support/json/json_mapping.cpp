/*
 * Checks JSON values against the types that records expect, and walks a record's field table to
 * read or write it. A fault is thrown where the bad value is met; each enclosing level then puts
 * its own key or index in front and throws it on, so the path is complete when it leaves the
 * outermost reader. Calls for a record go through its slot, which builds the table on first use
 * and shares it between threads. Writing walks the same rows and puts the members into a map that
 * base records fill too.
 */
#include "core/log_source.h"
#include "support/json/json_mapping.h"

#include <mutex>

#include "core/log.h"
#include "core/map_key.h"
#include "core/memory_management.h"
#include "support/json/json_record.h"

namespace {
KESTRO_LOG_SOURCE(kSource);
}  // namespace

namespace support::JSON {

// Each type name is made once and shared afterwards.
#define KESTRO_JSON_NAME(function, text)      \
    const core::String& function() {          \
        static const core::String name(text); \
        return name;                          \
    }

// Runs from the innermost level outwards, so the outermost key ends up first. The key must already
// carry its brackets, as nothing is added here.
void ProblematicKey::prependKey(const core::String& key) { keyPath.prepend(key); }

// The error holds a value of its own, so the text can still be made after the readers have
// unwound.
InvalidValue::InvalidValue(const core::String& expectedType, const core::Var& offending)
    : ProblematicKey(expectedType), value(offending) {}

core::String errorText(const InvalidValue& error) {
    core::String encountered;
    error.value.dynamicTypeName(encountered, false);
    return core::String("Invalid value at %1, expected type `%2`, encountered `%3` %4")
        .arg(error.keyPath)
        .arg(error.expected)
        .arg(encountered)
        .arg(error.value.toString())
        .toString();
}

core::String errorText(const ValueNotFound& error) {
    return core::String("Value not found at %1, expected type `%2`").arg(error.keyPath).arg(error.expected).toString();
}

namespace details {

core::String wrapKey(const core::String& text, const core::String& prefix, const core::String& suffix) {
    return prefix + text + suffix;
}

core::String readableName(const std::type_info& type) { return core::String(core::demangle(type.name())); }

// These return references to statics, so eitherName can be given their addresses.
KESTRO_JSON_NAME(integerName, "signed integer")
KESTRO_JSON_NAME(uintegerName, "unsigned integer")
KESTRO_JSON_NAME(boolName, "bool")
KESTRO_JSON_NAME(stringName, "string")
KESTRO_JSON_NAME(nullName, "null")
KESTRO_JSON_NAME(emptyName, "empty")
KESTRO_JSON_NAME(anyName, "any")

#undef KESTRO_JSON_NAME

namespace {

// int8, int16 and int32: the types that the parser gives every integral number within the
// signed 32-bit range. int64 is refused even when its value would fit.
bool isSmallSigned(const core::Var& value) {
    const uint32_t type = value.type();
    return type == core::Var::Int8 || type == core::Var::Int16 || type == core::Var::Int32;
}

// A uint64 is refused even when its number is small, as int64 is above.
bool isSmallUnsigned(const core::Var& value) {
    const uint32_t type = value.type();
    return type == core::Var::UInt8 || type == core::Var::UInt16 || type == core::Var::UInt32;
}

}  // namespace

// The stored type decides, not the number: a 5 held as uint32 is refused here. On a fault, out
// keeps its old content.
void readInteger(int32_t& out, const core::Var& value) {
    if (!isSmallSigned(value)) throw InvalidValue(integerName(), value);
    out = value.toInt32();
}

// Takes both signed and unsigned values, since a small positive number usually arrives as a signed
// one. An int32 of 7 gives 7 and -1 is refused; a uint32 of 2147483647 passes and 2147483648 is
// refused.
void readUInteger(uint32_t& out, const core::Var& value) {
    uint32_t number = 0;
    if (isSmallUnsigned(value)) {
        number = value.toUInt32();
    } else if (isSmallSigned(value)) {
        const int32_t signedNumber = value.toInt32();
        if (signedNumber < 0) throw InvalidValue(uintegerName(), value);
        number = uint32_t(signedNumber);
    } else {
        throw InvalidValue(uintegerName(), value);
    }
    // The protocol's uinteger ends at 2^31 - 1.
    if (number >= 0x80000000u) throw InvalidValue(uintegerName(), value);
    out = number;
}

void readBool(bool& out, const core::Var& value) {
    if (!value.isBool()) throw InvalidValue(boolName(), value);
    out = value.toBool();
}

void readString(core::String& out, const core::Var& value) {
    if (!value.isString()) throw InvalidValue(stringName(), value);
    out = value.toString();
}

void readNull(const core::Var& value) {
    // Null is an object value with an empty reference, so both tests are needed: a number fails
    // the first, a real object the second.
    if (!value.isObject() || core::cast::to<core::Var::ObjectRef>(value, false)) throw InvalidValue(nullName(), value);
}

void readEmpty(const core::Var& value) {
    if (!value.isMap()) throw InvalidValue(emptyName(), value);
}

core::Var nullValue() { return core::Var(core::Var::ObjectRef()); }

core::List listOf(const core::Var& value) { return core::cast::to<core::List>(value, false); }
core::Map mapOf(const core::Var& value) { return core::cast::to<core::Map>(value, false); }

void prependIndex(ProblematicKey& error, uint32_t index) {
    error.prependKey(wrapKey(core::String::number(index, core::String::Decimal, 0, false), "[", "]"));
}

void prependMember(ProblematicKey& error, const core::String& key) { error.prependKey(wrapKey(key, "[\"", "\"]")); }

// Entries whose key is not text are passed over silently. An exception from visit ends the walk,
// which is how the object map reader stops at its first bad member.
void forEachMember(const core::Map& map, const std::function<void(const core::String&, const core::Var&)>& visit) {
    map.forEach([&visit](const core::Map::Key& key, const core::Var& value) {
        if (key.isText()) visit(key.text(), value);
        return true;
    });
}

// Picks the alternative of a keyed variant: with the selector "range", both {} and {"range": null}
// give false and so the second record.
bool holdsNonNull(const core::Map& map, const char* key) {
    if (!map.hasKey(key)) return false;
    const core::Var value = map.get(key);
    return !(value.isObject() && !core::cast::to<core::Var::ObjectRef>(value, false));
}

core::String arrayName(const core::String& element) { return core::String("array of ") + element; }
core::String objectName(const core::String& element) { return core::String("object of ") + element; }

// The names for integer and string give "either signed integer or string".
core::String eitherName(std::initializer_list<const core::String*> alternatives) {
    core::String text("either ");
    bool first = true;
    for (const core::String* name : alternatives) {
        if (!first) text += core::String(" or ");
        text += *name;
        first = false;
    }
    return text;
}

RecordTable::RecordTable(const char* name, const char* tag, const FieldSpec* fields, size_t count)
    : m_name(name), m_tag(tag) {
    m_rows.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const FieldSpec& spec = fields[i];
        // The row points into the caller's field array, which must therefore outlive the table.
        Row row{&spec, core::String(), core::String(), core::String()};
        if (spec.key) {
            row.key = core::String(spec.key);
            row.wrappedKey = wrapKey(row.key, "[\"", "\"]");
        }
        // The member text has two uses: for a constant it is the value to write, for a required
        // field it is part of the error when the key is missing.
        if (spec.kind == FieldSpec::Constant) row.text = core::String(spec.member);
        m_rows.push_back(std::move(row));
    }
}

const RecordTable& RecordSlot::table() const {
    // Pairs with the release store below: a thread that sees the pointer also sees the finished
    // rows, without taking the lock.
    if (const RecordTable* table = m_table.load(std::memory_order_acquire)) return *table;
    // One lock serves all slots and is not recursive, so building a table must not ask a slot for
    // its table.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    // Looked up again because another thread may have built the table while this one waited; the
    // lock already gives the ordering.
    const RecordTable* table = m_table.load(std::memory_order_relaxed);
    if (!table) {
        // Kept for the life of the process, like the records' own definitions.
        table = new RecordTable(m_name, m_tag, m_fields, m_count);
        m_table.store(table, std::memory_order_release);
    }
    return *table;
}

// The record comes as an untyped pointer and its members are found by offset, so the slot must be
// the one for the record's real type.
void readRecord(const RecordSlot& slot, void* record, const core::Var& value) { slot.table().read(record, value); }
core::Var writeRecord(const RecordSlot& slot, const void* record) { return slot.table().write(record); }
void readRecordFields(const RecordSlot& slot, void* record, const core::Map& map) {
    slot.table().readFields(record, map);
}
void writeRecordFields(const RecordSlot& slot, const void* record, core::Map& map) {
    slot.table().writeFields(record, map);
}
const core::String& recordName(const RecordSlot& slot) { return slot.table().name(); }

void RecordTable::read(void* record, const core::Var& value) const {
    if (!value.isMap()) throw InvalidValue(m_name, value);
    readFields(record, mapOf(value));
}

core::Var RecordTable::write(const void* record) const {
    core::Map map;
    writeFields(record, map);
    return core::Var(map);
}

namespace {

// A template because errorText is overloaded for the two concrete errors and not for their base.
template <typename E>
void warnIgnored(const E& error) {
    KESTRO_LOG(core::Log::ENGINE, core::Log::WARNING, kSource,
               "support::JSON::details::RecordTable::readFields",
               core::String("Ignored: %1").arg(errorText(error)));
}

}  // namespace

// Turns a bad value into a warning, so one faulty member does not lose the whole record. This
// relies on the member's reader emptying it before the fault gets here.
void RecordTable::readTolerant(const Row& row, void* member, const core::Map& map) const {
    const FieldSpec& spec = *row.spec;
    try {
        spec.read(member, map.hasKey(row.key) ? map.get(row.key) : core::Var());
        return;
    } catch (InvalidValue& error) {
        // The fault ends here, so the logged path starts at this record's member and lacks the
        // keys above it.
        error.prependKey(row.wrappedKey);
        warnIgnored(error);
    } catch (ValueNotFound& error) {
        error.prependKey(row.wrappedKey);
        warnIgnored(error);
    }
    // The optional member's reader left it empty.
}

// Stops at the first fault, with the earlier rows already filled in. Members of the map that no
// row names are ignored.
void RecordTable::readFields(void* record, const core::Map& map) const {
    for (const Row& row : m_rows) {
        const FieldSpec& spec = *row.spec;
        switch (spec.kind) {
            case FieldSpec::Base:
                // The base's members lie in the same JSON object, so it reads the same map and no
                // key is added to its faults.
                spec.readFields(spec.access(record), map);
                break;
            case FieldSpec::Constant:
                // Reading leaves a constant alone.
                break;
            case FieldSpec::Tolerant:
                readTolerant(row, static_cast<char*>(record) + spec.offset, map);
                break;
            case FieldSpec::Required:
            case FieldSpec::Optional:
                try {
                    // A null that is present counts as held and goes to the reader, which refuses
                    // it unless the member's type accepts null.
                    if (map.hasKey(row.key)) {
                        spec.read(static_cast<char*>(record) + spec.offset, map.get(row.key));
                    } else if (spec.kind == FieldSpec::Optional) {
                        // The absent value empties an optional member.
                        spec.read(static_cast<char*>(record) + spec.offset, core::Var());
                    } else {
                        // The expected type of a missing field is the name its marker type has
                        // always had in these texts (clients and logs match on it), composed here
                        // rather than taken from a type of its own.
                        throw ValueNotFound(core::String("support::JSON::details::Element<support::JSON::details::LSP::") +
                                            core::String(m_tag) + core::String("_Tag, support::JSON::LSP::") +
                                            core::String(spec.member) + core::String(">"));
                    }
                } catch (ProblematicKey& error) {
                    // Also catches the missing-field error thrown just above, so that gets its key
                    // too. For a number in "uri" inside "textDocument", the inner record adds
                    // ["uri"] and the outer one then makes it ["textDocument"]["uri"].
                    error.prependKey(row.wrappedKey);
                    // A bare throw keeps the concrete error type, which callers need to choose the
                    // text.
                    throw;
                }
                break;
        }
    }
}

void RecordTable::writeFields(const void* record, core::Map& map) const {
    // The accessors take the record as it is stored; writing only reads through them.
    void* const source = const_cast<void*>(record);
    for (const Row& row : m_rows) {
        const FieldSpec& spec = *row.spec;
        switch (spec.kind) {
            case FieldSpec::Base:
                spec.writeFields(spec.access(source), map);
                break;
            case FieldSpec::Constant:
                map.set(row.key, core::Var(row.text), true);
                break;
            case FieldSpec::Required:
            case FieldSpec::Optional:
            case FieldSpec::Tolerant:
                // The writer gets the key and the map instead of returning a value, so an empty
                // optional can leave its key out.
                spec.write(static_cast<const char*>(source) + spec.offset, row.key, map);
                break;
        }
    }
}

}  // namespace details
}  // namespace support::JSON
