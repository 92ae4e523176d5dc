// The root class `baseobj` as declared: its layout, properties and constants, its methods by
// name in registration order (the tween families rebuilt here from their end-value types and
// forms), and the members that depart from the engine's rules: their symbols, access, attributes,
// slots, notes and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/constant.h"
#include "compiler/object_model/method.h"
#include "compiler/object_model/property.h"
#include "compiler/object_model/type.h"
#include "compiler/type_library/engine/class_facts.h"
#include "compiler/type_library/type_library.h"
#include "compiler/type_library/type_slots.h"
#include "core/var.h"

namespace {

using object_model::ClassPtr;
using object_model::MethodPtr;
namespace Attribute = object_model::MethodAttribute;
namespace Visibility = object_model::Visibility;

// The library is requested first and its result dropped: the call is made for its effect, so it
// has to stay ahead of the lookup in the class slot.
ClassPtr baseobj() {
    class_facts::library();
    return type_library::slotClass("baseobj");
}

// The signatures of the methods of one name, in the order the class keeps them.
std::vector<std::string> signaturesOf(const std::string& name) {
    std::vector<std::string> signatures;
    // The local pointer holds on to the class while the iterators below walk through its methods.
    const ClassPtr declared = baseobj();
    // For an unknown name the range is empty and so is the result. A missing method therefore
    // shows up as a mismatch between lists and not as a crash.
    const auto [first, last] = declared->methodsByName.equal_range(name);
    for (auto it = first; it != last; ++it) signatures.push_back(it->second->getSignature());
    return signatures;
}

// Finds one overload by its exact text, spacing included, as in "Raise(string, var ... )". Callers
// that may meet a missing method test the result before they use it.
MethodPtr method(const std::string& signature) {
    return baseobj()->findMethod(signature, object_model::ChainMode::OwnOnly);
}

// The documentation up to its first blank line.
std::string summaryOf(const std::string& text) { return text.substr(0, text.find("\n\n")); }

// --- the tween families, rebuilt from their descriptions ---

// The easing forms after the end value and the duration, in their order.
const std::vector<std::string> kEasedForms = {
    ", uint32", ", uint32, real64, real64, real64", ", uint32, uint64", ", uint32, uint64, real64, real64, real64"};

// Generates the `tween_in` signatures type by type, which is the order the class must keep.
// Sixteen types take all four easing forms and twelve have a single plain form: 16 * 4 + 12 = 76.
// A new end-value type belongs at its registration position in the table, and the counts in the
// tests below change with it.
std::vector<std::string> expectedTweenIns() {
    // The end-value types in order, those without easing marked.
    const std::vector<std::pair<std::string, bool>> types = {
        {"bool", false},   {"int8", true},     {"uint8", true},    {"int16", true},     {"uint16", true},
        {"int32", true},   {"uint32", true},   {"int64", true},    {"uint64", true},    {"real32", true},
        {"real64", true},  {"string", false},  {"list", false},    {"map", false},      {"data", false},
        {"datetime", false}, {"mat4", false},  {"uuid", false},    {"vertex", false},   {"xml_node", false},
        {"var", false},    {"baseobj", false}, {"color", true},    {"quat", true},      {"transform", true},
        {"vec2", true},    {"vec3", true},     {"vec4", true}};
    std::vector<std::string> signatures;
    for (const auto& [type, eased] : types) {
        // The head is left without its closing parenthesis so that a form can be appended. For
        // `int8` and the first form the result is "tween_in(string, int8, uint64, uint32)".
        const std::string head = "tween_in(string, " + type + ", uint64";
        // A type without easing ends right after the duration, as in "tween_in(string, bool,
        // uint64)".
        if (!eased) signatures.push_back(head + ")");
        // For a type without easing the loop runs over an empty list and adds nothing, so each
        // type passes through exactly one of the two branches.
        for (const std::string& form : eased ? kEasedForms : std::vector<std::string>{}) {
            signatures.push_back(head + form + ")");
        }
    }
    return signatures;
}

// Generates the `tween_in_field` signatures: four combinations of path and end-value type, each in
// the four easing forms, 16 in all. The three-part path exists for `real32` alone.
std::vector<std::string> expectedFieldTweens() {
    std::vector<std::string> signatures;
    // A vector of pairs and not a map, because the path "string, string" occurs three times and
    // the order of the rows counts.
    for (const auto& [path, type] : std::vector<std::pair<std::string, std::string>>{
             {"string, string", "uint8"}, {"string, string", "vec3"}, {"string, string", "real32"},
             {"string, string, string", "real32"}}) {
        for (const std::string& form : kEasedForms) {
            // The path already contains its own commas. The last row with the first form gives
            // "tween_in_field(string, string, string, real32, uint64, uint32)".
            signatures.push_back("tween_in_field(" + path + ", " + type + ", uint64" + form + ")");
        }
    }
    return signatures;
}

// --- layout, properties, constants ---

TEST(Baseobj, HasItsFiveProperties) {
    // One expected property. A plain field has an offset and no accessors; an accessor-only
    // property has offset 0 and names its setter and getter by full signature.
    struct PropertyCase {
        const char* name;
        const char* type;
        uint64_t offset;
        bool readOnly;
        bool accessorOnly;
        const char* setter;
        const char* getter;
        uint64_t visibility;
    };
    // The three fields lie eight bytes apart, at 8, 16 and 24. The two tracking properties occupy
    // no place of their own in this layout and work through the methods they name.
    const PropertyCase cases[] = {
        {"___vTable", "__vtableptr", 8, false, false, "", "", Visibility::Hidden},
        {"unique_object_number", "uint64", 16, true, false, "", "", Visibility::Public},
        {"cleaned", "bool", 24, true, false, "", "", Visibility::Public},
        {"ref_tracking", "uint32", 0, false, true, "___ref_tracking___setter(uint32)", "___ref_tracking___getter()",
         Visibility::Public},
        {"ref_tracking_filtering", "uint32", 0, false, true, "___ref_tracking_filtering___setter(uint32)",
         "___ref_tracking_filtering___getter()", Visibility::Public},
    };
    const ClassPtr declared = baseobj();
    // With equal sizes and every listed name found below, no unlisted property can be present.
    // Adding a property to the class therefore requires a row here.
    ASSERT_EQ(declared->properties.size(), std::size(cases));
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = declared->properties.find(c.name);
        // The iterator is dereferenced on the next line, so a missing property has to end the test
        // here.
        ASSERT_NE(found, declared->properties.end());
        const auto& property = *found->second;
        EXPECT_EQ(property.getType()->getName(), c.type);
        // `index` holds the byte offset of a field; for the accessor-only properties the table
        // expects 0.
        EXPECT_EQ(property.index, c.offset);
        EXPECT_EQ(property.readOnly, c.readOnly);
        EXPECT_EQ(property.accessorOnly, c.accessorOnly);
        EXPECT_EQ(property.setterSignature, c.setter);
        EXPECT_EQ(property.getterSignature, c.getter);
        EXPECT_EQ(property.visibility, c.visibility);
        EXPECT_FALSE(property.isInstance);
        EXPECT_EQ(property.deprecationText, "");
        // The accessor a property names is the method the class holds under that signature.
        for (const std::string accessor : {c.setter, c.getter}) {
            // Plain fields name no accessors, so there is no method to look for.
            if (accessor.empty()) continue;
            ASSERT_TRUE(method(accessor)) << accessor;
            // Cutting at the parenthesis turns "___ref_tracking___setter(uint32)" into the bare
            // name, and the list must then hold that one signature. An accessor with a second
            // overload would fail.
            EXPECT_EQ(signaturesOf(accessor.substr(0, accessor.find('('))), std::vector<std::string>{accessor});
        }
    }
}

