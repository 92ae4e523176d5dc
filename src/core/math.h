// The math value types of the scripting language (vectors, quaternions, 4x4 matrices,
// transforms and mesh vertices) and the tolerance rule by which reals compare approximately.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/color.h"

namespace core {

// Approximate comparison of reals. The tolerance is absolute below 1 in magnitude (2^-21 for
// float, 2^-50 for double) and grows with the binary exponent of the larger operand above
// that, so large values compare with the same relative precision. NaN is never approximately
// equal to anything; two infinities are equal when their signs are.

// 2^(e - 21) where e is the larger frexp exponent of a and b, counted as 0 when negative;
// computed in double and rounded to float. A NaN or infinite operand counts with exponent 0.
float approxTolerance(float a, float b);
// 2^(e - 50), with e as for floats.
double approxTolerance(double a, double b);

bool approxEqual(float a, float b);
bool approxEqual(double a, double b);
// The exact negation of approxEqual: true for any NaN operand.
inline bool notApproxEqual(float a, float b) { return !approxEqual(a, b); }
inline bool notApproxEqual(double a, double b) { return !approxEqual(a, b); }

struct Vec3;
struct Vec4;
struct Quat;
struct Mat4;
struct Transform;

// The vectors convert into one another component by component in the order x, y, z, w:
// components that the source lacks become 0 and surplus ones are dropped.

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    explicit Vec2(const Vec3& v);
    explicit Vec2(const Vec4& v);

    // Exact equality: a NaN component makes it false.
    bool operator==(const Vec2& other) const = default;
    bool approxEqual(const Vec2& other) const;
    bool notApproxEqual(const Vec2& other) const;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    explicit Vec3(const Vec2& v) : x(v.x), y(v.y) {}
    explicit Vec3(const Vec4& v);
    // The red, green and blue channels as fractions of 255.
    explicit Vec3(const Color& color);

    bool operator==(const Vec3& other) const = default;
    bool approxEqual(const Vec3& other) const;
    bool notApproxEqual(const Vec3& other) const;
};

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vec4() = default;
    Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w is 0 here, not 1: these are plain component copies, not homogeneous points.
    explicit Vec4(const Vec2& v) : x(v.x), y(v.y) {}
    explicit Vec4(const Vec3& v) : x(v.x), y(v.y), z(v.z) {}
    // The quaternion's components unchanged.
    explicit Vec4(const Quat& q);
    // The red, green, blue and alpha channels as fractions of 255.
    explicit Vec4(const Color& color);

    bool operator==(const Vec4& other) const = default;
    bool approxEqual(const Vec4& other) const;
    bool notApproxEqual(const Vec4& other) const;
};

inline Vec2::Vec2(const Vec3& v) : x(v.x), y(v.y) {}
inline Vec2::Vec2(const Vec4& v) : x(v.x), y(v.y) {}
inline Vec3::Vec3(const Vec4& v) : x(v.x), y(v.y), z(v.z) {}

// Component-wise arithmetic in 32-bit floats; % is the floating remainder with the sign of
// the dividend (fmodf). Division and remainder by a zero component follow IEEE rules.
Vec2 operator+(const Vec2& a, const Vec2& b);
Vec2 operator-(const Vec2& a, const Vec2& b);
Vec2 operator*(const Vec2& a, const Vec2& b);
Vec2 operator/(const Vec2& a, const Vec2& b);
Vec2 operator%(const Vec2& a, const Vec2& b);
Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, const Vec3& b);
Vec3 operator/(const Vec3& a, const Vec3& b);
Vec3 operator%(const Vec3& a, const Vec3& b);
Vec4 operator+(const Vec4& a, const Vec4& b);
Vec4 operator-(const Vec4& a, const Vec4& b);
Vec4 operator*(const Vec4& a, const Vec4& b);
Vec4 operator/(const Vec4& a, const Vec4& b);
Vec4 operator%(const Vec4& a, const Vec4& b);

// A quaternion with the vector part first and the scalar part w last. It is never normalised
// behind the caller's back.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity rotation (0, 0, 0, 1).
    Quat() = default;
    Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    Quat operator+(const Quat& other) const;
    Quat operator-(const Quat& other) const;
    // Hamilton product: this rotation applied after the other one.
    Quat operator*(const Quat& other) const;

    bool operator==(const Quat& other) const = default;
    bool approxEqual(const Quat& other) const;
    bool notApproxEqual(const Quat& other) const;

    // The rotation matrix of this quaternion (taken as it is, not normalised) with the
    // translation in column 3.
    Mat4 toMat4(const Vec3& translation) const;
};

// A 4x4 matrix in column-major storage: element (row r, column c) is M[4c + r], and M[12],
// M[13], M[14] hold the translation.
struct alignas(16) Mat4 {
    float M[16];

