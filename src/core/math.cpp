// Arithmetic, conversions and exact and approximate comparisons of the math value types.
#include "core/math.h"

#include <bit>
#include <cmath>

namespace core {

namespace {

// The larger frexp exponent of a and b (x = m * 2^e with 0.5 <= |m| < 1), 0 when it is
// negative. frexp leaves the exponent of an infinity or NaN unspecified, so such an operand
// counts as 0 as well. The larger magnitude has the larger exponent, and below 1 every
// exponent counts as 0; at 1 and above the value is a normal double whose frexp exponent is
// its biased exponent field minus 1022.
int toleranceExponent(double a, double b) {
    const double ma = std::isfinite(a) ? std::fabs(a) : 0.0;
    const double mb = std::isfinite(b) ? std::fabs(b) : 0.0;
    const double m = ma > mb ? ma : mb;
    if (m < 1.0) return 0;
    return static_cast<int>((std::bit_cast<uint64_t>(m) >> 52) & 0x7FF) - 1022;
}

// 2^power for the powers the tolerances reach (-50 to 974), built from its exponent field.
double powerOfTwo(int power) {
    return std::bit_cast<double>(static_cast<uint64_t>(power + 1023) << 52);
}

template <typename Real>
bool approxEqualReal(Real a, Real b) {
    if (std::isnan(a) || std::isnan(b)) return false;
    if (std::isinf(a)) return std::isinf(b) && std::signbit(a) == std::signbit(b);
    if (std::isinf(b)) return false;
    // The difference is taken in the operands' own width: two large finite values of opposite
    // sign may overflow to infinity there, which no tolerance reaches.
    return approxTolerance(a, b) >= std::fabs(a - b);
}

// Applies a float operation to every component pair of two vectors.
template <typename Op>
Vec2 componentWise(const Vec2& a, const Vec2& b, Op op) {
    return Vec2(op(a.x, b.x), op(a.y, b.y));
}
template <typename Op>
Vec3 componentWise(const Vec3& a, const Vec3& b, Op op) {
    return Vec3(op(a.x, b.x), op(a.y, b.y), op(a.z, b.z));
}
template <typename Op>
Vec4 componentWise(const Vec4& a, const Vec4& b, Op op) {
    return Vec4(op(a.x, b.x), op(a.y, b.y), op(a.z, b.z), op(a.w, b.w));
}

// Approximate equality of the elements of two float arrays.
bool approxEqualFloats(const float* a, const float* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!approxEqual(a[i], b[i])) return false;
    }
    return true;
}

// Its exact negation, stopping at the first pair that differs.
bool notApproxEqualFloats(const float* a, const float* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (notApproxEqual(a[i], b[i])) return true;
    }
    return false;
}

// The length of the upper three elements of a matrix column. The squares are summed in
// double so that columns with elements beyond about 1.8e19 do not overflow to infinity.
float columnLength(const Mat4& m, int column) {
    const double a = m.M[4 * column];
    const double b = m.M[4 * column + 1];
    const double c = m.M[4 * column + 2];
    return static_cast<float>(std::sqrt(a * a + b * b + c * c));
}

}  // namespace

// ---- reals ----

float approxTolerance(float a, float b) {
    return static_cast<float>(powerOfTwo(toleranceExponent(a, b) - 21));
}

double approxTolerance(double a, double b) {
    return powerOfTwo(toleranceExponent(a, b) - 50);
}

bool approxEqual(float a, float b) { return approxEqualReal(a, b); }
bool approxEqual(double a, double b) { return approxEqualReal(a, b); }

// ---- vectors ----

Vec3::Vec3(const Color& color)
    : x(color.red / 255.0f), y(color.green / 255.0f), z(color.blue / 255.0f) {}

Vec4::Vec4(const Quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}

Vec4::Vec4(const Color& color)
    : x(color.red / 255.0f), y(color.green / 255.0f), z(color.blue / 255.0f), w(color.alpha / 255.0f) {}