TEST(Baseobj, ListsItsTrackingConstantsByName) {
    // The rows are sorted by name, not by value, because they are compared in the order in which
    // the class's constants are iterated. A new constant has to go to its alphabetical place.
    // Values may repeat: `ref_tracking_filter_none` and `ref_tracking_off` are both 0, while the
    // others each have a bit of their own, 1, 2, 4 and 8.
    const std::vector<std::pair<std::string, uint32_t>> expected = {
        {"ref_tracking_filter_engine", 4}, {"ref_tracking_filter_none", 0}, {"ref_tracking_filter_script", 8},
        {"ref_tracking_immediate", 2},     {"ref_tracking_off", 0},         {"ref_tracking_summary", 1}};
    // A list and not a map, so that the order of iteration is part of the comparison.
    std::vector<std::pair<std::string, uint32_t>> listed;
    for (const auto& [name, constant] : baseobj()->constants) {
        // The stored value and the declared type are separate things, so both are checked to be
        // `uint32`.
        EXPECT_EQ(constant->value.type(), core::Var::UInt32) << name;
        EXPECT_EQ(constant->getType()->getName(), "uint32") << name;
        EXPECT_EQ(constant->documentation, "") << name;
        listed.emplace_back(name, constant->value.toUInt32());
    }
    EXPECT_EQ(listed, expected);
}