    // The identity matrix.
    Mat4() : Mat4(true) {}
    // With identity false the elements are left unset, for callers that write all sixteen.
    explicit Mat4(bool identity) {
        if (identity) {
            for (int i = 0; i < 16; ++i) M[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        }
    }

    Mat4(const Mat4&) = default;
    Mat4& operator=(const Mat4&) = default;
    // The matrix of the transform (Transform::toMat4).
    Mat4& operator=(const Transform& transform);

    Mat4 operator+(const Mat4& other) const;
    Mat4 operator-(const Mat4& other) const;
    // The matrix product of this matrix by the other: the other's transformation applies first.
    Mat4 operator*(const Mat4& other) const;

    bool operator==(const Mat4& other) const;
    bool approxEqual(const Mat4& other) const;
    bool notApproxEqual(const Mat4& other) const;

    // Multiplies the upper three elements of columns 0, 1 and 2 by s.x, s.y and s.z; the
    // fourth row and the fourth column are unchanged.
    void scale(const Vec3& s);
};

// Translation, rotation and scale, applied to a point in the order scale, rotation,
// translation. Each member starts on a 16-byte boundary, as the type library lays it out.
struct alignas(16) Transform {
    alignas(16) Vec3 translation;
    alignas(16) Quat rotation;
    alignas(16) Vec3 scale{1.0f, 1.0f, 1.0f};

    // The identity transform.
    Transform() = default;
    Transform(const Vec3& translation_, const Quat& rotation_, const Vec3& scale_)
        : translation(translation_), rotation(rotation_), scale(scale_) {}
    // Decomposes a matrix into translation, rotation and scale. The fourth row is not read;
    // a first-three-column length below 1e-6 gives the identity rotation.
    explicit Transform(const Mat4& matrix);

    bool operator==(const Transform& other) const = default;
    bool approxEqual(const Transform& other) const;
    bool notApproxEqual(const Transform& other) const;

    // Translation times rotation times scale.
    Mat4 toMat4() const;
};

// One mesh vertex. The default vertex is opaque white at the origin with the normal (0, 0, 1),
// tangent (1, 0, 0), binormal (0, -1, 0) and its full weight on bone 0.
struct Vertex {
    Vec3 position;
    Color color;
    Vec2 texcoord0;
    Vec3 normal{0.0f, 0.0f, 1.0f};
    Vec3 tangent{1.0f, 0.0f, 0.0f};
    Vec3 binormal{0.0f, -1.0f, 0.0f};
    std::array<uint8_t, 4> bone_weights{255, 0, 0, 0};
    std::array<uint8_t, 4> bone_indices{0, 0, 0, 0};

    Vertex() { color.fromUInt32(0xFFFFFFFFu); }

    bool operator==(const Vertex& other) const = default;
    // The real components compare approximately; the colour and the bone bytes exactly.
    bool approxEqual(const Vertex& other) const;
    bool notApproxEqual(const Vertex& other) const;
};

// The layouts the type library publishes for the script types of the same names, and which
// the variant copies as bytes (vectors, quaternions) or keeps in blocks of its own (matrices
// aligned to 16, vertices to 4, transforms to 16).
static_assert(sizeof(Vec2) == 8 && alignof(Vec2) == 4 && offsetof(Vec2, y) == 4);
static_assert(sizeof(Vec3) == 12 && alignof(Vec3) == 4 && offsetof(Vec3, z) == 8);
static_assert(sizeof(Vec4) == 16 && alignof(Vec4) == 4 && offsetof(Vec4, w) == 12);
static_assert(sizeof(Quat) == 16 && alignof(Quat) == 4 && offsetof(Quat, w) == 12);
static_assert(sizeof(Mat4) == 64 && alignof(Mat4) == 16);
static_assert(sizeof(Transform) == 48 && alignof(Transform) == 16);
static_assert(offsetof(Transform, translation) == 0 && offsetof(Transform, rotation) == 16 &&
              offsetof(Transform, scale) == 32);
static_assert(sizeof(Vertex) == 68 && alignof(Vertex) == 4);
static_assert(offsetof(Vertex, position) == 0 && offsetof(Vertex, color) == 12 &&
              offsetof(Vertex, texcoord0) == 16 && offsetof(Vertex, normal) == 24 &&
              offsetof(Vertex, tangent) == 36 && offsetof(Vertex, binormal) == 48 &&
              offsetof(Vertex, bone_weights) == 60 && offsetof(Vertex, bone_indices) == 64);
static_assert(std::is_trivially_copyable_v<Vec2> && std::is_trivially_copyable_v<Vec3> &&
              std::is_trivially_copyable_v<Vec4> && std::is_trivially_copyable_v<Quat> &&
              std::is_trivially_copyable_v<Mat4> && std::is_trivially_copyable_v<Transform> &&
              std::is_trivially_copyable_v<Vertex>);

}  // namespace core
