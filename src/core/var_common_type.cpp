// The common operand type of two variant type codes.
#include <cstdint>

#include "core/var.h"

namespace core {
namespace {

// Row: the left operand's type code, column: the right one's; 0 where the pair has none. The
// table is symmetric. Null yields to the other type; text absorbs everything but data; numbers
// widen (to a signed type when either side is signed, to a real when either is real) and
// spread into vectors. bool pairs only with the types that have a truth test, so a comparison
// such as false == <any matrix> never takes place in a type the matrix cannot be read as.
constexpr uint8_t kCommonTypes[Var::kTypeCount][Var::kTypeCount] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},  // null
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 13, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0},  // bool
    {2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // uint8
    {3, 1, 3, 3, 5, 5, 7, 7, 9, 9, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // int8
    {4, 1, 4, 5, 4, 5, 6, 7, 8, 9, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // uint16
    {5, 1, 5, 5, 5, 5, 7, 7, 9, 9, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // int16
    {6, 1, 6, 7, 6, 7, 6, 7, 8, 9, 10, 11, 0, 13, 0, 0, 16, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // uint32
    {7, 1, 7, 7, 7, 7, 7, 7, 9, 9, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // int32
    {8, 1, 8, 9, 8, 9, 8, 9, 8, 9, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // uint64
    {9, 1, 9, 9, 9, 9, 9, 9, 9, 9, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // int64
    {10, 1, 10, 10, 10, 10, 10, 10, 10, 10, 10, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // real32
    {11, 1, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // real64
    {12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // object
    {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 17, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13},  // string
    {14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 14, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // list
    {15, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 15, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // map
    {16, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 13, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // color
    {17, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // data
    {18, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // datetime
    {19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 19, 0, 0, 0, 0, 0, 0, 0, 19},  // mat4
    {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0},  // quat
    {21, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0},  // uuid
    {22, 0, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 22, 23, 24, 0, 0, 0},  // vec2
    {23, 0, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 23, 23, 24, 0, 0, 0},  // vec3
    {24, 0, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 24, 24, 24, 0, 0, 0},  // vec4
    {25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 25, 0, 0},  // vertex
    {26, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 26, 0},  // xml_node
    {27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 0, 0, 19, 0, 0, 0, 0, 0, 0, 0, 27},  // transform
};

constexpr bool isSymmetric() {
    for (uint32_t row = 0; row < Var::kTypeCount; ++row)
        for (uint32_t column = 0; column < Var::kTypeCount; ++column)
            if (kCommonTypes[row][column] != kCommonTypes[column][row]) return false;
    return true;
}
static_assert(isSymmetric(), "the common type must not depend on the order of the operands");

}  // namespace

uint32_t Var::commonType(uint32_t left, uint32_t right) {
    if (left >= kTypeCount || right >= kTypeCount) return Null;
    return kCommonTypes[left][right];
}

}  // namespace core