// --- the methods ---

TEST(Baseobj, HoldsItsMethodsByNameInRegistrationOrder) {
    // Every name with its overloads in registration order; a number stands for that many
    // overloads whose order the families below check.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"refs", {"refs()"}},
        {"get_type_id", {"get_type_id()"}},
        {"typeof", {"typeof()"}},
        {"type_of", {"type_of()", "type_of(bool)"}},
        {"is_a", {"is_a(string)", "is_a(uint64)"}},
        {"dynamic_cast", {"dynamic_cast(uint64)"}},
        {"remove", {"remove(bool)", "remove()"}},
        {"remove_tweens", {"remove_tweens()"}},
        {"end_all_tweens", {"end_all_tweens()"}},
        {"properties", {"properties()"}},
        {"end_tween", {"end_tween(string)"}},
        {"tween_in", expectedTweenIns()},
        {"end_tween_field", {"end_tween_field(string, string)", "end_tween_field(string, string, string)"}},
        {"tween_in_field", expectedFieldTweens()},
        {"has_property", {"has_property(string)"}},
        {"get_property", {"get_property(string)"}},
        {"set_property", {"set_property(string, var)", "set_property(string, var, bool)"}},
        {"set_properties", {"set_properties(map)"}},
        {"print_ref_tracking_summary", {"print_ref_tracking_summary()"}},
        {"Raise", {"Raise(string)", "Raise(string, var ... )"}},
        {"IncRef", {"IncRef(__voidptr, __voidptr)"}},
        {"DecRef", {"DecRef(__voidptr, __voidptr)"}},
        {"is_a_valid_type", {"is_a_valid_type(string)"}},
        {"type", {"type()"}},
        {"pause_tweens", {"pause_tweens()"}},
        {"unpause_tweens", {"unpause_tweens()"}},
        {"last_tween_time", {"last_tween_time()"}},
        {"___aconstructor", {"___aconstructor()"}},
        {"___bconstructor", {"___bconstructor(uint64, uint64, __vtableptr)"}},
        {"___destructor", {"___destructor()"}},
        {"___cleanup", {"___cleanup()"}},
        {"pre_remove", {"pre_remove()"}},
        {"___ref_tracking___getter", {"___ref_tracking___getter()"}},
        {"___ref_tracking___setter", {"___ref_tracking___setter(uint32)"}},
        {"___ref_tracking_filtering___getter", {"___ref_tracking_filtering___getter()"}},
        {"___ref_tracking_filtering___setter", {"___ref_tracking_filtering___setter(uint32)"}},
    };
    // Counts the expected signatures, so that the sizes of the class's indexes can be compared
    // with the table and not only with the names it happens to list.
    size_t total = 0;
    for (const auto& [name, signatures] : expected) {
        EXPECT_EQ(signaturesOf(name), signatures) << name;
        total += signatures.size();
    }
    // Pins the output of the builder itself. Without it, a type lost from the builder and from the
    // class alike would leave the comparison above satisfied.
    EXPECT_EQ(expectedTweenIns().size(), 76u);
    EXPECT_EQ(expectedFieldTweens().size(), 16u);
    // The two tween families give 76 + 16 = 92, and the remaining names add 40 signatures.
    EXPECT_EQ(total, 132u);
    const ClassPtr declared = baseobj();
    // Every listed signature was compared above, so an equal total leaves no room for a method
    // under a name the table lacks.
    EXPECT_EQ(declared->methodsByName.size(), 132u);
    // The index by signature must be as large as the index by name, so each method is filed in
    // both.
    EXPECT_EQ(declared->methodsBySignature.size(), 132u);
    // The function that returns the method table is not filed among the methods. The `websocket`
    // test reaches the one of its class through `vTableGetter`.
    EXPECT_FALSE(declared->methodsByName.contains("___get_baseobj_vTable"));
}

