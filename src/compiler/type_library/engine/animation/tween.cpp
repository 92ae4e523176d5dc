// The declaration of the engine class `tween`: the easing curves that the tween statement names,
// where a bare name stands for the constant of this class. It only holds constants, so it is
// sealed, has no lifecycle members and adds nothing to the layout of its base; the class and its
// constants carry no documentation.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

constexpr auto easing = uint32Constant;

// Ten families of four variants (in, out, in-out, out-in) at consecutive values from 2, then the
// curves; the older names (uniform, ease_*, *_both) repeat the value of the curve they stand for.
constexpr ConstantDecl kTweenConstants[] = {
    easing("none", 0), easing("linear", 1), easing("uniform", 1),
    easing("quad_in", 2), easing("quad_out", 3), easing("quad_in_out", 4), easing("quad_out_in", 5),
    easing("ease_in", 2), easing("ease_out", 3), easing("ease_both", 4),
    easing("cubic_in", 6), easing("cubic_out", 7), easing("cubic_in_out", 8), easing("cubic_out_in", 9),
    easing("quart_in", 10), easing("quart_out", 11), easing("quart_in_out", 12), easing("quart_out_in", 13),
    easing("ease_in_strong", 10), easing("ease_out_strong", 11), easing("ease_both_strong", 12),
    easing("quint_in", 14), easing("quint_out", 15), easing("quint_in_out", 16), easing("quint_out_in", 17),
    easing("sine_in", 18), easing("sine_out", 19), easing("sine_in_out", 20), easing("sine_out_in", 21),
    easing("expo_in", 22), easing("expo_out", 23), easing("expo_in_out", 24), easing("expo_out_in", 25),
    easing("circ_in", 26), easing("circ_out", 27), easing("circ_in_out", 28), easing("circ_out_in", 29),
    easing("elastic_in", 30), easing("elastic_out", 31), easing("elastic_in_out", 32), easing("elastic_out_in", 33),
    easing("elastic_both", 32),
    easing("back_in", 34), easing("back_out", 35), easing("back_in_out", 36), easing("back_out_in", 37),
    easing("back_both", 36),
    easing("bounce_in", 38), easing("bounce_out", 39), easing("bounce_in_out", 40), easing("bounce_out_in", 41),
    easing("bounce_both", 40),
    easing("curve_in", 42), easing("curve_out", 43), easing("curve_sine", 44), easing("curve_cosine", 45),
};

constexpr TypeDecl kTween{
    .name = "tween",
    .size = 136,
    .alignment = 8,
    .tail = 136,
    .vTableTail = 32,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .constants = kTweenConstants,
};

}  // namespace

constexpr std::span<const TypeDecl> units::tween{&kTween, 1};

}  // namespace type_library
