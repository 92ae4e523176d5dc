// The record layer: value-type readers and writers, optional fields, variants, arrays, key paths,
// type names and the error texts.
#include "support/json/json_mapping.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/param_name.h"
#include "support/json/json_record.h"
#include "support/json/lsp_core.h"
#include "support/json/messages.h"
#include "support/json/json_test_support.h"

namespace support::JSON::LSP {

// A record with one member of each kind the layer reads, all optional except `id`.
struct MappingProbe {
    int32_t id = 0;
    Optional<bool> flag;
    Optional<core::Var> extra;
    Optional<uint32_t> count;
    Optional<Variant<int32_t, core::String>> either;
    Optional<Array<Location>> places;
    Optional<Empty> nothing;
    Optional<Variant<DocumentUri, Null>> maybeUri;
    // Member name and JSON key differ here: the registration below binds support_ to "support",
    // and that key is what appears in written text and in error paths.
    Optional<core::String> support_;
};
KESTRO_JSON_DECLARE_RECORD(MappingProbe);

}  // namespace support::JSON::LSP

// The entries keep the order of the struct. Reading goes by that order and not by the order of the
// text, so with both "flag" and "count" malformed it is "flag" that gets reported. Reordering them
// can change which fault the KeyPaths rows see.
KESTRO_JSON_RECORD(MappingProbe, "MappingProbe",
                   KESTRO_JSON_FIELD(MappingProbe, id),
                   KESTRO_JSON_FIELD(MappingProbe, flag),
                   KESTRO_JSON_FIELD(MappingProbe, extra),
                   KESTRO_JSON_FIELD(MappingProbe, count),
                   KESTRO_JSON_FIELD(MappingProbe, either),
                   KESTRO_JSON_FIELD(MappingProbe, places),
                   KESTRO_JSON_FIELD(MappingProbe, nothing),
                   KESTRO_JSON_FIELD(MappingProbe, maybeUri),
                   KESTRO_JSON_FIELD_KEY(MappingProbe, support_, "support"))

