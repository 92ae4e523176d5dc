// The declaration of the engine class `visobj`, the sealed base of everything the engine draws:
// its properties (fields, fields assigned through the engine, and values only the engine computes),
// the names it had as properties before, the member aliases of the vector properties, the depth,
// culling and hit-detection constants, its methods and its input events.
#include <array>
#include <string_view>

#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- properties ---

// The four per-object shader uniforms, one vec4 slot after the other.
template <char Slot>
struct ShaderUniform {
    // Turns the template character into text, '3' into "3". The terminating zero is required: the
    // conversion to `string_view` in the arrays below takes only a pointer and looks for the end,
    // and without the zero it would run past the array, which the compiler rejects in a constant
    // expression. As a static member the array also outlives the views that point into it.
    static constexpr char kSlot[] = {Slot, '\0'};
    // The pieces are only views, and `kJoined` puts them together at compile time. It receives
    // this array as a template argument, so the array has to be a compile-time constant, and each
    // slot gets its own joined text. Slot '2' yields "shader_uniform2", the name that the removed
    // component rows of `kVisobjProperties` refer to, so a change of the prefix has to be made
    // there too.
    static constexpr std::array<std::string_view, 2> kName{"shader_uniform", kSlot};
    // The slot digit is used twice, in the sentence and in the name that shaders use. For '3' the
    // joined text reads "Per-object shader uniform slot 3, not multiplied into the children.
    // Shaders read it as ``ShaderUniform3``." The array length counts the pieces: one piece too
    // many fails to compile, whereas one too few leaves an empty view at the end without an error.
    static constexpr std::array<std::string_view, 5> kDocumentation{
        "Per-object shader uniform slot ", kSlot,
        ", not multiplied into the children. Shaders read it as ``ShaderUniform", kSlot, "``."};
    // A vec4 takes 16 bytes, so the digit is turned into a zero-based index and scaled: '1' gives
    // 280, '2' 296, '3' 312 and '4' 328. The fourth slot ends at 344, exactly where `blendmode`
    // begins, so there is no room for a fifth. The digits have to start at '1'. With '0' the
    // unsigned arithmetic would wrap around to 264, which lies inside the `stobj` part. `data()`
    // passes on a pointer without a length, so the end of the joined text has to be found from its
    // terminator.
    static constexpr PropertyDecl kRow{.name = kJoined<kName>.data(),
                                       .type = "vec4",
                                       .offset = 280 + 16 * static_cast<uint64_t>(Slot - '1'),
                                       .documentation = kJoined<kDocumentation>.data()};
};
// Expands to one row per character, in the order of the template arguments, so <'1', '2', '3',
// '4'> makes an array of four rows with rising offsets. At least one slot is needed, as an array
// can't have zero elements. The rows are copies of `kRow`, but the name and documentation they
// point to remain the static text of each `ShaderUniform` specialisation.
template <char... Slots>
inline constexpr PropertyDecl kShaderUniforms[] = {ShaderUniform<Slots>::kRow...};