// Each "not approximately equal" is the exact negation of its twin and stops at the first
// component pair that differs.
bool Vec2::approxEqual(const Vec2& o) const { return core::approxEqual(x, o.x) && core::approxEqual(y, o.y); }
bool Vec2::notApproxEqual(const Vec2& o) const {
    return core::notApproxEqual(x, o.x) || core::notApproxEqual(y, o.y);
}
bool Vec3::approxEqual(const Vec3& o) const {
    return core::approxEqual(x, o.x) && core::approxEqual(y, o.y) && core::approxEqual(z, o.z);
}
bool Vec3::notApproxEqual(const Vec3& o) const {
    return core::notApproxEqual(x, o.x) || core::notApproxEqual(y, o.y) || core::notApproxEqual(z, o.z);
}
bool Vec4::approxEqual(const Vec4& o) const {
    return core::approxEqual(x, o.x) && core::approxEqual(y, o.y) && core::approxEqual(z, o.z) &&
           core::approxEqual(w, o.w);
}
bool Vec4::notApproxEqual(const Vec4& o) const {
    return core::notApproxEqual(x, o.x) || core::notApproxEqual(y, o.y) || core::notApproxEqual(z, o.z) ||
           core::notApproxEqual(w, o.w);
}

namespace {
constexpr auto kAdd = [](float a, float b) { return a + b; };
constexpr auto kSubtract = [](float a, float b) { return a - b; };
constexpr auto kMultiply = [](float a, float b) { return a * b; };
constexpr auto kDivide = [](float a, float b) { return a / b; };
constexpr auto kRemainder = [](float a, float b) { return std::fmod(a, b); };
}  // namespace

Vec2 operator+(const Vec2& a, const Vec2& b) { return componentWise(a, b, kAdd); }
Vec2 operator-(const Vec2& a, const Vec2& b) { return componentWise(a, b, kSubtract); }
Vec2 operator*(const Vec2& a, const Vec2& b) { return componentWise(a, b, kMultiply); }
Vec2 operator/(const Vec2& a, const Vec2& b) { return componentWise(a, b, kDivide); }
Vec2 operator%(const Vec2& a, const Vec2& b) { return componentWise(a, b, kRemainder); }
Vec3 operator+(const Vec3& a, const Vec3& b) { return componentWise(a, b, kAdd); }
Vec3 operator-(const Vec3& a, const Vec3& b) { return componentWise(a, b, kSubtract); }
Vec3 operator*(const Vec3& a, const Vec3& b) { return componentWise(a, b, kMultiply); }
Vec3 operator/(const Vec3& a, const Vec3& b) { return componentWise(a, b, kDivide); }
Vec3 operator%(const Vec3& a, const Vec3& b) { return componentWise(a, b, kRemainder); }
Vec4 operator+(const Vec4& a, const Vec4& b) { return componentWise(a, b, kAdd); }
Vec4 operator-(const Vec4& a, const Vec4& b) { return componentWise(a, b, kSubtract); }
Vec4 operator*(const Vec4& a, const Vec4& b) { return componentWise(a, b, kMultiply); }
Vec4 operator/(const Vec4& a, const Vec4& b) { return componentWise(a, b, kDivide); }
Vec4 operator%(const Vec4& a, const Vec4& b) { return componentWise(a, b, kRemainder); }

// ---- quaternions ----

Quat Quat::operator+(const Quat& o) const { return Quat(x + o.x, y + o.y, z + o.z, w + o.w); }
Quat Quat::operator-(const Quat& o) const { return Quat(x - o.x, y - o.y, z - o.z, w - o.w); }

Quat Quat::operator*(const Quat& o) const {
    return Quat(w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z);
}

bool Quat::approxEqual(const Quat& o) const {
    return core::approxEqual(x, o.x) && core::approxEqual(y, o.y) && core::approxEqual(z, o.z) &&
           core::approxEqual(w, o.w);
}
bool Quat::notApproxEqual(const Quat& o) const {
    return core::notApproxEqual(x, o.x) || core::notApproxEqual(y, o.y) || core::notApproxEqual(z, o.z) ||
           core::notApproxEqual(w, o.w);
}

Mat4 Quat::toMat4(const Vec3& t) const {
    Mat4 m(false);
    float* M = m.M;
    M[0] = 1.0f - 2.0f * (y * y + z * z);
    M[1] = 2.0f * (x * y + w * z);
    M[2] = 2.0f * (x * z - w * y);
    M[3] = 0.0f;
    M[4] = 2.0f * (x * y - w * z);
    M[5] = 1.0f - 2.0f * (x * x + z * z);
    M[6] = 2.0f * (y * z + w * x);
    M[7] = 0.0f;
    M[8] = 2.0f * (x * z + w * y);
    M[9] = 2.0f * (y * z - w * x);
    M[10] = 1.0f - 2.0f * (x * x + y * y);
    M[11] = 0.0f;
    M[12] = t.x;
    M[13] = t.y;
    M[14] = t.z;
    M[15] = 1.0f;
    return m;
}

// ---- matrices ----

