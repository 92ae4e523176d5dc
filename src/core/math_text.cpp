// The JSON-like text forms of the math value types.
#include "core/math_text.h"

#include <initializer_list>

#include "core/color.h"
#include "core/impl/json_text.h"
#include "core/text_style.h"

namespace core {
namespace {

using json_text::component;

// %{1} indentation unit, %{2} separator, %{3} colon, %{4} line break of the current level,
// %{5} onward the parts.
String fill(const char* form, const TextStyle& style, std::initializer_list<String> parts) {
    // The order of the arg calls sets the numbering: the four style texts must come first, and the
    // parts then follow from %{5} in list order. The braces in String{form} matter too, since with
    // parentheses this line would declare a function.
    string::Formatter formatter(String{form});
    formatter.arg(style.indent).arg(style.separator).arg(style.colon).arg(style.newline);
    for (const String& part : parts) formatter.arg(part);
    return formatter.toString();
}

// Each entry starts with %{4}%{1}, while the closing bracket follows %{4} alone and so stands one
// unit less deep. With empty line breaks and indentation, ", " as separator and ": " as colon,
// component texts 1 and 2 give {"x": 1, "y": 2}.
const char kVec2Object[] = "{%{4}%{1}\"x\"%{3}%{5}%{2}%{4}%{1}\"y\"%{3}%{6}%{4}}";
const char kVec2Array[] = "[%{4}%{1}%{5}%{2}%{4}%{1}%{6}%{4}]";
const char kVec3Object[] = "{%{4}%{1}\"x\"%{3}%{5}%{2}%{4}%{1}\"y\"%{3}%{6}%{2}%{4}%{1}\"z\"%{3}%{7}%{4}}";
const char kVec3Array[] = "[%{4}%{1}%{5}%{2}%{4}%{1}%{6}%{2}%{4}%{1}%{7}%{4}]";
const char kVec4Object[] =
    "{%{4}%{1}\"x\"%{3}%{5}%{2}%{4}%{1}\"y\"%{3}%{6}%{2}%{4}%{1}\"z\"%{3}%{7}%{2}%{4}%{1}\"w\"%{3}%{8}%{4}}";
const char kVec4Array[] = "[%{4}%{1}%{5}%{2}%{4}%{1}%{6}%{2}%{4}%{1}%{7}%{2}%{4}%{1}%{8}%{4}]";
// Elements M[0] to M[15] land in %{5} to %{20}, so each run of four is a matrix column and the
// translation appears in %{17} to %{19}.
const char kMat4[] =
    "[%{4}%{1}%{5}%{2}%{4}%{1}%{6}%{2}%{4}%{1}%{7}%{2}%{4}%{1}%{8}%{2}%{4}%{1}%{9}%{2}%{4}%{1}%{10}%{2}%{4}%{1}%{11}"
    "%{2}%{4}%{1}%{12}%{2}%{4}%{1}%{13}%{2}%{4}%{1}%{14}%{2}%{4}%{1}%{15}%{2}%{4}%{1}%{16}%{2}%{4}%{1}%{17}%{2}%{4}"
    "%{1}%{18}%{2}%{4}%{1}%{19}%{2}%{4}%{1}%{20}%{4}]";
const char kTransform[] =
    "{%{4}%{1}\"translation\"%{3}%{5}%{2}%{4}%{1}\"rotation\"%{3}%{6}%{2}%{4}%{1}\"scale\"%{3}%{7}%{4}}";
// The two bone arrays are spelled out here at this level's line break, so their entries need %{1}
// twice and their closing brackets once. They stay arrays whatever the style's structures say.
const char kVertex[] =
    "{%{4}%{1}\"position\"%{3}%{5}%{2}%{4}%{1}\"color\"%{3}\"#%{6}\"%{2}%{4}%{1}\"texcoord0\"%{3}%{7}%{2}%{4}%{1}"
    "\"normal\"%{3}%{8}%{2}%{4}%{1}\"tangent\"%{3}%{9}%{2}%{4}%{1}\"binormal\"%{3}%{10}%{2}%{4}%{1}\"bone_weights\""
    "%{3}[%{4}%{1}%{1}%{11}%{2}%{4}%{1}%{1}%{12}%{2}%{4}%{1}%{1}%{13}%{2}%{4}%{1}%{1}%{14}%{4}%{1}]%{2}%{4}%{1}"
    "\"bone_indices\"%{3}[%{4}%{1}%{1}%{15}%{2}%{4}%{1}%{1}%{16}%{2}%{4}%{1}%{1}%{17}%{2}%{4}%{1}%{1}%{18}%{4}%{1}]"
    "%{4}}";

// x, y, z, w of a vec4 or a quaternion.
String fourComponents(float x, float y, float z, float w, const TextStyle& style) {
    // Only StructuresAsArrays selects the bracket form; any other value gives the object with
    // named members.
    const char* form = style.structures == TextStyle::StructuresAsArrays ? kVec4Array : kVec4Object;
    return fill(form, style, {component(x, style), component(y, style), component(z, style), component(w, style)});
}

// uint8_t is normally a character type, so the cast makes sure the byte is passed on as a number:
// 255 and not a character.
String byteText(uint8_t value) { return String::number(static_cast<unsigned>(value)); }

}  // namespace

String toJson(const Vec2& value, const TextStyle& style) {
    const char* form = style.structures == TextStyle::StructuresAsArrays ? kVec2Array : kVec2Object;
    return fill(form, style, {component(value.x, style), component(value.y, style)});
}

String toJson(const Vec3& value, const TextStyle& style) {
    const char* form = style.structures == TextStyle::StructuresAsArrays ? kVec3Array : kVec3Object;
    return fill(form, style, {component(value.x, style), component(value.y, style), component(value.z, style)});
}

String toJson(const Vec4& value, const TextStyle& style) {
    return fourComponents(value.x, value.y, value.z, value.w, style);
}

String toJson(const Quat& value, const TextStyle& style) {
    return fourComponents(value.x, value.y, value.z, value.w, style);
}

String toJson(const Mat4& value, const TextStyle& style) {
    // Takes the same four leading arguments as fill, but appends the elements in a loop instead of
    // listing sixteen parts.
    string::Formatter formatter(String{kMat4});
    formatter.arg(style.indent).arg(style.separator).arg(style.colon).arg(style.newline);
    for (float element : value.M) formatter.arg(component(element, style));
    return formatter.toString();
}

String toJson(const Transform& value, const TextStyle& style) {
    // The members are complete texts before they are inserted, so their inner line breaks must
    // already come from the deeper level; the outer braces keep the level of style.
    const TextStyle deeper = style.nested();
    return fill(kTransform, style,
                {toJson(value.translation, deeper), toJson(value.rotation, deeper), toJson(value.scale, deeper)});
}

String toJson(const Vertex& value, const TextStyle& style) {
    const TextStyle deeper = style.nested();
    // The form supplies its own # before %{6}, so the first two characters of the colour text are
    // cut off. substr throws std::out_of_range if the text is shorter than that.
    const std::string packed = Color::toString(value.color).toStdString();
    // The order must match kVertex: %{5} to %{10} run from position to binormal, %{11} to %{14}
    // are the weights and %{15} to %{18} the indices.
    return fill(kVertex, style,
                {toJson(value.position, deeper), String(packed.substr(2)), toJson(value.texcoord0, deeper),
                 toJson(value.normal, deeper), toJson(value.tangent, deeper), toJson(value.binormal, deeper),
                 byteText(value.bone_weights[0]), byteText(value.bone_weights[1]), byteText(value.bone_weights[2]),
                 byteText(value.bone_weights[3]), byteText(value.bone_indices[0]), byteText(value.bone_indices[1]),
                 byteText(value.bone_indices[2]), byteText(value.bone_indices[3])});
}

// toString goes through the five-option overload defined just above it, so both end in the type's
// TextStyle overload.
#define KESTRO_MATH_TEXT_OVERLOADS(Type)                                                                      \
    String toJson(const Type& value, int32_t indentSize, uint32_t newLines, uint32_t structures,             \
                  uint32_t invalidKeys, uint32_t spaces) {                                                    \
        return toJson(value, TextStyle(indentSize, newLines, structures, invalidKeys, spaces));               \
    }                                                                                                          \
    String toString(const Type& value) { return toJson(value, 0, 2, 0, 0, 6); }

KESTRO_MATH_TEXT_OVERLOADS(Vec2)
KESTRO_MATH_TEXT_OVERLOADS(Vec3)
KESTRO_MATH_TEXT_OVERLOADS(Vec4)
KESTRO_MATH_TEXT_OVERLOADS(Quat)
KESTRO_MATH_TEXT_OVERLOADS(Mat4)
KESTRO_MATH_TEXT_OVERLOADS(Transform)
KESTRO_MATH_TEXT_OVERLOADS(Vertex)

#undef KESTRO_MATH_TEXT_OVERLOADS

}  // namespace core