// A component property of earlier versions ("origin_x"), removed in favour of the component of
// the vector property that replaces it ("origin.x").
template <TypeName Removed, TypeName Property, char Component>
struct RemovedComponent {
    // The same device as `kSlot`: a terminated one-letter text, so that it can be viewed as a
    // string and joined both into the removed name and into the hint about its replacement.
    static constexpr char kComponent[] = {Component, '\0'};
    // This is the one place where `Removed` is used; the hint below is built from `Property`. The
    // two differ where the vector property has another name than the prefix of its old components:
    // <"rotate", "rotation", 'x'> declares the removed name `rotate_x`, while its hint speaks of
    // `rotation.x`. The template parameters are objects of class type, which have static storage,
    // so views of their `text` stay valid.
    static constexpr std::array<std::string_view, 3> kName{Removed.text, "_", kComponent};
    // For <"rotate", "rotation", 'z'> the seven pieces join to "in 6.3, use
    // :k:prop:`rotation.z<visobj.rotation>` instead." The visible part names the component, but
    // the link target in the angle brackets names the whole property, because a component has no
    // declaration of its own to link to. The text starts with "in", without a subject or a
    // capital, like the removal texts written by hand, so that all of them can continue the same
    // kind of sentence.
    static constexpr std::array<std::string_view, 7> kRemoval{
        "in 6.3, use :k:prop:`", Property.text, ".", kComponent, "<visobj.", Property.text, ">` instead."};
    // Has the same form as the rows of `kRemovedProperties`: the type is `void`, a removal text is
    // present, and offset and flags keep their defaults because there is no storage behind the
    // name. Scripts that still use the name can thus be told what to write instead, which would be
    // impossible if the row were simply deleted.
    static constexpr PropertyDecl kRow{
        .name = kJoined<kName>.data(), .type = "void", .removal = kJoined<kRemoval>.data()};
};
// `Removed` and `Property` stay fixed while the characters vary, so one line covers a whole
// vector: <"tint", "tint", 'r', 'g', 'b', 'a'> gives `tint_r`, `tint_g`, `tint_b` and `tint_a`.
// The letters have to be the component names of the property's type, r to a for a color and x to w
// for a vec4, since the hint repeats them as they are. The order of the letters is the order of
// the rows.
template <TypeName Removed, TypeName Property, char... Components>
inline constexpr PropertyDecl kRemovedComponents[] = {RemovedComponent<Removed, Property, Components>::kRow...};

// For properties that do have a field: the row also gives an offset for reading, and just the
// assignment goes through the engine. `visible` at 272 is such a row, while its neighbour
// `clipping_only` at 273 has no flags and is an ordinary field. The two sets of flags below add
// `AccessorOnly` and `Getter` for properties that can't be read from an offset, so their rows
// leave the offset out. Giving `kSetter` to a row without an offset would leave reads with no
// place to go.
constexpr uint32_t kSetter = PropertyFlag::Setter;
// No field of its own: read and assigned through the engine.
constexpr uint32_t kComputed = PropertyFlag::AccessorOnly | PropertyFlag::Getter | PropertyFlag::Setter;
// No field, read only: an extent the engine works out.
constexpr uint32_t kExtent = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter;

// These fields fill the first bytes after the `stobj` part: three one-byte flags at 272, 273 and
// 274, then the four bytes of `tint` up to 279. The shader uniforms start at 280, so a single byte
// is left before them. The rows form a table apart from the drawing properties so that the
// generated uniform rows can be joined in between and the fields stay in the order of their
// offsets. `style` uses the same offsets for its own fields without conflict, as the two classes
// are separate branches below `stobj`.
constexpr PropertyDecl kVisibilityProperties[] = {
    {.name = "visible", .type = "bool", .offset = 272, .flags = kSetter,
     .documentation = "Whether the object and all its children are drawn. Hiding an object hides its children "
                      "without changing their own ``visible``. The default is true."},
    {.name = "clipping_only", .type = "bool", .offset = 273,
     .documentation = "Set it true on an object that serves as another object's "
                      ":k:prop:`clip_object<visobj.clip_object>`: :k:prop:`visible<visobj.visible>` decides "
                      "whether it renders into the stencil buffer, ``clipping_only`` whether it also renders "
                      "into the colour buffer. The default is false."},
    {.name = "dirty", .type = "bool", .offset = 274,
     .documentation = "Set when a characteristic such as the size or the tessellation changed and the subclass "
                      "must compute new vertices; cleared again after that. A script may set it true to force "
                      "the recomputation."},
    // A colour has byte alignment: it follows the three flags directly.
    {.name = "tint", .type = "color", .offset = 275, .flags = kSetter,
     .documentation = "A colour multiplied into the object's diffuse colour and into all its children: a child "
                      "gets the product of the tints of all its ancestors. The default is white "
                      "(255, 255, 255), so a tint can only darken; its alpha fades the object.\n\n"
                      "The shader of an applied :k:prop:`effect<visobj.effect>` has to apply the tint itself."},
};