Mat4& Mat4::operator=(const Transform& transform) { return *this = transform.toMat4(); }

Mat4 Mat4::operator+(const Mat4& other) const {
    Mat4 result(false);
    for (int i = 0; i < 16; ++i) result.M[i] = M[i] + other.M[i];
    return result;
}

Mat4 Mat4::operator-(const Mat4& other) const {
    Mat4 result(false);
    for (int i = 0; i < 16; ++i) result.M[i] = M[i] - other.M[i];
    return result;
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 result(false);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += M[4 * k + r] * other.M[4 * c + k];
            result.M[4 * c + r] = sum;
        }
    }
    return result;
}

bool Mat4::operator==(const Mat4& other) const {
    for (int i = 0; i < 16; ++i) {
        if (!(M[i] == other.M[i])) return false;
    }
    return true;
}

bool Mat4::approxEqual(const Mat4& other) const { return approxEqualFloats(M, other.M, 16); }
bool Mat4::notApproxEqual(const Mat4& other) const { return notApproxEqualFloats(M, other.M, 16); }

void Mat4::scale(const Vec3& s) {
    const float factors[3] = {s.x, s.y, s.z};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) M[4 * c + r] *= factors[c];
    }
}

// ---- transforms ----

Transform::Transform(const Mat4& matrix)
    : translation(matrix.M[12], matrix.M[13], matrix.M[14]),
      scale(columnLength(matrix, 0), columnLength(matrix, 1), columnLength(matrix, 2)) {
    // A (nearly) collapsed axis leaves no rotation to recover.
    if (std::fabs(scale.x) < 1e-6 || std::fabs(scale.y) < 1e-6 || std::fabs(scale.z) < 1e-6) {
        rotation = Quat();
        return;
    }
    Mat4 copy = matrix;
    copy.scale(Vec3(1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z));
    const float* M = copy.M;
    // Each branch divides by the largest of the four quaternion components it can recover
    // from the diagonal, so the divisor of a rotation matrix is never small.
    const float trace = M[0] + M[5] + M[10];
    if (trace > 0.0f) {
        const float k = 0.5f / std::sqrt(trace + 1.0f);
        rotation = Quat((M[6] - M[9]) * k, (M[8] - M[2]) * k, (M[1] - M[4]) * k, 0.25f / k);
    } else if (M[0] > M[5] && M[0] > M[10]) {
        const float k = 2.0f * std::sqrt(1.0f + M[0] - M[5] - M[10]);
        rotation = Quat(0.25f * k, (M[1] + M[4]) / k, (M[8] + M[2]) / k, (M[6] - M[9]) / k);
    } else if (M[5] > M[10]) {
        const float k = 2.0f * std::sqrt(1.0f + M[5] - M[0] - M[10]);
        rotation = Quat((M[1] + M[4]) / k, 0.25f * k, (M[6] + M[9]) / k, (M[8] - M[2]) / k);
    } else {
        const float k = 2.0f * std::sqrt(1.0f + M[10] - M[0] - M[5]);
        rotation = Quat((M[8] + M[2]) / k, (M[6] + M[9]) / k, 0.25f * k, (M[1] - M[4]) / k);
    }
}

bool Transform::approxEqual(const Transform& other) const {
    return translation.approxEqual(other.translation) && rotation.approxEqual(other.rotation) &&
           scale.approxEqual(other.scale);
}

bool Transform::notApproxEqual(const Transform& other) const {
    return translation.notApproxEqual(other.translation) || rotation.notApproxEqual(other.rotation) ||
           scale.notApproxEqual(other.scale);
}

Mat4 Transform::toMat4() const {
    Mat4 m = rotation.toMat4(translation);
    m.scale(scale);
    return m;
}

// ---- vertices ----

bool Vertex::approxEqual(const Vertex& other) const {
    return position.approxEqual(other.position) && color == other.color &&
           texcoord0.approxEqual(other.texcoord0) && normal.approxEqual(other.normal) &&
           tangent.approxEqual(other.tangent) && binormal.approxEqual(other.binormal) &&
           bone_weights == other.bone_weights && bone_indices == other.bone_indices;
}

bool Vertex::notApproxEqual(const Vertex& other) const {
    return position.notApproxEqual(other.position) || color != other.color ||
           texcoord0.notApproxEqual(other.texcoord0) || normal.notApproxEqual(other.normal) ||
           tangent.notApproxEqual(other.tangent) || binormal.notApproxEqual(other.binormal) ||
           bone_weights != other.bone_weights || bone_indices != other.bone_indices;
}

}  // namespace core
