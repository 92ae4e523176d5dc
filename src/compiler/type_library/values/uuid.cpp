// The declaration of the built-in value type `uuid`: a 128-bit identifier held as two 64-bit
// halves (the least significant half first in memory), the variant and version numbers that
// RFC 4122 defines, and the methods, operators and conversions in registration order.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/values/value_members.h"

namespace type_library {
namespace {

// The result is an index into the `variant_*` constants, not the raw bits of the identifier. RFC
// 4122 marks its own variant with the leading bits 10, as in the group `80b4`, yet the constant
// for it is 1.
constexpr const char kVariantDoc[] = "One of the :k:const:`uuid::variant_*<uuid::variant_ncs>` constants.";
// The version is one hexadecimal digit, the first of the third group: `11d1` in the class samples
// gives 1, `version_time_based`. Other variants need not use that digit this way, hence the
// condition on the variant.
constexpr const char kVersionDoc[] =
    "One of the :k:const:`uuid::version_*<uuid::version_unknown>` constants.\n"
    "\n"
    "Only valid if variant is :k:const:`uuid::variant_rfc_4122<uuid::variant_rfc_4122>` .";
// The 60 bits are spread over the first three groups, with the version digit left out. For
// 6ba7b810-9dad-11d1 the RFC layout puts the high part first, 1d1, then 9dad, then 6ba7b810, which
// gives 0x1d19dad6ba7b810. The result type is uint64, so the top four bits are spare.
constexpr const char kTimestampDoc[] =
    "The 60-bit unsigned value that contains Coordinated Universal Time (UTC) as\n"
    "a count of 100-nanosecond intervals since 00:00:00.00, 15 October 1582,\n"
    "the date of Gregorian reform to the Christian calendar.\n"
    "\n"
    "Only valid if version is :k:const:`uuid::version_time_based<uuid::version_time_based>` .\n"
    "\n"
    "If version is :k:const:`uuid::version_random_number_based<uuid::version_random_number_based>`\n"
    "then this value is a randomly or pseudo-randomly generated 60-bit value.";
// The fourth group has 16 bits, and the two leading ones belong to the variant, which leaves 14
// and a largest value of 16383. For `80b4` the sequence is 0x00b4.
constexpr const char kClockseqDoc[] =
    "The 14-bit unsigned value that is designed to avoid duplicates that could arise when\n"
    "the clock is set backwards in time or the node ID changes.\n"
    "\n"
    "Only valid if version is :k:const:`uuid::version_time_based<uuid::version_time_based>` .\n"
    "\n"
    "If version is :k:const:`uuid::version_random_number_based<uuid::version_random_number_based>`\n"
    "then this value is a randomly or pseudo-randomly generated 14-bit value.";
// The node is the last text group, the low 48 bits of the least significant half:
// 0x80b400c04fd430c8 gives 0x00c04fd430c8. Together the fields fill the identifier: 60 + 14 + 48
// bits, plus 4 for the version and 2 for the variant, make 128.
constexpr const char kNodeDoc[] =
    "The 48-bit unsigned value that consists of an IEEE 802 MAC address, usually the host\n"
    "address.\n"
    "\n"
    "Only valid if version is :k:const:`uuid::version_time_based<uuid::version_time_based>` .\n"
    "\n"
    "If version is :k:const:`uuid::version_random_number_based<uuid::version_random_number_based>`\n"
    "then this value is a randomly or pseudo-randomly generated 48-bit value.";

// The samples state behaviour that scripts may depend on, so a change to the methods must be
// checked against them. Text is read in upper case but written in lower case, a new uuid is empty
// and false in a condition, and `'18'` is refused as a short GATT form while `'180f'` is taken. In
// the ordering sample `b.set(0, 1)` changes only the least significant half, which is enough to
// make `a < b`. The blank lines and the four-space indents inside the literals delimit the code
// blocks, so they must stay.
constexpr const char kClassDoc[] =
    "This class provides the ability to work consistently with\n"
    "`UUIDs <https://www.rfc-editor.org/rfc/rfc4122.txt>`_.\n"
    "\n"
    "Built-in functions work with GATT UUIDs in their 128-bit and 16-bit forms.\n"
    "\n"
    "Creation:\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid u\n"
    "    if u\n"
    "        print('Incorrect: a new uuid is empty')\n"
    "    else\n"
    "        print('Correct: a new uuid is empty')\n"
    "\n"
    "Test for empty.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid u\n"
    "    if u.is_valid()\n"
    "        print('Incorrect: an empty uuid is not valid')\n"
    "    else\n"
    "        print('Correct: an empty uuid is not valid')\n"
    "\n"
    "Set from string.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid u\n"
    "    u.from_string('6BA7B810-9DAD-11D1-80B4-00C04FD430C8')\n"
    "    if u.to_string() == '6ba7b810-9dad-11d1-80b4-00c04fd430c8'\n"
    "        print('Correct: set from upper case text')\n"
    "    else\n"
    "        print('Incorrect: set from upper case text')\n"
    "\n"
    "Assignment from one to another.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid a\n"
    "    a.from_string('6ba7b810-9dad-11d1-80b4-00c04fd430c8')\n"
    "    uuid b = a\n"
    "    if b == a\n"
    "        print('Correct: the copy equals its source')\n"
    "    else\n"
    "        print('Incorrect: the copy equals its source')\n"
    "\n"
    "Inequality.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid a\n"
    "    uuid b\n"
    "    b.from_string('6ba7b810-9dad-11d1-80b4-00c04fd430c8')\n"
    "    if a != b\n"
    "        print('Correct: an empty and a set uuid differ')\n"
    "    else\n"
    "        print('Incorrect: an empty and a set uuid differ')\n"
    "\n"
    "Equality.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid a\n"
    "    uuid b\n"
    "    if a == b\n"
    "        print('Correct: two empty uuids are equal')\n"
    "    else\n"
    "        print('Incorrect: two empty uuids are equal')\n"
    "\n"
    "Less than/equal to Greater than/equal to.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid a\n"
    "    uuid b\n"
    "    b.set(0, 1)\n"
    "    if a < b and a <= b and b > a and b >= a\n"
    "        print('Correct: ordering')\n"
    "    else\n"
    "        print('Incorrect: ordering')\n"
    "\n"
    "Clearing.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid u\n"
    "    u.from_string('6ba7b810-9dad-11d1-80b4-00c04fd430c8')\n"
    "    u.clear()\n"
    "    if u.is_empty()\n"
    "        print('Correct: cleared')\n"
    "    else\n"
    "        print('Incorrect: cleared')\n"
    "\n"
    "Initialise from uint64 most_significant_bits and uint64 least_significant_bits.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid u\n"
    "    u.set(0x6ba7b8109dad11d1, 0x80b400c04fd430c8)\n"
    "    uuid v\n"
    "    v.most_significant_bits = 0x6ba7b8109dad11d1\n"
    "    v.least_significant_bits = 0x80b400c04fd430c8\n"
    "    if u == v\n"
    "        print('Correct: set and the properties agree')\n"
    "    else\n"
    "        print('Incorrect: set and the properties agree')\n"
    "\n"
    "Get a UUID formatted string.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid u\n"
    "    u.set(0x6ba7b8109dad11d1, 0x80b400c04fd430c8)\n"
    "    if u.to_string() == '6ba7b810-9dad-11d1-80b4-00c04fd430c8'\n"
    "        print('Correct: formatted')\n"
    "    else\n"
    "        print('Incorrect: formatted')\n"
    "\n"
    "Test, assign and check GATTiness.\n"
    "\n"
    ".. sourcecode:: kestro\n"
    "\n"
    "    uuid u\n"
    "    if u.from_gatt_short_string('18')\n"
    "        print('Incorrect: 18 is not a GATT UUID')\n"
    "    else\n"
    "        print('Correct: 18 is not a GATT UUID')\n"
    "    if u.from_gatt_short_string('180f') and u.is_gatt() and u.to_gatt_short_int() == 0x180f\n"
    "        print('Correct: 180f is a GATT UUID')\n"
    "    else\n"
    "        print('Incorrect: 180f is a GATT UUID')\n"
    "    if u.to_gatt_short_string() == '180f'\n"
    "        print('Correct: short text')\n"
    "    else\n"
    "        print('Incorrect: short text')";

// The rows are listed in reading order, but the offsets run the other way. On a little-endian
// machine the first byte in memory for the sample identifier is therefore 0xc8, the last byte of
// its text. Sixteen bytes in text order cannot be copied straight over the value.
constexpr PropertyDecl kUuidProperties[] = {{.name = "most_significant_bits", .type = "uint64", .offset = 8}, {.name = "least_significant_bits", .type = "uint64", .offset = 0}};

// Two independent groups share one list, and each counts from 0, so `variant_rfc_4122` and
// `version_time_based` are both 1. Comparing `version()` with a `variant_*` constant is accepted
// by type, since all are uint32, but means nothing. Versions 1 to 5 equal the digit stored in the
// identifier; the variants are only numbered in sequence.
constexpr ConstantDecl kUuidConstants[] = {
    {"variant_ncs", "uint32", ValueDecl::ofUnsigned(0)},
    {"variant_rfc_4122", "uint32", ValueDecl::ofUnsigned(1)},
    {"variant_microsoft", "uint32", ValueDecl::ofUnsigned(2)},
    {"variant_future", "uint32", ValueDecl::ofUnsigned(3)},
    {"version_unknown", "uint32", ValueDecl::ofUnsigned(0)},
    {"version_time_based", "uint32", ValueDecl::ofUnsigned(1)},
    {"version_dce_security", "uint32", ValueDecl::ofUnsigned(2)},
    {"version_name_based_md5", "uint32", ValueDecl::ofUnsigned(3)},
    {"version_random_number_based", "uint32", ValueDecl::ofUnsigned(4)},
    {"version_name_based_sha1", "uint32", ValueDecl::ofUnsigned(5)},
};

// Rows without `kConstant` are the ones that change the value: `set`, `clear` and the `from_*`
// readers. The two readers of text return bool, so a script can test for refused input, whereas
// `from_gatt_short_int` returns nothing. `set` takes the most significant half first, the opposite
// of the memory order. A short GATT number stands for a full identifier built on the Bluetooth
// base: 0x180f is 0000180f-0000-1000-8000-00805f9b34fb.
constexpr MethodDecl kUuidOwnMethods[] = {
    {.name = "set", .result = "void", .arguments = {{"uint64", "most_significant_bits"}, {"uint64", "least_significant_bits"}}},
    {.name = "is_empty", .result = "bool", .attributes = kConstant},
    {.name = "is_not_empty", .result = "bool", .attributes = kConstant},
    {.name = "is_valid", .result = "bool", .attributes = kConstant},
    {.name = "clear", .result = "void"},
    {.name = "is_gatt", .result = "bool", .attributes = kConstant},
    {.name = "from_string", .result = "bool", .arguments = {{"string", "uuid_string"}}},
    {.name = "to_string", .result = "string", .attributes = kConstant},
    {.name = "from_gatt_short_string", .result = "bool", .arguments = {{"string", "uuid_string"}}},
    {.name = "from_gatt_short_int", .result = "void", .arguments = {{"uint16", "short_uuid"}}},
    {.name = "to_gatt_short_string", .result = "string", .attributes = kConstant},
    {.name = "to_gatt_short_int", .result = "uint16", .attributes = kConstant},
    {.name = "variant", .result = "uint32", .documentation = kVariantDoc, .attributes = kConstant},
    {.name = "version", .result = "uint32", .documentation = kVersionDoc, .attributes = kConstant},
    {.name = "timestamp", .result = "uint64", .documentation = kTimestampDoc, .attributes = kConstant},
    {.name = "clockseq", .result = "uint16", .documentation = kClockseqDoc, .attributes = kConstant},
    {.name = "node", .result = "uint64", .documentation = kNodeDoc, .attributes = kConstant},
    // Creation, comparison and ordering, assignment and construction from each source type
    // pairwise, the conversion to bool, the default constructor, the static maker, destruction.
};

// `kAssignAndConstructEach` keeps each assignment next to its constructor: `=` and construction
// from uuid, then the same pair from var. The bool conversion is what lets a script write `if u`.
// There is no row for assignment from a string, so text has to pass through `from_string`, whose
// result reports failure.
constexpr auto kUuidMethods = joinRows(kUuidOwnMethods, kValueMaking<"uuid">, kEquality<"uuid">, kOrdering<"uuid">,
                                       kAssignAndConstructEach<"uuid", "var">, kConversion<"bool">, kValueEnd<"uuid">);

// The upper half starts at 8 and takes 8 bytes, which gives the size of 16; both offsets are
// multiples of the alignment. The constants are attached here, and that makes names such as
// `uuid::variant_ncs` in the texts above refer to this type.
constexpr TypeDecl kUuid{
    .name = "uuid",
    .size = 16,
    .alignment = 8,
    .tail = 16,  // the tail covers the whole value: tail offset 0
    .properties = kUuidProperties,
    .constants = kUuidConstants,
    .methods = kUuidMethods,
    .documentation = kClassDoc,
};

}  // namespace

// The span views the one declaration without copying it, so `kUuid` must remain a constant with
// static storage.
constexpr std::span<const TypeDecl> units::uuid{&kUuid, 1};

}  // namespace type_library