// Continues at 344, where the fourth shader uniform ends. The offsets follow the sizes of the
// types: `world_matrix` takes 64 bytes from 352, so `material` is at 416, and the five vec3 fields
// from `size` to `origin` are 12 bytes apart, 456, 468, 480, 492 and 504. Rows without an offset
// (`transform`, `rotation`, `orientation` and the extents) occupy nothing in this count and go
// through accessors. The rows leave the stretch from 516, the end of `origin`, to `materials` at
// 560 undescribed, so it must not be taken for free space.
constexpr PropertyDecl kDrawingProperties[] = {
    {.name = "blendmode", .type = "int32", .offset = 344,
     .documentation = "How the object's pixels are blended with those drawn before it (a frame is drawn from "
                      "back to front): one of the :k:class:`blendmode<blendmode>` constants, by default "
                      ":k:const:`normal<blendmode::normal>`; :k:const:`none<blendmode::none>` replaces the "
                      "pixels. It applies to all children until one of them sets another."},
    {.name = "world_matrix", .type = "mat4", .offset = 352, .flags = PropertyFlag::ReadOnly},
    {.name = "transform", .type = "transform", .flags = kComputed,
     .documentation = "The local transform. Every read and every assignment goes through the engine, so copy it "
                      "into a local variable, change it there and assign it back."},
    {.name = "material", .type = "material", .offset = 416,
     .documentation = "A material that overrides the object's default material."},
    {.name = "effect", .type = "effect", .offset = 424, .flags = kSetter,
     .documentation = "An effect applied to the object."},
    {.name = "hit_detection_mode", .type = "int32", .offset = 432,
     .documentation = "How touch, the mouse and the global :k:meth:`hit()<globals.hit>` function test the "
                      "object:\n\n"
                      "- :k:const:`hit_detection_off<visobj::hit_detection_off>`: never hit;\n"
                      "- :k:const:`hit_detection_object_aabb<visobj::hit_detection_object_aabb>`: the unrotated "
                      "box;\n"
                      "- :k:const:`hit_detection_object_bb<visobj::hit_detection_object_bb>`: the rotated box "
                      "(the default);\n"
                      "- :k:const:`hit_detection_object_accurate<visobj::hit_detection_object_accurate>`: not "
                      "implemented."},
    {.name = "depth_testing", .type = "int32", .offset = 436,
     .documentation = "Depth testing while the object renders: :k:const:`depth_auto<visobj::depth_auto>` (the "
                      "default: on in 3D, off in 2D), :k:const:`depth_on<visobj::depth_on>` or "
                      ":k:const:`depth_off<visobj::depth_off>`. Some subclasses default to on."},
    {.name = "depth_writing", .type = "int32", .offset = 440,
     .documentation = "Depth writing while the object renders, with the values and the default of "
                      ":k:prop:`depth_testing<visobj.depth_testing>`."},
    {.name = "face_culling", .type = "int32", .offset = 444,
     .documentation = "Which faces are culled: :k:const:`cull_none<visobj::cull_none>` (the default), "
                      ":k:const:`cull_back<visobj::cull_back>` or :k:const:`cull_front<visobj::cull_front>`. "
                      "Counter-clockwise winding is front-facing."},
    {.name = "clip_object", .type = "visobj", .offset = 448, .flags = kSetter,
     .documentation = "An object whose drawn pixels clip this object and all its children through the stencil "
                      "buffer. It is combined by AND with the clip objects of the ancestors and with a group's "
                      ":k:prop:`clip_mode<group.clip_mode>`, and hit detection honours it. The clip object must "
                      "draw in a single draw call. The default is null."},
    {.name = "size", .type = "vec3", .offset = 456, .flags = kSetter,
     .documentation = "The size of the object's bounding box in its local space: pixels in the window's 2D "
                      "space, metres inside a :k:class:`camera<camera>`. It is not affected by the parents' "
                      ":k:prop:`scale<visobj.scale>` or :k:prop:`origin<visobj.origin>`. The subclass adopts it "
                      "when it next draws and may enforce its own sizing rules."},
    {.name = "native", .type = "vec3", .offset = 468, .flags = PropertyFlag::ReadOnly,
     .documentation = "The size that the source shown by the object has by itself, filled in by the subclass; "
                      "unlike :k:prop:`size<visobj.size>` it is not set by scripts."},
    {.name = "position", .type = "vec3", .offset = 480, .flags = kSetter},
    {.name = "scale", .type = "vec3", .offset = 492, .flags = kSetter},
    {.name = "origin", .type = "vec3", .offset = 504, .flags = kSetter,
     .documentation = "The local-space offset of the object's centre, which translates its model matrix "
                      "(:k:meth:`get_model_matrix()<visobj.get_model_matrix>`)."},
    {.name = "rotation", .type = "vec3", .flags = kComputed,
     .documentation = "The orientation as Euler angles in degrees, applied in the order Z, Y, X. A read converts "
                      "from :k:prop:`orientation<visobj.orientation>` when that was set last. Tweening both at "
                      "once is undefined."},
    {.name = "orientation", .type = "quat", .flags = kComputed,
     .documentation = "The orientation as a quaternion, normalised when set. It is converted to and from "
                      ":k:prop:`rotation<visobj.rotation>` according to which of the two was set last."},
    {.name = "model_space_min", .type = "vec3", .flags = kExtent,
     .documentation = "The smallest value in each axis of the object's extent in its own model space."},
    {.name = "model_space_max", .type = "vec3", .flags = kExtent,
     .documentation = "The largest value in each axis of the object's extent in its own model space."},
    {.name = "screen_space_min", .type = "vec2", .flags = kExtent,
     .documentation = "The top-left (smallest) screen coordinate that the object covers, as of the last "
                      "rendered frame; :k:meth:`force_update_matrix()<visobj.force_update_matrix>` gives the "
                      "immediate values."},
    {.name = "screen_space_max", .type = "vec2", .flags = kExtent,
     .documentation = "The bottom-right (largest) screen coordinate that the object covers, as of the last "
                      "rendered frame; :k:meth:`force_update_matrix()<visobj.force_update_matrix>` gives the "
                      "immediate values."},
    {.name = "screen_space_clipped_min", .type = "vec2", .flags = kExtent,
     .documentation = "The top-left screen coordinate that the object covers, with the clipping applied to the "
                      "object taken into account."},
    {.name = "screen_space_clipped_max", .type = "vec2", .flags = kExtent,
     .documentation = "The bottom-right screen coordinate that the object covers, with the clipping applied to "
                      "the object taken into account."},
    {.name = "materials", .type = "map", .offset = 560},
};