// The members whose access, attributes, slot, symbol, result or notes are their own.
TEST(Baseobj, MembersDepartingFromTheRules) {
    // One member with everything that sets it apart. The trailing fields have defaults, so a row
    // can stop after the symbol when the member has no notes and no slot. A null symbol skips the
    // symbol comparison; any other value is compared as it stands.
    struct MemberCase {
        const char* signature;
        const char* result;
        uint64_t visibility;
        object_model::MethodAttributes attributes;
        const char* symbol;  // null: by the rule
        const char* deprecation = "";
        const char* removal = "";
        uint64_t vTableOffset = 0;
    };
    constexpr uint64_t Public = Visibility::Public;
    constexpr uint64_t Private = Visibility::Private;
    constexpr auto Event = Attribute::EventDeclaration;
    constexpr auto Static = Attribute::Static;
    constexpr auto Generated = Attribute::Generated;
    constexpr auto Removed = Attribute::Removed;
    // Members marked `Removed` are still declared, and their note is in the removal column, not
    // the deprecation column. The slots 8, 16 and 24 belong to `___destructor`, `___cleanup` and
    // `pre_remove`. In the symbols, `ZNK` marks a const method, which separates the tracking
    // getters from their setters, and the variadic `Raise` ends in `jP3var`, an unsigned int and a
    // pointer to `var`.
    const MemberCase cases[] = {
        {"get_type_id()", "uint64", Private, Attribute::Constant, nullptr},
        {"typeof()", "string", Public, Attribute::Constant, nullptr,
         "in 5.18, use :k:meth:`type_of()<baseobj.type_of>` instead."},
        {"is_a(uint64)", "bool", Private, Attribute::Constant, nullptr},
        {"dynamic_cast(uint64)", "baseobj", Private, 0, "__ZN6engine7baseobj12dynamic_castEy"},
        {"remove_tweens()", "void", Public, 0, nullptr,
         "in 5.18, use :k:meth:`end_all_tweens()<baseobj.end_all_tweens>` instead."},
        {"properties()", "map", Public, Attribute::Constant, nullptr},
        {"tween_in(string, baseobj, uint64)", "void", Public, 0, "__ZN6engine7baseobj8tween_inERK6stringRK7baseobjy"},
        {"Raise(string)", "void", Private, 0, "__ZN6engine7baseobj5RaiseERK6string"},
        {"Raise(string, var ... )", "void", Private, Attribute::Variadic, "__ZN6engine7baseobj5RaiseERK6stringjP3var"},
        {"IncRef(__voidptr, __voidptr)", "void", Private, Static, "__ZN6engine7baseobj6IncRefEPKvPKv"},
        {"DecRef(__voidptr, __voidptr)", "void", Private, Static, "__ZN6engine7baseobj6DecRefEPKvPKv"},
        {"set_property(string, var, bool)", "bool", Public, Removed, "", "",
         "in 6.13, use :k:meth:`set_property(string, var)<baseobj.set_property(string,var)>` instead."},
        {"is_a_valid_type(string)", "bool", Public, Static | Removed, "", "",
         "in 6.2, use global :k:meth:`is_a_type()<globals.is_a_type>` instead."},
        {"type()", "int32", Public, Removed, "", "", "in 3.3, use :k:meth:`typeof()<baseobj.typeof>` instead."},
        {"pause_tweens()", "void", Public, Removed, "", "", "in 5.18 because tweens cannot be paused any more."},
        {"unpause_tweens()", "void", Public, Removed, "", "", "in 5.18 because tweens cannot be paused any more."},
        {"last_tween_time()", "real64", Public, Removed, "", "", "in 5.18 as unnecessary."},
        {"___aconstructor()", "baseobj", Private, Static | Generated, "__ZN6engine7baseobjC3Ev"},
        {"___bconstructor(uint64, uint64, __vtableptr)", "baseobj", Private, Static | Generated,
         "__ZN6engine7baseobjC2EyyPKy"},
        {"___destructor()", "void", Private, Event | Generated, "__ZN6engine7baseobjD1Ev", "", "", 8},
        {"___cleanup()", "void", Private, Event, "__ZN6engine7baseobjD2Ev", "", "", 16},
        {"pre_remove()", "void", Public, Event, "__ZN6engine7baseobj10pre_removeEv", "", "", 24},
        {"___ref_tracking___getter()", "uint32", Private, 0, "__ZNK6engine7baseobj12ref_trackingEv"},
        {"___ref_tracking___setter(uint32)", "void", Private, 0, "__ZN6engine7baseobj12ref_trackingEj"},
        {"___ref_tracking_filtering___getter()", "uint32", Private, 0, "__ZNK6engine7baseobj22ref_tracking_filteringEv"},
        {"___ref_tracking_filtering___setter(uint32)", "void", Private, 0, "__ZN6engine7baseobj22ref_tracking_filteringEj"},
    };
    // Works as a checklist: rows are struck off as their members are met, and what is left at the
    // end was never declared. The pointers refer to the `cases` array, which lives until the test
    // ends.
    std::map<std::string, const MemberCase*> listed;
    for (const MemberCase& c : cases) listed[c.signature] = &c;
    // The walk goes over the class and not over the table, so that members without a row are
    // checked too.
    for (const auto& [name, found] : baseobj()->methodsByName) {
        const std::string signature = found->getSignature();
        SCOPED_TRACE(signature);
        const auto entry = listed.find(signature);
        if (entry == listed.end()) {
            // Every other member: public unless its name makes it private, no notes, no slot.
            EXPECT_EQ(found->visibility, Visibility::Public);
            // `Constant` is the one attribute allowed without a row. Masking it out leaves 0 for a
            // plain or a constant method, and a non-zero value for one that is, say, `Static`.
            EXPECT_EQ(found->attributes & ~Attribute::Constant, 0u);
            EXPECT_EQ(found->deprecationText, "");
            EXPECT_EQ(found->removalText, "");
            EXPECT_EQ(found->vTableOffset, 0u);
            // There is no row to compare with, and `entry` is the end iterator, which must not be
            // dereferenced.
            continue;
        }
        // The row is taken out of the entry before the entry is erased. It stays valid afterwards,
        // because erasing removes only the pointer in the map and not the row in the array.
        const MemberCase& c = *entry->second;
        listed.erase(entry);
        EXPECT_EQ(found->getReturnType()->getName(), c.result);
        EXPECT_EQ(found->visibility, c.visibility);
        EXPECT_EQ(found->attributes, c.attributes);
        // Without this guard the comparison below would be given a null pointer for the rows that
        // leave their symbol to the rule.
        if (c.symbol) {
            EXPECT_EQ(found->engineSymbol, c.symbol);
        }
        // The table keeps the notes with their markup, and `class_facts::plain` is applied to them
        // before the comparison. A new row should be written in the same marked-up form.
        EXPECT_EQ(found->deprecationText, class_facts::plain(c.deprecation));
        EXPECT_EQ(found->removalText, class_facts::plain(c.removal));
        EXPECT_EQ(found->vTableOffset, c.vTableOffset);
        EXPECT_EQ(found->getOwner(), baseobj());
    }
    // Reports each remaining row separately, so a single run names all the missing members.
    for (const auto& [signature, c] : listed) ADD_FAILURE() << signature << " is not declared";
}

