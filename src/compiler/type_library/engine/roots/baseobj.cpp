// The declaration of the engine class `baseobj`, the reference-counted root of every engine object
// class and every script class: its layout, its fields and reference-tracking properties, the
// tracking constants, and its methods in registration order: introspection and removal, the
// tweens (generated from their end-value types and forms), property access by name, the engine's
// entry points, the members kept only to report them as removed, and the `pre_remove` event. The
// runner adds the generated constructors, the destructor and cleanup events and the accessors.
#include "compiler/type_library/declaration_units.h"
#include "compiler/type_library/eased_tweens.h"

namespace type_library {
namespace {

// Builds at compile time the constant tables that describe `baseobj` and hands them out as a span
// of one `TypeDecl`. Hand-written rows and rows expanded from templates are flattened by
// `joinRows`, first per group of tweens and then into one method table, which the class
// declaration takes together with its properties, constants and events. Everything is `constexpr`,
// so there is no run-time state, but each table has to be defined above the one that reads it. Row
// order inside the tables and in the joins is the registration order, so moving a row or a join
// argument changes the result.
constexpr int kHidden = static_cast<int>(object_model::Visibility::Hidden);
// Marks the methods during which script code may run: the tweens, `get_property`, `set_property`
// and both `Raise` overloads. It is set row by row here and reaches the eased tweens through
// `kMethodTweens`, so a new row that can run script has to name it itself.
constexpr uint8_t kEntersScript = 1;

// --- properties ---

constexpr const char kUniqueObjectNumberDoc[] =
    "This property can be used for unique object identification.\n\n"
    "The numbers are not reused and correspond to the order of instantiation.\n\n"
    "It is used for ordering when the object us used as a key in a :k:prop:`sorted map <map.sorted>`";

// The text states a contract shared with two others: step 3 of `kRemoveDoc` and the documentation
// of `pre_remove`. All three say that the first `.remove()` is the one that counts, so a change of
// that behaviour has to be made in each of them.
constexpr const char kCleanedDoc[] =
    "Initially false, set to true when :k:meth:`.remove() <baseobj.remove>` is\n"
    "called. There are no other ways to change its value other than the first call to\n"
    ":k:meth:`.remove() <baseobj.remove>`.\n\n"
    "No events are delivered to a \"cleaned\" object.\n\n"
    "As a side effect :k:event:`.pre_remove() <baseobj.pre_remove>` is only called on the first call to\n"
    ":k:meth:`.remove() <baseobj.remove>` .";

// Neighbouring literals join into one string, so a line break exists only where `\n` is written;
// the sample log lines are split in the source but print as one line. The blank line after each
// `sourcecode` directive and the indent of its body are part of the markup and must stay. The
// sample counters add up: `5(1++2|3)` is 2 engine plus 3 script references, and the later
// `4(2|3--2)` is 2 plus 2 after one script reference is dropped. Keep these sums right when
// editing the samples.
constexpr const char kRefTrackingDoc[] =
    "This property allows to track reference counters. The support for it is \n"
    "off by default in builds, but can be turned on with :code:`--enable-ref-tracking`\n"
    "flag passed to :code:`build_desktop_aot.sh` or :code:`build_desktop.sh` script during compilation.\n\n"
    "To use it set this property of the object in question to :code:`baseobj::ref_tracking_summary` or\n"
    ":code:`baseobj::ref_tracking_immediate`.\n\n"
    "In the immediate mode every change of a reference counter of the object, made by the engine or by\n"
    "a script, is logged as a verbose message at the moment it happens:\n\n"
    ".. sourcecode:: none\n\n"
    "  Incref object `baseobj` 'obj3' #19 addr=0x6000012c4a80 ref=5(1++2|3) ptr=0x16f0a2e08 "
    "@engine::stobj::add_child()\n\n"
    "The parts of the line are:\n\n"
    "- :code:`#19` is the unique number of the object (see\n"
    "  :k:prop:`unique_object_number <baseobj.unique_object_number>`)\n\n"
    "- :code:`addr=` is the address of the object\n\n"
    "- :code:`ref=5(1++2|3)` are the reference counters after the change: 5 references in all, of them\n"
    "  2 engine references, increased from 1, and 3 script references\n\n"
    "- :code:`ptr=` is the address of the engine shared pointer that holds the reference\n\n"
    "- after :code:`@` follows the entry of the call stack that most probably caused the change\n\n"
    "Engine references are paired by their :code:`ptr=` values, script references by the :code:`id=`\n"
    "section of the line:\n\n"
    ".. sourcecode:: none\n\n"
    "  Decref object `baseobj` 'obj3' #19 addr=0x6000012c4a80 ref=4(2|3--2) id=0x16f0a3150 "
    "@engine::baseobj::DecRef()\n\n"
    "It is best to turn the tracking on right after the instantiation, so that no change is missed:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance baseobj obj3\n"
    "     .ref_tracking = baseobj::ref_tracking_immediate\n"
    "  end\n\n"
    "  baseobj obj4 = instantiate('baseobj')\n"
    "  obj4.ref_tracking = baseobj::ref_tracking_immediate\n\n"
    "Upon instantiation the property takes the value of the :code:`system` property\n"
    ":code:`default_ref_tracking`, so the tracking can be turned on for objects that are made at\n"
    "a given moment:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  system.default_ref_tracking = baseobj::ref_tracking_immediate\n"
    "  baseobj obj5 = instantiate('some_complex_thing')\n"
    "  system.default_ref_tracking = baseobj::ref_tracking_off\n\n"
    "Note that every instance nested in such an object gets the tracking too.\n\n"
    "Related to the tracking is the logging of the creation and the deletion of objects, turned on by\n"
    "the :code:`system` property :code:`show_deletions` or by the engine's command line option\n"
    ":code:`--show-deletions`:\n\n"
    ".. sourcecode:: none\n\n"
    "  Creating object `baseobj` 'obj3' #19 addr=0x6000012c4a80\n"
    "  Deleting object `baseobj` 'obj3' #19 addr=0x6000012c4a80\n\n"
    "An object that still exists at the end of the frame in which it was removed is reported with its\n"
    "reference counters:\n\n"
    ".. sourcecode:: none\n\n"
    "  Object `baseobj` 'obj3' #19 addr=0x6000012c4a80 ref=2(1|1) is removed but not deleted\n\n"
    "In the summary mode all the changes are collected and paired; the unpaired ones are reported in\n"
    "the removal report or at any moment by\n"
    ":k:meth:`print_ref_tracking_summary() <baseobj.print_ref_tracking_summary>`";

// Each filter is named after what it leaves out, not what it keeps: with
// `ref_tracking_filter_engine` the script references are the ones still tracked. The names quoted
// here must match the rows of `kBaseobjConstants`, where the filters are 4 and 8 and so share no
// bit with the tracking modes 1 and 2.
constexpr const char kRefTrackingFilteringDoc[] =
    "Allows to filter out some references.\n\n"
    "When set to :code:`baseobj::ref_tracking_filter_engine` the reference tracking ignores changes to \n"
    "the C++ references.\n\n"
    "When set to :code:`baseobj::ref_tracking_filter_script` the Kestro references are ignored.\n\n"
    "The default value is :code:`baseobj::ref_tracking_filter_none` which allows all references to be \n"
    "tracked.";

// The two tracking properties have no field: the engine's accessors, named after the property,
// read and write them.
constexpr uint32_t kThroughAccessors = PropertyFlag::Getter | PropertyFlag::Setter | PropertyFlag::AccessorOnly;

// The offsets describe memory the engine lays out, so they have to follow its object and not the
// order wanted here. They are consecutive: the table pointer takes bytes 8 to 15, the 64-bit
// number 16 to 23, and the flag sits at 24. The hidden row keeps the table pointer in the layout
// without offering it to scripts. The two tracking rows give no offset because no field backs
// them; giving them one, or dropping `AccessorOnly`, would describe storage that does not exist.
constexpr PropertyDecl kBaseobjProperties[] = {
    {.name = "___vTable", .type = "__vtableptr", .offset = 8, .visibility = kHidden},
    {.name = "unique_object_number", .type = "uint64", .offset = 16, .flags = PropertyFlag::ReadOnly, .documentation = kUniqueObjectNumberDoc},
    {.name = "cleaned", .type = "bool", .offset = 24, .flags = PropertyFlag::ReadOnly, .documentation = kCleanedDoc},
    {.name = "ref_tracking", .type = "uint32", .flags = kThroughAccessors, .documentation = kRefTrackingDoc},
    {.name = "ref_tracking_filtering", .type = "uint32", .flags = kThroughAccessors, .documentation = kRefTrackingFilteringDoc},
};

// The values of `ref_tracking`, then those of `ref_tracking_filtering`.
constexpr ConstantDecl kBaseobjConstants[] = {
    {.name = "ref_tracking_off", .type = "uint32", .value = ValueDecl::ofUnsigned(0)},
    {.name = "ref_tracking_summary", .type = "uint32", .value = ValueDecl::ofUnsigned(1)},
    {.name = "ref_tracking_immediate", .type = "uint32", .value = ValueDecl::ofUnsigned(2)},
    {.name = "ref_tracking_filter_none", .type = "uint32", .value = ValueDecl::ofUnsigned(0)},
    {.name = "ref_tracking_filter_engine", .type = "uint32", .value = ValueDecl::ofUnsigned(4)},
    {.name = "ref_tracking_filter_script", .type = "uint32", .value = ValueDecl::ofUnsigned(8)},
};

// --- introspection, casting, removal, ending tweens ---

constexpr const char kRemoveDoc[] =
    "Removes the object and all its children.\n\n"
    "1. The pre_remove() method is called on the whole subtree (bottom-to-top order i.e. children first)\n\n"
    "2. All the properties of all these objects are cleaned up and tweens are stopped.\n\n"
    "3. :k:prop:`.cleaned <baseobj.cleaned>` property is set to :code:`true`, after that no event will\n"
    "   be delivered to the object.\n\n"
    "4. If :code:`report` is true then the reference count check is performed and a message is printed\n"
    "   for each object which has extra references to it and therefore cannot be deleted yet.";

// Overloads are separate rows with the same name, told apart by their arguments: `type_of()`
// answers like `type_of(false)`, and `remove()` acts like `remove(true)`, so it prints the report
// of extra references. The overloads and casts that take a numeric `type_id` are private, while
// the public `is_a` takes a type name. `typeof` and `remove_tweens` carry a note naming their
// replacement but not `kRemoved`, which sets them apart from the last rows of `kPropertyAccess`.
// Adding `kRemoved` to them would turn them into members kept only for reporting.
constexpr MethodDecl kIntrospection[] = {
    {.name = "refs", .result = "uint32", .attributes = kConstant},
    {.name = "get_type_id", .result = "uint64", .attributes = kConstant, .visibility = kPrivate},
    {.name = "typeof", .result = "string", .note = "in 5.18, use :k:meth:`type_of()<baseobj.type_of>` instead.", .attributes = kConstant},
    {.name = "type_of", .result = "string", .documentation = "Returns the name of the last define of the object.\n(The same as .type_of(false))", .attributes = kConstant},
    {.name = "type_of", .result = "string", .arguments = {{"bool", "use_real_type"}}, .documentation = "Returns the name of the last define of the object if use_real_type is false\nor the real type name of the object otherwise .", .attributes = kConstant},
    {.name = "is_a", .result = "bool", .arguments = {{"string", "type_name"}}, .documentation = "Returns true if this object is a descendant of the given type name.", .attributes = kConstant},
    {.name = "is_a", .result = "bool", .arguments = {{"uint64", "type_id"}}, .attributes = kConstant, .visibility = kPrivate},
    {.name = "dynamic_cast", .result = "baseobj", .arguments = {{"uint64", "type_id"}}, .visibility = kPrivate},
    {.name = "remove", .result = "void", .arguments = {{"bool", "report"}}, .documentation = kRemoveDoc},
    {.name = "remove", .result = "void", .documentation = "Shortcut to remove(true)"},
    {.name = "remove_tweens", .result = "void", .note = "in 5.18, use :k:meth:`end_all_tweens()<baseobj.end_all_tweens>` instead."},
    {.name = "end_all_tweens", .result = "void", .documentation = "Ends all tweens on the object."},
    {.name = "properties", .result = "map", .documentation = "Returns a map of the objects properties.", .attributes = kConstant},
    {.name = "end_tween", .result = "void", .arguments = {{"string", "property_name", "Contains the name of the property"}}},
};

// --- tweens ---
//
// A tween takes the path to the tweened value (one property name for `tween_in`, two or three
// for `tween_in_field`), the end value and the duration. An eased tween adds the easing type and
// comes in four forms (eased_tweens.h): plain, with the three curve values, with an offset into
// the tween, and with both; these stand in that order for each end-value type.

constexpr const char kFromTimepointDoc[] =
    "Offset in ms from the beginning of the tween. Has no effect if it equals\n"
    "zero. If equal or greater than :code:`duration` then the property will be set to the end value\n"
    "without actually tweening. If it is between 0 and :code:`duration` then the tweening will happen for\n"
    ":code:`duration - from_timepoint` ms, or in other words *as if* it was started\n"
    ":code:`from_timepoint` ms ago for :code:`duration` ms.";

// One declaration serves both kinds of tween: `kPlainTweenIn` places it last in its row, and the
// eased forms receive it through `kMethodTweens`. The type also shows in `kObjectTweenInSymbol`,
// whose final `y` is the mangled code of a 64-bit unsigned argument. That symbol is written by
// hand, so a different type here would need a new symbol there.
constexpr ArgumentDecl kDuration{"uint64", "duration", "Duration in ms"};
// Appears only in the eased forms that take an offset; plain tweens have no such argument. With a
// duration of 1000, an offset of 300 leaves 700 ms of tweening that starts as if 300 ms had
// already passed, an offset of 1000 or more sets the end value at once, and 0 changes nothing.
constexpr ArgumentDecl kFromTimepoint{"uint64", "from_timepoint", kFromTimepointDoc};

// The methods document the duration and the offset, and enter script code.
constexpr eased_tweens::Style kMethodTweens{
    .duration = kDuration, .fromTimepoint = kFromTimepoint, .entersScript = kEntersScript};

// The paths: the names that lead to the tweened value, and those that lead to the value whose
// tween `end_tween_field` ends.
constexpr ArgumentDecl kTweenPath[] = {
    {"string", "property_name", "Contains the name of the property that this value is for"},
};
// The names run from the outside in: the first is a property of the object itself, the second a
// property of that value, the third one level deeper. Templates pick them by index, so `0, 1`
// yields a two-name path and `0, 1, 2` a three-name path. The array is passed as a bare pointer,
// which carries no length, so the indices must stay within 0 to 2 and in ascending order.
constexpr ArgumentDecl kFieldTweenPath[] = {
    {"string", "property_name1", "Contains the name of the property that this value is for"},
    {"string", "property_name2", "Contains the name of the property of the property that this value is for"},
    {"string", "property_name3", "Contains the name of the property of the property of the property that this value is for"},
};
// Uses the same parameter names as `kFieldTweenPath`, so a tween is ended with the path it was
// started with. It is a separate table only because the wording differs: ending a tween involves
// no value that the name could be "for".
constexpr ArgumentDecl kEndFieldPath[] = {
    {"string", "property_name1", "Contains the name of the property"},
    {"string", "property_name2", "Contains the name of the property of the property"},
    {"string", "property_name3", "Contains the name of the property of the property of the property"},
};

// The four eased forms of method `Name` over the first names of `Path` (by index) to an end
// value of type `T`, with the rule's symbols.
template <TypeName Name, const ArgumentDecl* Path, TypeName T, size_t... Step>
constexpr const auto& kEasedTween = eased_tweens::kForms<Name, kMethodTweens, "", Path, T, Step...>;

// `tween_in` without easing, the one form of the end-value types that cannot be interpolated.
template <TypeName T, const char* Symbol = nullptr>
constexpr MethodDecl kPlainTweenIn[] = {
    {.name = "tween_in", .result = "void", .arguments = {kTweenPath[0], {T.text, "end_value"}, kDuration}, .symbol = Symbol, .entersScript = kEntersScript},
};

// Expands to one row per listed type, in the order of the list. Only the type is passed on, so
// `Symbol` stays null for these rows. That is why `baseobj`, which needs its own symbol, is joined
// as a separate `kPlainTweenIn` in `kTweenIns` and cannot simply be added to a list here.
template <TypeName... T>
constexpr auto kPlainTweenIns = joinRows(kPlainTweenIn<T>...);
// The index 0 selects the single name of `kTweenPath`. Rows are grouped by type and not by form:
// the four forms for `int8` come first, then the four for `uint8`. The ten number types therefore
// give 40 rows and the six from `color` to `vec4` give 24, which with the 12 plain rows makes 76
// in `kTweenIns`.
template <TypeName... T>
constexpr auto kEasedTweenIns = joinRows(kEasedTween<"tween_in", kTweenPath, T, 0>...);

// The engine takes an object end value by constant reference, not by the pointer it takes
// objects by elsewhere.
constexpr char kObjectTweenInSymbol[] = "__ZN6engine7baseobj8tween_inERK6stringRK7baseobjy";

// `tween_in` by end-value type, in the engine's order.
constexpr auto kTweenIns = joinRows(
    kPlainTweenIns<"bool">,
    kEasedTweenIns<"int8", "uint8", "int16", "uint16", "int32", "uint32", "int64", "uint64", "real32", "real64">,
    kPlainTweenIns<"string", "list", "map", "data", "datetime", "mat4", "uuid", "vertex", "xml_node", "var">,
    kPlainTweenIn<"baseobj", kObjectTweenInSymbol>,
    kEasedTweenIns<"color", "quat", "transform", "vec2", "vec3", "vec4">);

// A table of one row whose argument count follows from the indices: `<0, 1>` declares the overload
// with two names and `<0, 1, 2>` the one with three. The case of a single name is `end_tween` in
// `kIntrospection`, so it is not instantiated here.
template <size_t... Step>
constexpr MethodDecl kEndTweenField[] = {
    {.name = "end_tween_field", .result = "void", .arguments = {kEndFieldPath[Step]...}},
};
// Fixes the method name and the path, leaving the end-value type and the depth to the caller. It
// is a reference to the rows of `kEasedTween`, not a second copy; the rows are gathered when
// `joinRows` builds `kFieldTweens`. Each use stands for four rows, so that table holds 18: four
// uses of this template and two `end_tween_field` rows.
template <TypeName T, size_t... Step>
constexpr const auto& kFieldTween = kEasedTween<"tween_in_field", kFieldTweenPath, T, Step...>;

// The tweens of a field of a property (two names), then of a field of a field (three names).
constexpr auto kFieldTweens = joinRows(
    kEndTweenField<0, 1>, kFieldTween<"uint8", 0, 1>, kFieldTween<"vec3", 0, 1>, kFieldTween<"real32", 0, 1>,
    kEndTweenField<0, 1, 2>, kFieldTween<"real32", 0, 1, 2>);

// --- property access by name, raising, reference hooks, removed members ---

constexpr const char kSetPropertiesDoc[] =
    "Iterates over the map and calls\n"
    ":k:meth:`set_property(key, value)<baseobj.set_property(string,var)>` for each key-value pair.\n\n"
    "Returns the number of successful modifications, outputs a message in each case of failure.\n\n"
    "If a property specified by a key is not a :k:class:`map <map>`, but an :k:class:`object <baseobj>`\n"
    "or a :code:`utility type` and the value is a :k:class:`map <map>`, then the :code:`set_properties`\n"
    "is called recursively for that property. This way it is possible to set properties of properties.\n"
    "E.g.:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance group g\n"
    "     property int32 score\n"
    "     instance image picture\n"
    "        property string caption\n"
    "        property vec2 anchor\n"
    "        property vec2 offset\n"
    "     end\n"
    "  end\n\n"
    "  g.set_properties({ 'score': 10, \\\n"
    "                     'picture': { 'caption': 'hello', \\\n"
    "                                  'anchor': vec2(0.5, 0.5), \\\n"
    "                                  'offset': vec2(8, 16) } })\n"
    "  // is similar to:\n"
    "  g.score = 10\n"
    "  g.picture.caption = 'hello'\n"
    "  g.picture.anchor = vec2(0.5, 0.5)\n"
    "  g.picture.offset = vec2(8, 16)";

// Shared by `pause_tweens` and `unpause_tweens`, so both are reported with the same reason. Like
// the other notes, it is a fragment that starts with "in" and the release, without naming the
// member; a new note should keep that form.
constexpr const char kPausingRemoved[] = "in 5.18 because tweens cannot be paused any more.";

// The first nine rows are live and the last six carry `kRemoved`. A removed row keeps its old
// signature, which matters for `set_property`: the live overload takes two arguments and the
// removed one three, so only the arguments separate them. `IncRef` and `DecRef` are static and
// therefore receive the object as an explicit `self`; their `id` goes with the `id=` section by
// which the tracking log pairs script references. The second `Raise` is variadic and takes further
// arguments for the raised method, while the first takes just its name.
constexpr MethodDecl kPropertyAccess[] = {
    {.name = "has_property", .result = "bool", .arguments = {{"string", "name"}}, .documentation = "Returns whether an objects has a property with the specified name.", .attributes = kConstant},
    {.name = "get_property", .result = "var", .arguments = {{"string", "name"}}, .documentation = "Returns the value of an objects property with the specified name.", .attributes = kConstant, .entersScript = kEntersScript},
    {.name = "set_property", .result = "bool", .arguments = {{"string", "name"}, {"var", "value"}}, .documentation = "Tries to set an object's property with the specified name to value.\n\nReturn whether the modification was successful, outputs a message in case of failure.", .entersScript = kEntersScript},
    {.name = "set_properties", .result = "uint32", .arguments = {{"map", "properties"}}, .documentation = kSetPropertiesDoc},
    {.name = "print_ref_tracking_summary", .result = "void", .documentation = "Prints the list of currently unpaired reference counters changes", .attributes = kConstant},
    {.name = "Raise", .result = "void", .arguments = {{"string", "method"}}, .visibility = kPrivate, .entersScript = kEntersScript},
    {.name = "Raise", .result = "void", .arguments = {{"string", "method"}, {"var", "args"}}, .attributes = kVariadic, .visibility = kPrivate, .entersScript = kEntersScript},
    {.name = "IncRef", .result = "void", .arguments = {{"__voidptr", "self"}, {"__voidptr", "id"}}, .attributes = kStatic, .visibility = kPrivate},
    {.name = "DecRef", .result = "void", .arguments = {{"__voidptr", "self"}, {"__voidptr", "id"}}, .attributes = kStatic, .visibility = kPrivate},
    {.name = "set_property", .result = "bool", .arguments = {{"string", "name"}, {"var", "value"}, {"bool", "suppress_message"}}, .note = "in 6.13, use :k:meth:`set_property(string, var)<baseobj.set_property(string,var)>` instead.", .attributes = kRemoved},
    {.name = "is_a_valid_type", .result = "bool", .arguments = {{"string", "type_name"}}, .note = "in 6.2, use global :k:meth:`is_a_type()<globals.is_a_type>` instead.", .attributes = kStatic | kRemoved},
    {.name = "type", .result = "int32", .note = "in 3.3, use :k:meth:`typeof()<baseobj.typeof>` instead.", .attributes = kRemoved},
    {.name = "pause_tweens", .result = "void", .note = kPausingRemoved, .attributes = kRemoved},
    {.name = "unpause_tweens", .result = "void", .note = kPausingRemoved, .attributes = kRemoved},
    {.name = "last_tween_time", .result = "real64", .note = "in 5.18 as unnecessary.", .attributes = kRemoved},
};

// The argument order fixes the registration order across the groups, and the order inside each
// table is kept. The result has 14 + 76 + 18 + 15 = 123 rows. A new method belongs in the group
// table at the position it should be registered in, since this join only puts the tables end to
// end.
constexpr auto kBaseobjMethods = joinRows(kIntrospection, kTweenIns, kFieldTweens, kPropertyAccess);

// --- events ---

constexpr MethodDecl kBaseobjEvents[] = {
    {.name = "pre_remove", .result = "void",
     .documentation = "**Synchronous call**\n\n"
                      "Called once on the first call to :k:meth:`.remove() <baseobj.remove>`. In the event handler the\n"
                      "script is expected to remove references pointing to the object from the outside of the subtree of\n"
                      "objects being removed. No other actions like clearing the object's own properties are required - all\n"
                      "properties are cleared automatically. (See :k:meth:`.remove() <baseobj.remove>` for details.)",
     .vTableOffset = 24},
};

// --- the class ---

constexpr const char kBaseobjDoc[] =
    "Baseobj is the base of all object classes in Kestro.\n\n"
    "It has:\n\n   - type\n\n   - unique number\n\n   - reference tracking\n\n"
    "It can have:\n\n   - user-defined properties\n\n   - user-defined methods, including virtual\n\n"
    "Note that :code:`baseobj` is not appearing in the scene tree (Use :k:class:`stobj<stobj>` for\n"
    "that), even though it can be a property or an instance inside of a :k:class:`stobj<stobj>`\n"
    "that is part of the scene tree.\n\n"
    "In addition to the properties listed below it has the special property :code:`self`, which is\n"
    "useful when there is a need to pass or store the pointer to the current instance or to force the\n"
    "usage of a  getter or a setter. (See :ref:`property declaration <property declaration>` for details\n"
    "on getters and setters)\n\n"
    "The main advantage of the :code:`baseobj` is its size (it actually differs per platform) as it only\n"
    "contains the bare minimum.\n\n"
    "Declaring custom properties will make it obviously bigger.\n\n"
    "Another useful pattern for :code:`baseobj` might be a callback object:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   define baseobj good_thing_listener\n"
    "      method on_good_thing_happened()\n"
    "      end\n"
    "   end\n\n"
    "   instance baseobj g_event_dispatcher\n"
    "      property map[good_thing_listener] __good_thing_listeners\n"
    "      .__good_thing_listeners.sorted = false // use insertion order\n\n"
    "      method add_callback(good_thing_listener callback)\n"
    "         if callback != null\n"
    "            .__good_thing_listeners[callback] = callback\n"
    "         end\n"
    "      end\n\n"
    "      method remove_callback(good_thing_listener callback)\n"
    "         .__good_thing_listeners.remove_key(callback)\n"
    "      end\n\n"
    "      method good_thing_happened()\n"
    "         loop in .__good_thing_listeners : var key, good_thing_listener callback\n"
    "            callback.on_good_thing_happened()\n"
    "         end\n"
    "      end\n"
    "   end\n\n"
    "   define stobj some_complex_thing\n"
    "      instance good_thing_listener __good_thing_listener\n"
    "         property some_complex_thing __parent\n\n"
    "         method on_good_thing_happened() override\n"
    "            .__parent.celebrate()\n"
    "         end\n"
    "      end\n"
    "      .__good_thing_listener.__parent = .self\n"
    "      g_event_dispatcher.add_callback(.__good_thing_listener)\n\n"
    "      method celebrate()\n"
    "      end\n\n"
    "      method pre_remove() override\n"
    "         g_event_dispatcher.remove_callback(.__good_thing_listener)\n"
    "      end\n"
    "   end";

// The size is a multiple of the alignment (17 times 8) and the tail equals it, so no padding at
// the end is offered for reuse. `vTableTail` follows from the event: `pre_remove` has its slot at
// 24, and with 8-byte pointers the next free one is at 32. `blendmode` and `modifier` repeat 136,
// 136 and 32 because they add nothing to this layout, so a change to these numbers has to be
// carried over to them, and a larger base also moves the fields of classes such as `group`.
constexpr TypeDecl kBaseobj{
    .name = "baseobj",
    .size = 136,
    .alignment = 8,
    .tail = 136,
    .vTableTail = 32,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kBaseobjProperties,
    .constants = kBaseobjConstants,
    .methods = kBaseobjMethods,
    .events = kBaseobjEvents,
    .documentation = kBaseobjDoc,
};

}  // namespace

// Stands outside the unnamed namespace because it defines a name that an included header must
// already have declared under `units`, and it is the only way to reach `kBaseobj` from elsewhere.
// The span owns nothing; it stays valid because the declaration it points to has static storage.
// The count is written by hand and has to match the number of declarations behind the pointer,
// here a single object and not an array.
constexpr std::span<const TypeDecl> units::baseobj{&kBaseobj, 1};

}  // namespace type_library