// Names of earlier versions that stand for nothing now; the component properties follow them.
constexpr PropertyDecl kRemovedProperties[] = {
    {.name = "use_eulers", .type = "void", .removal = "in 6.5"},
    {.name = "disable_culling", .type = "void", .removal = "in 3.3"},
    {.name = "color_mask", .type = "void", .removal = "in 3.3"},
    {.name = "colour_mask", .type = "void", .removal = "in 3.3"},
    {.name = "culled", .type = "void", .removal = "in 3.3"},
    {.name = "skip_culling", .type = "void", .removal = "in 5.3"},
    {.name = "hit_detection_group_aabb", .type = "void", .removal = "in 3.3"},
    {.name = "hit_detection_group_bb", .type = "void", .removal = "in 3.3"},
    {.name = "hit_detection_group_accurate", .type = "void", .removal = "in 3.3"},
    {.name = "hit_detection_object_bb", .type = "void", .removal = "in 3.3"},
    {.name = "margin", .type = "void", .removal = "in 3.3"},
    {.name = "min", .type = "void",
     .removal = "in 6.0, use :k:prop:`screen_space_min<visobj.screen_space_min>` instead."},
    {.name = "max", .type = "void",
     .removal = "in 6.0, use :k:prop:`screen_space_max<visobj.screen_space_max>` instead."},
};