TEST(Baseobj, EntersScriptThroughTheTweensPropertyReadsWritesRaisingAndEvents) {
    // Names whose overloads all enter script. `set_property` cannot be listed here, since only its
    // two-argument overload does so; the condition in the loop matches that one by signature.
    const std::vector<std::string> whole = {"tween_in", "tween_in_field", "get_property", "Raise",
                                            "___aconstructor", "___destructor", "___cleanup", "pre_remove"};
    size_t entering = 0;
    for (const auto& [name, found] : baseobj()->methodsByName) {
        const bool expected = std::find(whole.begin(), whole.end(), name) != whole.end() ||
                              found->getSignature() == "set_property(string, var)";
        // `entersScript` is reduced to zero or non-zero before it is compared, so the exact value
        // it holds does not matter here.
        EXPECT_EQ(found->entersScript != 0, expected) << found->getSignature();
        entering += found->entersScript != 0 ? 1 : 0;
    }
    // The sum follows the groups: 76 `tween_in`, 16 `tween_in_field`, then `get_property`,
    // `set_property` and the two `Raise` overloads, and last `___aconstructor`, `___destructor`,
    // `___cleanup` and `pre_remove`. `___bconstructor` is not among them.
    EXPECT_EQ(entering, 76u + 16u + 4u + 4u);
}

