// The JSON-like text forms of the math value types (see core/text_style.h). Kept apart from
// core/math.h so that the math types stay free of the text layer.
#pragma once

#include <cstdint>

#include "core/math.h"
#include "core/string.h"

namespace core {

class TextStyle;

// Written at the level the style was made for. vec2, vec3, vec4 and quat follow the style's
// `structures`; a mat4 is always an array of its 16 elements in storage order, a transform and
// a vertex always objects.
String toJson(const Vec2& value, const TextStyle& style);
String toJson(const Vec3& value, const TextStyle& style);
String toJson(const Vec4& value, const TextStyle& style);
String toJson(const Quat& value, const TextStyle& style);
String toJson(const Mat4& value, const TextStyle& style);
String toJson(const Transform& value, const TextStyle& style);
String toJson(const Vertex& value, const TextStyle& style);

// The same with a style built from the five options (see TextStyle::TextStyle).
String toJson(const Vec2& value, int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
              uint32_t spaces);
String toJson(const Vec3& value, int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
              uint32_t spaces);
String toJson(const Vec4& value, int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
              uint32_t spaces);
String toJson(const Quat& value, int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
              uint32_t spaces);
String toJson(const Mat4& value, int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
              uint32_t spaces);
String toJson(const Transform& value, int32_t indentSize, uint32_t newLines, uint32_t structures,
              uint32_t invalidKeys, uint32_t spaces);
String toJson(const Vertex& value, int32_t indentSize, uint32_t newLines, uint32_t structures, uint32_t invalidKeys,
              uint32_t spaces);

// One line, a space after every colon and comma: the options 0, 2, 0, 0, 6.
String toString(const Vec2& value);
String toString(const Vec3& value);
String toString(const Vec4& value);
String toString(const Quat& value);
String toString(const Mat4& value);
String toString(const Transform& value);
String toString(const Vertex& value);

}  // namespace core