// Joins hand-written and generated rows into one table, live properties first and removed names
// after them: 4 + 4 + 24 rows, then 13 + 17. `auto` lets the type carry the resulting number of
// rows, so a row can be added to a part without adjusting a count. Of the four uniforms only
// `shader_uniform2` has removed component names. The removed names must be kept apart from the
// member aliases below, which still work: `scale_x` is gone in favour of `scale.x`, while
// `scale_width` remains a name for that same component.
constexpr auto kVisobjProperties =
    joinRows(kVisibilityProperties, kShaderUniforms<'1', '2', '3', '4'>, kDrawingProperties, kRemovedProperties,
             kRemovedComponents<"origin", "origin", 'x', 'y', 'z'>,
             kRemovedComponents<"rotate", "rotation", 'x', 'y', 'z'>,
             kRemovedComponents<"scale", "scale", 'x', 'y', 'z'>,
             kRemovedComponents<"tint", "tint", 'r', 'g', 'b', 'a'>,
             kRemovedComponents<"shader_uniform2", "shader_uniform2", 'x', 'y', 'z', 'w'>);

// The components of the size, the native size and the position under their own names; the scale
// has none for z and the rotation only the angle about z.
constexpr AliasDecl kVisobjMemberAliases[] = {
    {"width", "size", "x"},          {"height", "size", "y"},         {"depth", "size", "z"},
    {"native_width", "native", "x"}, {"native_height", "native", "y"}, {"native_depth", "native", "z"},
    {"x", "position", "x"},          {"y", "position", "y"},          {"z", "position", "z"},
    {"scale_width", "scale", "x"},   {"scale_height", "scale", "y"},  {"angle", "rotation", "z"},
};

// Each family starts again at 0.
constexpr ConstantDecl kVisobjConstants[] = {
    {"depth_off", "int32", ValueDecl::ofSigned(0), "Disables depth testing/writing."},
    {"depth_on", "int32", ValueDecl::ofSigned(1), "Enables depth testing/writing."},
    {"depth_auto", "int32", ValueDecl::ofSigned(2),
     "Depth testing and writing follow the context in which the object is drawn: off by default in "
     "orthographic rendering, on in perspective rendering (through :k:class:`camera<camera>`)."},
    {"cull_none", "int32", ValueDecl::ofSigned(0), "Does no culling, shows both faces."},
    {"cull_back", "int32", ValueDecl::ofSigned(1), "Culls back facing polygons, ones with CW winding."},
    {"cull_front", "int32", ValueDecl::ofSigned(2), "Culls front facing polygons, ones with CCW winding."},
    {"hit_detection_off", "int32", ValueDecl::ofSigned(0)},
    {"hit_detection_object_aabb", "int32", ValueDecl::ofSigned(1)},
    {"hit_detection_object_bb", "int32", ValueDecl::ofSigned(2)},
    {"hit_detection_object_accurate", "int32", ValueDecl::ofSigned(3)},
};

// --- methods ---

constexpr const char kRemovedForTransform[] = "in 6.9, use :k:prop:`transform<visobj.transform>` property instead.";
// Shared by both removed overloads of `hit`, the one that takes a vec2 and the one that takes x
// and y, so that the advice stays the same for either call. Methods carry this text in `note`
// together with the `kRemoved` attribute, whereas removed properties have it in `removal` and are
// marked by the type `void`. The overloads keep their full parameter lists, which is what tells
// the two rows apart.
constexpr const char kRemovedForHit[] = "in 3.4, use global :k:meth:`hit()<globals.hit>` method instead.";