TEST(Baseobj, TweenArgumentsCarryTheirTexts) {
    const std::string pathText = "Contains the name of the property";
    // Keyed by argument name, so one text serves every overload that has an argument of that name.
    // The numbered names go one property deeper with each number, and their texts grow by "of the
    // property" accordingly. The line breaks inside the texts are part of the comparison.
    const std::map<std::string, std::string> tweenTexts = {
        {"property_name", pathText + " that this value is for"},
        {"property_name1", pathText + " that this value is for"},
        {"property_name2", pathText + " of the property that this value is for"},
        {"property_name3", pathText + " of the property of the property that this value is for"},
        {"end_value", ""},
        {"duration", "Duration in ms"},
        {"tween_type", "Any of the tweener constants"},
        {"from_timepoint",
         "Offset in ms from the beginning of the tween. Has no effect if it equals\nzero. If equal or greater than "
         ":code:`duration` then the property will be set to the end value\nwithout actually tweening. If it is "
         "between 0 and :code:`duration` then the tweening will happen for\n:code:`duration - from_timepoint` ms, or "
         "in other words *as if* it was started\n:code:`from_timepoint` ms ago for :code:`duration` ms."},
        {"amplitude",
         "Used in elastic and bounce, this value adjusts peak amplitude of curve. The higher the number, the higher "
         "the amplitude. Default value is 1.0."},
        {"period",
         "Used in elastic, this value adjusts period of decay of curve. A small period value will give a high "
         "frequency, a large value a small frequency. Default value is 0.3."},
        {"overshoot",
         "Used in back. Adjusts overshoot of curve. 0 produces no overshoot, 1.70158 produces an overshoot of 10%. "
         "Default value is 1.70158."},
    };
    // `end_tween_field` uses the same argument names, but it takes no end value, so its texts lack
    // the closing "that this value is for". That is why it needs a map of its own.
    const std::map<std::string, std::string> endTexts = {{"property_name1", pathText},
                                                         {"property_name2", pathText + " of the property"},
                                                         {"property_name3", pathText + " of the property of the property"}};
    size_t checked = 0;
    for (const auto& [name, found] : baseobj()->methodsByName) {
        // Only these three families are looked at; `end_tween` is checked in the next test.
        if (name != "tween_in" && name != "tween_in_field" && name != "end_tween_field") continue;
        const auto& texts = name == "end_tween_field" ? endTexts : tweenTexts;
        for (const auto& argument : found->arguments) {
            const auto text = texts.find(argument.name);
            // An argument with a name outside the map ends the test, because the next line reads
            // the text through the iterator.
            ASSERT_NE(text, texts.end()) << found->getSignature() << " " << argument.name;
            EXPECT_EQ(argument.documentation, text->second) << found->getSignature() << " " << argument.name;
        }
        EXPECT_EQ(found->documentation, "") << found->getSignature();
        ++checked;
    }
    // The methods that got past the filter: 76 + 16 + 2 = 94. The count keeps the loop from
    // passing without having checked anything.
    EXPECT_EQ(checked, 94u);
    // The offset comes before the curve values, never among them.
    const MethodPtr longest =
        method("tween_in(string, vec4, uint64, uint32, uint64, real64, real64, real64)");
    ASSERT_TRUE(longest);
    std::vector<std::string> names;
    for (const auto& argument : longest->arguments) names.push_back(argument.name);
    // The last three parameters are all `real64`, so the signature cannot show which is which.
    // Only the names settle that they are amplitude, period and overshoot, in that order.
    EXPECT_EQ(names, (std::vector<std::string>{"property_name", "end_value", "duration", "tween_type",
                                               "from_timepoint", "amplitude", "period", "overshoot"}));
}