namespace {

using namespace support::JSON;
using testing_support::json;
using testing_support::text;

using testing_support::readAs;

struct ScalarRow {
    // Holds readAs<T> for the type under test, which lets rows for numbers, strings, variants and
    // arrays share one table. Its result is a single string for both outcomes, so one comparison
    // checks the decision and the wording.
    std::function<std::string(const char*)> read;
    const char* source;
    const char* expected;
};

class ScalarReaders : public ::testing::TestWithParam<ScalarRow> {};

TEST_P(ScalarReaders, AcceptOrRefuseByType) {
    const ScalarRow& row = GetParam();
    EXPECT_EQ(row.read(row.source), row.expected) << row.source;
}

// The unsigned reader stops at 2147483647: 2147483648 is refused even though it would fit in
// uint32_t. The encountered type follows the size of the number, so 3000000000 is a `uint32`,
// while -3000000000 and 5000000000 are `int64`. 1.0 is refused by the signed reader because it
// parses as `real64`, although it prints as 1. A fault in the value itself has an empty path,
// which leaves nothing between "at" and the comma; a bad array element adds its index, as in [1].
// Empty accepts an object with members and drops them.
INSTANTIATE_TEST_SUITE_P(
    Words, ScalarReaders,
    ::testing::Values(
        ScalarRow{readAs<int32_t>, "-5", "ok:-5"},
        ScalarRow{readAs<int32_t>, "2147483647", "ok:2147483647"},
        ScalarRow{readAs<int32_t>, "-2147483648", "ok:-2147483648"},
        ScalarRow{readAs<int32_t>, "3000000000",
                  "Invalid value at , expected type `signed integer`, encountered `uint32` 3000000000"},
        ScalarRow{readAs<int32_t>, "-3000000000",
                  "Invalid value at , expected type `signed integer`, encountered `int64` -3000000000"},
        ScalarRow{readAs<int32_t>, "1.0", "Invalid value at , expected type `signed integer`, encountered `real64` 1"},
        ScalarRow{readAs<int32_t>, "true", "Invalid value at , expected type `signed integer`, encountered `bool` true"},
        ScalarRow{readAs<int32_t>, "\"1\"", "Invalid value at , expected type `signed integer`, encountered `string` 1"},
        ScalarRow{readAs<int32_t>, "null", "Invalid value at , expected type `signed integer`, encountered `null` null"},
        ScalarRow{readAs<uint32_t>, "0", "ok:0"},
        ScalarRow{readAs<uint32_t>, "2147483647", "ok:2147483647"},
        ScalarRow{readAs<uint32_t>, "-1", "Invalid value at , expected type `unsigned integer`, encountered `int32` -1"},
        ScalarRow{readAs<uint32_t>, "2147483648",
                  "Invalid value at , expected type `unsigned integer`, encountered `uint32` 2147483648"},
        ScalarRow{readAs<uint32_t>, "4294967295",
                  "Invalid value at , expected type `unsigned integer`, encountered `uint32` 4294967295"},
        ScalarRow{readAs<uint32_t>, "5000000000",
                  "Invalid value at , expected type `unsigned integer`, encountered `int64` 5000000000"},
        ScalarRow{readAs<uint32_t>, "2.5", "Invalid value at , expected type `unsigned integer`, encountered `real64` 2.5"},
        ScalarRow{readAs<bool>, "false", "ok:false"},
        ScalarRow{readAs<bool>, "1", "Invalid value at , expected type `bool`, encountered `int32` 1"},
        ScalarRow{readAs<core::String>, "\"a\\\"b\"", "ok:\"a\\\"b\""},
        ScalarRow{readAs<core::String>, "[]", "Invalid value at , expected type `string`, encountered `list` []"},
        ScalarRow{readAs<core::Var>, "null", "ok:null"},
        ScalarRow{readAs<core::Var>, "{\"b\":1,\"a\":[2]}", "ok:{\"a\":[2],\"b\":1}"},
        ScalarRow{readAs<Null>, "null", "ok:null"},
        ScalarRow{readAs<Null>, "0", "Invalid value at , expected type `null`, encountered `int32` 0"},
        ScalarRow{readAs<Empty>, "{}", "ok:{}"},
        ScalarRow{readAs<Empty>, "{\"a\":1}", "ok:{}"},
        ScalarRow{readAs<Empty>, "[]", "Invalid value at , expected type `empty`, encountered `list` []"},
        ScalarRow{readAs<Empty>, "true", "Invalid value at , expected type `empty`, encountered `bool` true"},
        ScalarRow{readAs<Variant<int32_t, core::String>>, "7", "ok:7"},
        ScalarRow{readAs<Variant<int32_t, core::String>>, "\"abc\"", "ok:\"abc\""},
        ScalarRow{readAs<Variant<int32_t, core::String>>, "true",
                  "Invalid value at , expected type `either signed integer or string`, encountered `bool` true"},
        ScalarRow{readAs<Array<core::String>>, "[\"a\",\"b\"]", "ok:[\"a\",\"b\"]"},
        ScalarRow{readAs<Array<core::String>>, "[\"a\",2]",
                  "Invalid value at [1], expected type `string`, encountered `int32` 2"},
        ScalarRow{readAs<Array<core::String>>, "{}",
                  "Invalid value at , expected type `array of string`, encountered `map` {}"}),
    testing_support::RepeatsNumbered(
        // The reader's type is not in the row: rows that read the same text the same way are numbered.
        testing_support::NameBy(&ScalarRow::source, [](const ScalarRow& row) {
            // Accepted rows start with "ok:" and refused ones with "Invalid value", so a text that
            // one type reads and another refuses gets two different test names.
            return std::string_view(row.expected).starts_with("ok:") ? "read" : "refused";
        })));

TEST(JsonMapping, VariantHoldsTheFirstAlternativeThatReads) {
    Variant<int32_t, core::String> value;
    fromJSON(value, json("\"abc\""));
    ASSERT_EQ(value.index(), 1u);
    EXPECT_EQ(std::get<core::String>(value), core::String("abc"));
    // The same variable is read a second time: the string must give way to the integer, and the
    // index goes back from 1 to 0.
    fromJSON(value, json("7"));
    ASSERT_EQ(value.index(), 0u);
    EXPECT_EQ(std::get<int32_t>(value), 7);
}

TEST(JsonMapping, OptionalFieldsAbsentStayEmptyPresentNullIsReadByTheType) {
    LSP::MappingProbe probe;
    fromJSON(probe, json("{\"id\":1}"));
    EXPECT_FALSE(probe.flag.has_value());
    EXPECT_FALSE(probe.extra.has_value());

    // A null is handed to the member's own type and is not treated like an absent key. Var and the
    // variant with Null both accept it, so both members become set.
    fromJSON(probe, json("{\"id\":1,\"extra\":null,\"maybeUri\":null}"));
    ASSERT_TRUE(probe.extra.has_value());
    // The json() helper gives the parser a null object reference to use for JSON null, which is
    // why this value counts as an object and is still written as null.
    EXPECT_TRUE(probe.extra->isObject());
    EXPECT_EQ(text(*probe.extra), "null");
    ASSERT_TRUE(probe.maybeUri.has_value());
    EXPECT_EQ(probe.maybeUri->index(), 1u);

    try {
        fromJSON(probe, json("{\"id\":1,\"flag\":null}"));
        // Reached when the read throws nothing. FAIL returns from the test, and an exception of
        // another type passes the handler below and fails the test too.
        FAIL() << "null accepted for an optional bool";
    } catch (const InvalidValue& error) {
        EXPECT_EQ(error.keyPath, core::String("[\"flag\"]"));
        EXPECT_EQ(error.expected, core::String("bool"));
        EXPECT_EQ(errorText(error).toStdString(), "Invalid value at [\"flag\"], expected type `bool`, encountered `null` null");
    }
}

TEST(JsonMapping, RequiredFieldMissingNamesItsMarker) {
    LSP::MappingProbe probe;
    try {
        fromJSON(probe, json("{\"flag\":true}"));
        FAIL() << "missing required member accepted";
    } catch (const ValueNotFound& error) {
        EXPECT_EQ(error.keyPath, core::String("[\"id\"]"));
        // A missing member has no value to describe, so `expected` carries the name of the field's
        // marker type, made of the record's tag and the member, and not `signed integer`.
        EXPECT_EQ(error.expected.toStdString(),
                  "support::JSON::details::Element<support::JSON::details::LSP::MappingProbe_Tag, "
                  "support::JSON::LSP::id>");
    }
}

struct PathRow {
    const char* source;
    const char* keyPath;
    const char* expected;  // the expected type; "" for a readable name checked by prefix below
};

class KeyPaths : public ::testing::TestWithParam<PathRow> {};

TEST_P(KeyPaths, FirstFaultReportedWithItsPath) {
    const PathRow& row = GetParam();
    LSP::MappingProbe probe;
    try {
        fromJSON(probe, json(row.source));
        FAIL() << "accepted " << row.source;
    } catch (const ProblematicKey& error) {
        // The handler takes ProblematicKey, which covers both InvalidValue and ValueNotFound,
        // because the table mixes wrong types with a missing member.
        EXPECT_EQ(error.keyPath.toStdString(), row.keyPath);
        EXPECT_EQ(error.expected.toStdString(), row.expected);
    }
}

// In the first row elements 0 and 1 are complete, while element 2 has no uri and an empty range;
// the uri is reported because it is read first. In the second row the -1 is reported although that
// range also has no "end". For "either" the path stops at the variant's key even when the value is
// an object. The last row fails at the root, hence the empty path and the record's own name.
INSTANTIATE_TEST_SUITE_P(
    Probe, KeyPaths,
    ::testing::Values(
        // An element of an array of records lacks its required uri.
        PathRow{"{\"id\":1,\"places\":[{\"uri\":\"a\",\"range\":{\"start\":{\"line\":0,\"character\":0},"
                "\"end\":{\"line\":0,\"character\":1}}},{\"uri\":\"b\",\"range\":{\"start\":{\"line\":0,\"character\":0},"
                "\"end\":{\"line\":0,\"character\":1}}},{\"range\":{}}]}",
                "[\"places\"][2][\"uri\"]",
                "support::JSON::details::Element<support::JSON::details::LSP::Location_Tag, support::JSON::LSP::uri>"},
        // Deep inside: the path runs through every level, array indices included.
        PathRow{"{\"id\":1,\"places\":[{\"uri\":\"a\",\"range\":{\"start\":{\"line\":-1,\"character\":0}}}]}",
                "[\"places\"][0][\"range\"][\"start\"][\"line\"]", "unsigned integer"},
        // The first bad field in declaration order wins, whatever the order of the text.
        PathRow{"{\"count\":-1,\"id\":1,\"flag\":2}", "[\"flag\"]", "bool"},
        // A variant reports only its own name, with no path below its key.
        PathRow{"{\"id\":1,\"either\":true}", "[\"either\"]", "either signed integer or string"},
        PathRow{"{\"id\":1,\"either\":{\"a\":1}}", "[\"either\"]", "either signed integer or string"},
        PathRow{"{\"id\":1,\"nothing\":[]}", "[\"nothing\"]", "empty"},
        PathRow{"{\"id\":1,\"support\":5}", "[\"support\"]", "string"},
        PathRow{"{\"id\":1,\"maybeUri\":5}", "[\"maybeUri\"]",
                "either support::JSON::LSP::DocumentUri or null"},
        PathRow{"{\"id\":1,\"places\":{}}", "[\"places\"]", "array of support::JSON::LSP::Location"},
        PathRow{"[1]", "", "MappingProbe"}),
    testing_support::RepeatsNumbered(testing_support::NameBy(testing_support::JsonWords(&PathRow::keyPath))));

TEST(JsonMapping, WriterSetsRequiredAndSetOptionalFieldsInKeyOrder) {
    LSP::MappingProbe probe;
    probe.id = 3;
    EXPECT_EQ(text(toJSON(probe)), "{\"id\":3}");
    // The members are set in a different order from the one expected below, which is sorted by
    // key. extra and places stay unset and must leave no key, whereas maybeUri is set to Null and
    // is written as null.
    probe.support_ = core::String("s");
    probe.count = 2u;
    probe.flag = false;
    probe.either = Variant<int32_t, core::String>(core::String("x"));
    probe.maybeUri = Variant<LSP::DocumentUri, Null>(Null());
    probe.nothing = Empty();
    EXPECT_EQ(text(toJSON(probe)),
              "{\"count\":2,\"either\":\"x\",\"flag\":false,\"id\":3,\"maybeUri\":null,\"nothing\":{},\"support\":\"s\"}");
}

TEST(JsonMapping, ReadThenWriteGivesTheSameMembers) {
    // This text must already be in the writer's form, compact and with sorted keys at every depth
    // ("end" before "start", "range" before "uri"), because the result is compared as text. Keys
    // it lacks, such as "maybeUri", must not appear in the result either.
    const char* source =
        "{\"count\":7,\"either\":-2,\"extra\":{\"z\":[1,\"two\",null]},\"flag\":true,\"id\":-9,"
        "\"places\":[{\"range\":{\"end\":{\"character\":4,\"line\":3},\"start\":{\"character\":2,\"line\":1}},"
        "\"uri\":\"file:///a.k\"}]}";
    LSP::MappingProbe probe;
    fromJSON(probe, json(source));
    EXPECT_EQ(text(toJSON(probe)), source);
}

TEST(JsonMapping, CompoundTypeNamesAreBuiltFromTheirParts) {
    // The outer Array puts "array of" before the name of its element type, which is itself an
    // array name built the same way.
    EXPECT_EQ(details::typeName<Array<Array<int32_t>>>(), core::String("array of array of signed integer"));
    using IdOrNull = Variant<int32_t, core::String, Null>;
    EXPECT_EQ(details::typeName<IdOrNull>(), core::String("either signed integer or string or null"));
    EXPECT_EQ(details::typeName<Array<LSP::SymbolKind>>(), core::String("array of SymbolKind"));
    // Made once and shared.
    EXPECT_EQ(&details::typeName<Array<uint32_t>>(), &details::typeName<Array<uint32_t>>());
}

TEST(JsonMapping, ProblematicKeyPrependsOutermostFirst) {
    InvalidValue error(core::String("bool"), core::Var(int32_t(1)));
    // Keys are added from the innermost level outwards, as when a fault passes up through nested
    // readers. Putting "b", then [3], then "a" in front gives ["a"][3]["b"]. wrapKey takes the key
    // and the text for either side of it.
    error.prependKey(details::wrapKey(core::String("b"), core::String("[\""), core::String("\"]")));
    error.prependKey(core::String("[3]"));
    error.prependKey(details::wrapKey(core::String("a"), core::String("[\""), core::String("\"]")));
    EXPECT_EQ(error.keyPath, core::String("[\"a\"][3][\"b\"]"));
    // This error has the same path handling but no encountered value, so its text ends after the
    // expected type.
    ValueNotFound missing(core::String("T"));
    missing.prependKey(core::String("[\"k\"]"));
    EXPECT_EQ(errorText(missing), core::String("Value not found at [\"k\"], expected type `T`"));
}

// An object map: member names are data; each value is read by its type, a fault named by the
// member's key; written in byte order of the names.
class ObjectMaps : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};
TEST_P(ObjectMaps, ReadAndWriteBack) {
    EXPECT_EQ(testing_support::readAs<ObjectMap<Array<int32_t>>>(GetParam().first), GetParam().second);
}
// In the first row "B" is written before "a" because its byte 0x42 is below 0x61. In the third,
// "x" reads well and the string at index 1 of "y" fails, which gives ["y"][1]. A null member is
// refused and not taken as an empty array.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectMaps,
    ::testing::Values(
        std::pair{R"({"b":[2],"a":[],"B":[1,3]})", R"(ok:{"B":[1,3],"a":[],"b":[2]})"},
        std::pair{R"({})", R"(ok:{})"},
        std::pair{R"({"x":[1],"y":[1,"2"]})",
                  "Invalid value at [\"y\"][1], expected type `signed integer`, encountered `string` 2"},
        std::pair{R"({"x":null})", "Invalid value at [\"x\"], expected type `array of signed integer`, encountered `null` null"},
        std::pair{R"([])", "Invalid value at , expected type `object of array of signed integer`, encountered `list` []"}),
    testing_support::NameBy(
        [](const std::pair<const char*, const char*>& row) { return testing_support::jsonWords(row.first); }));

TEST(JsonMapping, ObjectMapWalksNamesInByteOrder) {
    // The names start with the bytes 0x62, 0xC3 and 0x5A, so the walk must give the third, the
    // first and then the second. The bytes have to compare as unsigned: as a signed char 0xC3 is
    // negative and would come first.
    ObjectMap<int32_t> map{{core::String("b"), 2}, {core::String("\xC3\xA9"), 3}, {core::String("Z"), 1}};
    std::string order;
    for (const auto& [key, value] : map) order += key.toStdString() + "=" + std::to_string(value) + " ";
    EXPECT_EQ(order, "Z=1 b=2 \xC3\xA9=3 ");
}

}  // namespace