// The two conversions take the vector by pointer and write the result into it.
constexpr MethodDecl kVisobjMethods[] = {
    {.name = "set_focus", .result = "void",
     .documentation = "Gives this object the keyboard focus. Keyboard events such as "
                      ":k:event:`on_key_down<visobj::on_key_down>` go to the focused object and to the global "
                      "level.\n\n"
                      "When the object gains the focus and did not have it, :k:event:`on_focus<visobj::on_focus>` "
                      "and :k:event:`on_focus_gain<visobj::on_focus_gain>` fire on it, and the object that had "
                      "the focus gets :k:event:`on_focus_lost<visobj::on_focus_lost>`."},
    {.name = "focus", .result = "visobj", .documentation = "Returns the object that has the focus, if any.",
     .attributes = kStatic},
    {.name = "clear_focus", .result = "void", .documentation = "Removes the focus from the focused object, if any.",
     .attributes = kStatic},
    {.name = "is_visible", .result = "bool",
     .documentation = "Tests the :k:prop:`visible<visobj.visible>` property of the object and of every parent up "
                      "to the root of the scene tree (``visible`` hides the children without changing their own "
                      "``visible``). It makes at worst as many tests as the object's depth in the tree, and stops "
                      "early at an orphan, at an invisible object or at a parent that is not a visobj.\n\n"
                      "True does not mean that the user sees the object: it may be covered or off screen."},
    {.name = "system_to_local", .result = "bool", .arguments = {{"vec3", "vec"}},
     .documentation = "Converts the screen-space system x and y in ``vec`` into the object's local coordinates, "
                      "in place. For an object inside a 3D world it returns false and leaves the values "
                      "unchanged. z is ignored: the parameter is a vec3 to match "
                      ":k:meth:`local_to_system()<visobj.local_to_system>`."
                      "\n\nCalls :k:meth:`force_update_matrix()<visobj.force_update_matrix>` first.",
     .symbol = "__ZN6engine6visobj15system_to_localEP4vec3"},
    {.name = "local_to_system", .result = "bool", .arguments = {{"vec3", "vec"}},
     .documentation = "Converts the local x, y and z in ``vec`` into the 2D screen-space system coordinate, in "
                      "place."
                      "\n\nCalls :k:meth:`force_update_matrix()<visobj.force_update_matrix>` first.",
     .symbol = "__ZN6engine6visobj15local_to_systemEP4vec3"},
    {.name = "force_update_matrix", .result = "void",
     .documentation = "Computes an up-to-date matrix at once, for events that move objects which other events "
                      "fired in the same frame use."},
    {.name = "force_update_visibility", .result = "void",
     .documentation = "Computes an up-to-date visibility at once, for events that change objects which other "
                      "events fired in the same frame use."},
    {.name = "follow", .result = "void",
     .arguments = {{"path_2d", "path"}, {"real32", "lerp_value"}, {"real32", "delta_angle"}}},
    {.name = "get_model_transform", .result = "transform",
     .documentation = "Computes the current model transform from the position, scale, rotation, orientation and "
                      "origin."},
    {.name = "get_model_matrix", .result = "mat4",
     .documentation = "Computes the current model matrix from the position, scale, rotation, orientation and "
                      "origin."},
    {.name = "set_model_matrix", .result = "void", .arguments = {{"mat4", "mat"}},
     .documentation = "Sets the position, the rotation-orientation and the scale along each local axis from a "
                      "matrix. A skewed matrix gives unexpected results."},
    {.name = "reset_native_height", .result = "void",
     .documentation = "Sets ``native_height`` and ``height`` to zero, as an aid for the editor."},
    {.name = "tl", .result = "vec2",
     .documentation = "Simple top left: (x - origin.x, y - origin.y). Ignores scale and rotation.",
     .attributes = kConstant},
    {.name = "tr", .result = "vec2",
     .documentation = "Simple top right: (x + width - origin.x, y - origin.y). Ignores scale and rotation.",
     .attributes = kConstant},
    {.name = "bl", .result = "vec2",
     .documentation = "Simple bottom left: (x - origin.x, y + height - origin.y). Ignores scale and rotation.",
     .attributes = kConstant},
    {.name = "br", .result = "vec2",
     .documentation = "Simple bottom right: (x + width - origin.x, y + height - origin.y). Ignores scale and "
                      "rotation.",
     .attributes = kConstant},
    {.name = "get_transform", .result = "transform", .note = kRemovedForTransform, .attributes = kRemoved},
    {.name = "set_transform", .result = "void", .arguments = {{"transform", "transform"}},
     .note = kRemovedForTransform, .attributes = kRemoved},
    {.name = "hit", .result = "list", .arguments = {{"vec2", "vec"}}, .note = kRemovedForHit, .attributes = kRemoved},
    {.name = "hit", .result = "list", .arguments = {{"real32", "x"}, {"real32", "y"}}, .note = kRemovedForHit,
     .attributes = kRemoved},
    {.name = "force_update_tint", .result = "void", .note = "in 3.4", .attributes = kRemoved},
    {.name = "force_update_effect", .result = "void", .note = "in 3.4", .attributes = kRemoved},
};