TEST(Baseobj, DocumentsItsMembers) {
    // The summary of every documented method; every other one has none.
    const std::map<std::string, std::string> summaries = {
        {"type_of()", "Returns the name of the last define of the object.\n(The same as .type_of(false))"},
        {"type_of(bool)",
         "Returns the name of the last define of the object if use_real_type is false\nor the real type name of the "
         "object otherwise ."},
        {"is_a(string)", "Returns true if this object is a descendant of the given type name."},
        {"remove(bool)", "Removes the object and all its children."},
        {"remove()", "Shortcut to remove(true)"},
        {"end_all_tweens()", "Ends all tweens on the object."},
        {"properties()", "Returns a map of the objects properties."},
        {"has_property(string)", "Returns whether an objects has a property with the specified name."},
        {"get_property(string)", "Returns the value of an objects property with the specified name."},
        {"set_property(string, var)", "Tries to set an object's property with the specified name to value."},
        {"set_properties(map)",
         "Iterates over the map and calls\n:k:meth:`set_property(key, value)<baseobj.set_property(string,var)>` for "
         "each key-value pair."},
        {"print_ref_tracking_summary()", "Prints the list of currently unpaired reference counters changes"},
        {"pre_remove()", "**Synchronous call**"},
    };
    for (const auto& [name, found] : baseobj()->methodsByName) {
        const auto summary = summaries.find(found->getSignature());
        // A method without an entry must have no documentation at all, so documenting one requires
        // a new row above. For a text without a blank line, `summaryOf` returns the whole of it,
        // since `substr` accepts `npos` as the length.
        EXPECT_EQ(summaryOf(found->documentation), summary == summaries.end() ? "" : summary->second)
            << found->getSignature();
    }
    const std::string remove = method("remove(bool)")->documentation;
    // The summary above covers the beginning of this text; this checks that it also arrives
    // complete to its end.
    EXPECT_TRUE(remove.ends_with("   for each object which has extra references to it and therefore cannot be deleted "
                                 "yet."));
    EXPECT_EQ(method("end_tween(string)")->arguments.front().documentation, "Contains the name of the property");
    // The searched piece spans the blank line, the directive and the first indentation after it,
    // since the example depends on that layout.
    EXPECT_TRUE(method("set_properties(map)")->documentation.find("E.g.:\n\n.. sourcecode:: kestro\n\n  ") !=
                std::string::npos);
    EXPECT_TRUE(method("pre_remove()")
                    ->documentation.starts_with("**Synchronous call**\n\nCalled once on the first call to "
                                                ":k:meth:`.remove() <baseobj.remove>`. In the event handler the\n"));

    // The local pointer keeps the class in hand for the references to its properties and its text
    // taken below.
    const ClassPtr declared = baseobj();
    const auto& properties = declared->properties;
    // The space before the first line break belongs to the text. The expected piece stops in the
    // middle of a sentence because only the beginning is compared.
    EXPECT_TRUE(properties.at("ref_tracking")
                    ->documentation.starts_with(
                        "This property allows to track reference counters. The support for it is \noff by default "
                        "in builds, but can be turned on with :code:`--enable-ref-tracking`\nflag passed to "));
    EXPECT_TRUE(properties.at("ref_tracking")
                    ->documentation.ends_with(
                        "\n:k:meth:`print_ref_tracking_summary() <baseobj.print_ref_tracking_summary>`"));
    EXPECT_EQ(properties.at("___vTable")->documentation, "");
    // The sentence has to stand as a paragraph of its own, with a blank line on either side.
    EXPECT_TRUE(properties.at("cleaned")->documentation.find("\n\nNo events are delivered to a \"cleaned\" object.\n\n") !=
                std::string::npos);

    const std::string& text = declared->documentation;
    EXPECT_TRUE(text.starts_with("Baseobj is the base of all object classes in Kestro.\n\nIt has:\n\n   - type\n\n"));
    // The two spaces before "getter" are part of the declared text and must stay here as long as
    // they are there.
    EXPECT_TRUE(text.find("usage of a  getter or a setter.") != std::string::npos);
    EXPECT_TRUE(text.find("might be a callback object:\n\n.. sourcecode:: kestro\n\n   define baseobj "
                          "good_thing_listener\n") != std::string::npos);
    // The text stops directly after the indented `end` of its example, so even a trailing line
    // break would fail.
    EXPECT_TRUE(text.ends_with("\n   end"));
}

}  // namespace