// --- events ---

constexpr const char kKeyDoc[] = "The key code.";
// Used for the `mod` argument of the key events, of `on_mouse_enter` and `on_mouse_move`, and of
// both wheel events. Here the mouse buttons count as state: every button held at that moment is
// part of the sum. The blank line separates a short summary from the details.
constexpr const char kModifiersDoc[] =
    "The modifier flags.\n\n"
    "A sum of the :k:class:`modifier<modifier>` constants for the currently depressed modifiers and mouse buttons.";
// Belongs to `on_mouse_down` and `on_mouse_up` alone, where the button part of `mod` identifies
// the cause of the event instead of the buttons being held. If the right button is pressed while
// the left one is down, `mod` contains the right button; in a following `on_mouse_move` the other
// text applies and both are included. On `on_mouse_up` it is the button just released, although
// that one is no longer down. Swapping the two texts would therefore mislead scripts that test for
// a button.
constexpr const char kButtonModifiersDoc[] =
    "The modifier flags.\n\n"
    "A sum of the :k:class:`modifier<modifier>` constants for the currently depressed keyboard modifiers and the "
    "mouse button that generated the event.";
// Describes `delta` for the vertical and the horizontal wheel event alike, so it leaves open which
// sign means which direction. The argument is an int32 and can be negative.
constexpr const char kWheelDoc[] = "How far the wheel turned; the sign gives the direction.";
// Documents the two gesture events as a whole, not one of their arguments: it goes into
// `documentation` of the row, while the texts above are the third element of an argument. The
// meaning of `rotation` and `zoom` is given next to those arguments.
constexpr const char kTrackPadDoc[] = "OSX track pad only.";

// One slot each, from the end of the stobj table.
constexpr MethodDecl kVisobjEvents[] = {
    {.name = "on_focus", .result = "void", .vTableOffset = 32},
    {.name = "on_focus_gain", .result = "void", .vTableOffset = 40},
    {.name = "on_focus_lost", .result = "void", .vTableOffset = 48},
    {.name = "on_key_down", .result = "void", .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kModifiersDoc}},
     .vTableOffset = 56},
    {.name = "on_key_up", .result = "void", .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kModifiersDoc}},
     .vTableOffset = 64},
    {.name = "on_key_press", .result = "void",
     .arguments = {{"int32", "key", kKeyDoc}, {"int32", "mod", kModifiersDoc},
                   {"uint32", "unicode", "The key unicode character."}},
     .vTableOffset = 72},
    {.name = "on_mouse_enter", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}}, .vTableOffset = 80},
    {.name = "on_mouse_move", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}}, .vTableOffset = 88},
    {.name = "on_mouse_leave", .result = "void",
     .documentation = "Fires when the mouse leaves the object, and only if the object declares "
                      ":k:event:`on_mouse_enter<visobj::on_mouse_enter>`.\n\n"
                      "The global version, fired on the window, needs no ``on_mouse_enter``. On Windows it fires "
                      "as soon as the cursor leaves the window while no button is pressed, but a fast drag can "
                      "leave the window, or leave and come back, without it.",
     .vTableOffset = 96},
    {.name = "on_mouse_down", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kButtonModifiersDoc}}, .vTableOffset = 104},
    {.name = "on_mouse_up", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kButtonModifiersDoc}}, .vTableOffset = 112},
    {.name = "on_mouse_hwheel", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}, {"int32", "delta", kWheelDoc}},
     .vTableOffset = 120},
    {.name = "on_mouse_wheel", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "mod", kModifiersDoc}, {"int32", "delta", kWheelDoc}},
     .vTableOffset = 128},
    {.name = "on_touch_down", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}},
     .vTableOffset = 136},
    {.name = "on_touch_move", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}},
     .vTableOffset = 144},
    {.name = "on_touch_up", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}},
     .vTableOffset = 152},
    {.name = "on_touch_cancel", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "finger"}}, .vTableOffset = 160},
    {.name = "on_pen_hover", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "height"}},
     .vTableOffset = 168},
    {.name = "on_pen_down", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "pressure"}}, .vTableOffset = 176},
    {.name = "on_pen_move", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "pressure"}}, .vTableOffset = 184},
    {.name = "on_pen_up", .result = "void", .arguments = {{"real32", "x"}, {"real32", "y"}}, .vTableOffset = 192},
    {.name = "on_rotate_gesture", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "rotation", "Degrees of rotation clockwise."}},
     .documentation = kTrackPadDoc, .vTableOffset = 200},
    {.name = "on_zoom_gesture", .result = "void",
     .arguments = {{"real32", "x"},
                   {"real32", "y"},
                   {"real32", "zoom",
                    "The relative zoom: the proportional zoom since the prior one. The total zoom is cumulative."}},
     .documentation = kTrackPadDoc, .vTableOffset = 208},
    {.name = "on_transfer_focus", .result = "void", .arguments = {{"visobj", "transferee"}},
     .documentation = "Fires on the object about to lose the focus (the transferer), with the engine's hint of the "
                      "object that should get the focus next, chosen by top-left order. The script decides on any "
                      "rearrangement (clipped regions and the like) and, when ready, calls "
                      ":k:meth:`set_focus()<visobj.set_focus>` on the transferee or on whatever object it judges "
                      "next.\n\n"
                      "A visobj that then receives the focus is moved so that the on-screen keyboard does not hide "
                      "it, after the script has had the chance to adjust clipped regions and scroll panels.",
     .vTableOffset = 216},
};

// `vTableTail` follows from the events: 24 slots of 8 bytes from 32 end at 224, directly after
// `on_transfer_focus` at 216. A new event would take 224 and move the tail to 232, and classes
// that continue the table after `visobj` would have to move with it. The size of 736 is a multiple
// of the alignment of 16, but it does not follow from the rows, whose last field starts at 560.
// `Sealed` stands here in place of the `Lifecycle` flag of `stobj` and `style`. The designated
// initialisers have to keep the order in which `TypeDecl` declares its members.
constexpr TypeDecl kVisobj{
    .name = "visobj",
    .size = 736,
    .alignment = 16,
    .tail = 736,
    .vTableTail = 224,
    .flags = ClassFlag::Sealed | ClassFlag::VTableGetter,
    .properties = kVisobjProperties,
    .memberAliases = kVisobjMemberAliases,
    .constants = kVisobjConstants,
    .methods = kVisobjMethods,
    .events = kVisobjEvents,
    .documentation =
        "All visible objects derive from visobj. An object derived from :k:class:`object<stobj>` but not from "
        "visobj can never show on screen: when the scene tree is rendered only subclasses of visobj are drawn, "
        "and the rendering stops at any other object together with all its children, whatever their type.\n\n"
        "Coordinate system\n"
        "-----------------\n\n"
        "The coordinate system is right-handed, and rotations follow the right-hand rule.\n\n"
        "When the :k:prop:`rotation<visobj.rotation>` property is used, the Euler angles are applied in ZYX order "
        "(Tait-Bryan angles): first the Z rotation, then Y, then X.\n\n"
        "Matrices (:k:class:`mat4<mat4>`) are stored in column-major order.",
};

}  // namespace

// Publishes the one declaration under its unit name. Everything it leads to, including the texts
// joined by the templates, is a compile-time constant with static storage, so the span can be used
// during the initialisation of other globals without depending on the order in which they are set
// up.
constexpr std::span<const TypeDecl> units::visobj{&kVisobj, 1};

}  // namespace type_library
