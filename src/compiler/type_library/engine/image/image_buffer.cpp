// The declaration of the engine class `image_buffer`: an image held in main memory, the base of
// the engine's image-processing classes. Its drawing state (stroke, brush, font) is a row of fields,
// its pixel format is read through the engine; 175 constants name the error codes, scale filters,
// stroke caps and joins, brush and blend modes, barcode and pixel formats, the opcodes of its pixel
// programs and the blob visualise modes. About a hundred methods resize, save, read codes from,
// draw into, filter and stamp the buffer. The engine makes image buffers and the classes below it,
// so this class has no generated constructors or destructor, and it is sealed.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// --- the class text ---

constexpr const char kImageBufferDoc[] =
    "The image_buffer is the base class of the image-processing classes :k:class:`image_source<image_source>`, "
    ":k:class:`webcam_source<webcam_source>`, :k:class:`lottie_source<lottie_source>`, "
    ":k:class:`barcode_filter<barcode_filter>` and :k:class:`qrcode_filter<qrcode_filter>`.\n\n"
    "An image buffer lives in main memory, not in GPU memory, and it does not show on screen by itself. To show "
    "one, connect it to the :k:prop:`image_in<display_2d.image_in>` property of a "
    ":k:class:`display_2d<display_2d>`, or move it into a :k:class:`streaming_texture<streaming_texture>` with "
    ":k:meth:`to_texture<image_buffer.to_texture>` and apply that texture to an object.\n\n"
    "Its functions fall into three groups:\n\n"
    "* generic functions that resize and save the buffer;\n"
    "* image processing, barcodes and april tags included;\n"
    "* drawing paths and text into the buffer, done with the AGG library.\n\n"
    "Coordinates\n"
    "-----------\n\n"
    "(0,0) is the top left of the buffer, +X runs to the right and +Y runs down. All angles are in degrees "
    "clockwise.\n\n"
    "Drawing\n"
    "-------\n\n"
    "A path is built from drawing commands held in a command buffer. "
    ":k:meth:`begin_path<image_buffer.begin_path>` clears the command buffer, "
    ":k:meth:`close_path<image_buffer.close_path>` closes the current path and "
    ":k:meth:`smooth_path<image_buffer.smooth_path>` smooths it. The commands are "
    ":k:meth:`add_line<image_buffer.add_line>`, :k:meth:`add_bezier<image_buffer.add_bezier>`, "
    ":k:meth:`add_ellipse<image_buffer.add_ellipse>`, :k:meth:`add_rounded_rect<image_buffer.add_rounded_rect>` "
    "and :k:meth:`add_wedge<image_buffer.add_wedge>`.\n\n"
    "The commands are rasterised into the buffer by :k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>`, "
    ":k:meth:`draw_path_fill<image_buffer.draw_path_fill>`, :k:meth:`draw_text_stroke<image_buffer.draw_text_stroke>` "
    "or :k:meth:`draw_text_fill<image_buffer.draw_text_fill>`. The state (the colour, the join type, the "
    "transformation, and the brush as a uniform colour, a gradient or an image) may be changed between two "
    "rasterisations of the same commands.\n\n"
    "Pixels\n"
    "------";

// --- properties ---

constexpr const char kStrokeCapDoc[] =
    "The end cap of the stroke when drawing with :k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>`.\n\n"
    "Default: :k:const:`stroke_cap_butt<image_buffer::stroke_cap_butt>`\n\n"
    "The options are:\n\n"
    "* :k:const:`stroke_cap_butt<image_buffer::stroke_cap_butt>`\n"
    "* :k:const:`stroke_cap_square<image_buffer::stroke_cap_square>`\n"
    "* :k:const:`stroke_cap_round<image_buffer::stroke_cap_round>`\n\n"
    "Changing the value while lines are being created does not change the cap line by line: the last value set "
    "before :k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>` is used for all the queued lines.";

// The four options listed have the values 0, 2, 3 and 4; the constants table also names
// `stroke_join_miter_revert`, with the value 1, so the numbers cannot be read off the position in
// this list. The join is state of the buffer and not of a queued line, which is why the text warns
// that only the value at the time of `draw_path_stroke` counts. To draw two lines with different
// joins, a script rasterises the first path, begins a new one, changes the property and rasterises
// again. Mitred corners are further bounded by `stroke_miter_limit`.
constexpr const char kStrokeJoinDoc[] =
    "The join between line segments when drawing with "
    ":k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>`.\n\n"
    "Default: :k:const:`stroke_join_miter<image_buffer::stroke_join_miter>`\n\n"
    "The options are:\n\n"
    "* :k:const:`stroke_join_miter<image_buffer::stroke_join_miter>`: each line is mitred to form a joint "
    "corner.\n"
    "* :k:const:`stroke_join_round<image_buffer::stroke_join_round>`: the join is rounded with the radius of the "
    "stroke.\n"
    "* :k:const:`stroke_join_bevel<image_buffer::stroke_join_bevel>`: a single bevelled corner.\n"
    "* :k:const:`stroke_join_miter_round<image_buffer::stroke_join_miter_round>`: mitred, then rounded.\n\n"
    "Changing the value while lines are being created does not change the join line by line: the last value set "
    "before :k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>` is used for all the queued lines.";

// This family is numbered apart from the outer joins, so the constants must not be swapped: 0 is a
// bevel here but a mitre for `stroke_join`, and 3 is round here but a bevel there. Both properties
// are plain `uint32` fields, so the declared type does not tell the two families apart. The inner
// join concerns the inside of a bend, and its mitre has a limit of its own,
// `stroke_inner_miter_limit`, separate from the limit of the outer corner.
constexpr const char kStrokeInnerJoinDoc[] =
    "The inner join between line segments when drawing with "
    ":k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>`.\n\n"
    "Default: :k:const:`stroke_inner_join_bevel<image_buffer::stroke_inner_join_bevel>`\n\n"
    "The options are:\n\n"
    "* :k:const:`stroke_inner_join_bevel<image_buffer::stroke_inner_join_bevel>`: a single bevelled corner.\n"
    "* :k:const:`stroke_inner_join_miter<image_buffer::stroke_inner_join_miter>`: mitred to form a joint corner.\n"
    "* :k:const:`stroke_inner_join_jag<image_buffer::stroke_inner_join_jag>`: a bevel where possible, a mitre "
    "otherwise.\n"
    "* :k:const:`stroke_inner_join_round<image_buffer::stroke_inner_join_round>`: rounded with the radius of the "
    "stroke.";

// The drawing state is a row of fields from 272, where the stobj part ends; the pixel format of
// the raw buffer has no field and is read through the engine.
constexpr uint32_t kReadThroughTheEngine = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter;

// The offsets follow the sizes of the fields: the `vec2` at 272 takes 8 bytes, so `stroke_width`
// is at 280; a `color` takes 4, so `brush_position` follows `brush_color` at 316. The `bool` at
// 344 is padded to the next multiple of four, hence 348. Nothing is declared between the end of
// `brush_gradient_end` at 372 and `font_filename` at 392, so later offsets cannot be had by simply
// adding sizes. `font_filename` alone is assigned through a setter; the other writable rows are
// stored directly. The closing `void` rows have no field: they keep the old names known, with the
// replacement to use.
constexpr PropertyDecl kImageBufferProperties[] = {
    {.name = "size", .type = "vec2", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The width and height of the buffer."},
    {.name = "stroke_width", .type = "real32", .offset = 280,
     .documentation = "The width of the pen in units when drawing using\n"
                      ":k:meth:`draw_path_stroke<image_buffer.draw_path_stroke>`.\n\nDefault: 1.0"},
    {.name = "stroke_cap", .type = "uint32", .offset = 284, .documentation = kStrokeCapDoc},
    {.name = "stroke_join", .type = "uint32", .offset = 288, .documentation = kStrokeJoinDoc},
    {.name = "stroke_inner_join", .type = "uint32", .offset = 292, .documentation = kStrokeInnerJoinDoc},
    {.name = "stroke_inner_miter_limit", .type = "real32", .offset = 296,
     .documentation = "Default: 1.01\nThe inner miter limit is the upper limit of an inside miter angle in degrees."},
    {.name = "stroke_miter_limit", .type = "real32", .offset = 300,
     .documentation = "Default: 4\nThe miter limit is the upper limit of an outer miter angle in degrees."},
    {.name = "brush_mode", .type = "uint32", .offset = 304,
     .documentation = "One of the brush_mode_* constants\n\n"
                      "Default: :k:const:`brush_mode_uniform<image_buffer::brush_mode_uniform>`"},
    {.name = "brush_blend_mode", .type = "uint32", .offset = 308,
     .documentation = "One of brush_blend_mode_* constants\n\n"
                      "Default: :k:const:`brush_blend_mode_none<image_buffer::brush_blend_mode_none>`"},
    {.name = "brush_color", .type = "color", .offset = 312,
     .documentation = "Determines the color to use when filling or stroking when brush_mode is set to uniform.\n\n"
                      "Default: Black"},
    {.name = "brush_position", .type = "vec2", .offset = 316,
     .documentation = "Determines the top left of the brush when an image or linear gradient is applied. With "
                      "radial,\nconic and diamond gradients the brush is centered.\n\nDefault: 0x0"},
    {.name = "brush_angle", .type = "real32", .offset = 324,
     .documentation = "Determines the angle of the brush when an image or gradient is applied.\n\nDefault: 0"},
    {.name = "brush_scale", .type = "vec2", .offset = 328,
     .documentation = "Determines the X and Y scale of the image or gradient to be applied as a brush based on the "
                      "source\n(a gradient is 255 units in radius).\n\nDefault: 1x1"},
    {.name = "brush_source", .type = "image_buffer", .offset = 336,
     .documentation = "Determines the image to use for the brush."},
    {.name = "brush_point_sample", .type = "bool", .offset = 344,
     .documentation = "The default is false (bilinear sampling), setting true uses point sampling specifically to "
                      "scale up pixel\nimages like barcodes without blurring them."},
    {.name = "brush_source_top_left", .type = "vec2", .offset = 348,
     .documentation = "Determines the X and Y of the top left of the image source."},
    {.name = "brush_source_bottom_right", .type = "vec2", .offset = 356,
     .documentation = "Determines the X and Y of the bottom right of the image source. If these are left at zero "
                      "the brush\nwill automatically use the whole image."},
    {.name = "brush_gradient_start", .type = "color", .offset = 364,
     .documentation = "Determines the color at the start of a gradient."},
    {.name = "brush_gradient_end", .type = "color", .offset = 368,
     .documentation = "Determines the color at the end of a gradient."},
    {.name = "font_filename", .type = "string", .offset = 392, .flags = PropertyFlag::Setter,
     .documentation = "Sets the current font"},
    {.name = "font_height", .type = "real32", .offset = 408,
     .documentation = "Sets the current font height in image units (equivalent to font size)\n\nDefault: 15"},
    {.name = "pixel_format", .type = "uint32", .flags = kReadThroughTheEngine,
     .documentation = "This is the underlying memory format of the raw pixel buffer that can be returned by \n"
                      ":k:meth:`get_pixel_data<image_buffer.get_pixel_data>`\n\n"
                      "One of the constants: a, rgb, bgr, rgba, bgra, r32, rg32, rgba32 or argb.\n\n"
                      "If there are no pixel data, expect none."},
    {.name = "pixel_stride", .type = "uint32", .flags = kReadThroughTheEngine,
     .documentation = "This is the underlying stride of the raw pixel buffer that can be returned by \n"
                      ":k:meth:`get_pixel_data<image_buffer.get_pixel_data>`\n\n"
                      "It is the number of bytes per row. It may be greater than width * pixel_depth.\n"
                      "This is because the stride may be padded for byte alignment purposes, etc.\n\n"
                      "Default is zero."},
    {.name = "pixel_depth", .type = "uint32", .flags = kReadThroughTheEngine,
     .documentation = "This is the underlying bytes per pixel of the raw pixel buffer that can be returned by \n"
                      ":k:meth:`get_pixel_data<image_buffer.get_pixel_data>`\n\nDefault is zero."},
    {.name = "native", .type = "void", .removal = "in 5.13, use :k:prop:`size<image_buffer.size>` instead."},
    {.name = "native_width", .type = "void", .removal = "in 5.13, use :k:prop:`width<image_buffer.width>` instead."},
    {.name = "native_height", .type = "void",
     .removal = "in 5.13, use :k:prop:`height<image_buffer.height>` instead."},
};

// Each row gives a name, the property it stands for and the component to take from it. For a
// buffer of 640 by 480, `width` reads `size.x`, 640, and `height` reads `size.y`, 480. The aliases
// have no storage of their own, so they follow `size` when the buffer is resized, and `size` is
// read-only, so a script changes them through methods such as `resize`, `crop` or `reset`. The
// removal texts of `native_width` and `native_height` send scripts to these two names, so they
// must stay. An alias of a whole property, as `image` in `barcode_filter`, goes in
// `propertyAliases` and has no component.
constexpr AliasDecl kImageBufferMemberAliases[] = {{"width", "size", "x"}, {"height", "size", "y"}};

// --- constants ---

// The enumerations count from 0 within each family, but for the error codes, which begin with
// all bits set, and the barcode formats, which are single bits; the pixel formats have no prefix.
// The opcodes of the pixel programs follow, in increasing value (the gaps are unused codes), and
// the blob visualise modes last.
constexpr auto value = uint32Constant;
// Values are unique only within a family, so a number means nothing without the argument it is
// passed to. `error_unknown` has all bits set, which is -1 when seen through the `int32` argument
// `error_code` of `on_error`. The barcode formats run from 1 to 65536, seventeen single bits, so
// `barcode_format_all` is 2^17 - 1 = 0x1FFFF; one more format would take 0x20000 and the mask must
// grow with it. A filter is built by or: EAN-13 with QR code is 128 + 2048 = 2176. Opcodes are
// written as bytes into pixel programs, so each must stay within 0 to 255.
constexpr ConstantDecl kImageBufferConstants[] = {
    // Error codes: the error_code of on_error.
    value("error_unknown", 0xFFFFFFFF, "An unknown error has occurred."),
    value("error_none", 0),
    value("error_invalid_method_args", 1),
    value("error_svg_parse_error", 2, "agg could not parse SVG string/file."),
    value("error_configuration", 3, "An operation has failed because the image_buffer is misconfigured."),
    value("error_font_load", 4),
    value("error_internal_invalid_image_out", 5,
          "Internal engine property imageOut is invalid. Contact your friendly neighbourhood engine developer."),
    value("error_not_flying", 6, "Internal engine preflight() has failed. Contact your friendly neighbourhood engine "
          "developer."),
    value("error_exception", 7),
    // Scale filters of resize.
    value("scale_filter_nearest", 0),
    value("scale_filter_linear", 1),
    value("scale_filter_average", 2),
    value("scale_filter_lanzcos", 3),
    // Stroke caps.
    value("stroke_cap_butt", 0),
    value("stroke_cap_square", 1),
    value("stroke_cap_round", 2),
    // Stroke joins.
    value("stroke_join_miter", 0),
    value("stroke_join_miter_revert", 1),
    value("stroke_join_round", 2),
    value("stroke_join_bevel", 3),
    value("stroke_join_miter_round", 4),
    // Stroke inner joins.
    value("stroke_inner_join_bevel", 0),
    value("stroke_inner_join_miter", 1),
    value("stroke_inner_join_jag", 2),
    value("stroke_inner_join_round", 3),
    // Brush modes.
    value("brush_mode_uniform", 0),
    value("brush_mode_image_clip", 1),
    value("brush_mode_image_repeat", 2),
    value("brush_mode_linear_gradient", 3),
    value("brush_mode_radial_gradient", 4),
    value("brush_mode_conic_gradient", 5),
    value("brush_mode_diamond_gradient", 6),
    // Brush blend modes, of the brush and of the image stamps.
    value("brush_blend_mode_none", 0),
    value("brush_blend_mode_src", 1),
    value("brush_blend_mode_dst", 2),
    value("brush_blend_mode_src_over", 3),
    value("brush_blend_mode_dst_over", 4),
    value("brush_blend_mode_src_in", 5),
    value("brush_blend_mode_dst_in", 6),
    value("brush_blend_mode_src_out", 7),
    value("brush_blend_mode_dst_out", 8),
    value("brush_blend_mode_src_atop", 9),
    value("brush_blend_mode_dst_atop", 10),
    value("brush_blend_mode_xor", 11),
    value("brush_blend_mode_plus", 12),
    value("brush_blend_mode_minus", 13),
    value("brush_blend_mode_multiply", 14),
    value("brush_blend_mode_screen", 15),
    value("brush_blend_mode_overlay", 16),
    value("brush_blend_mode_darken", 17),
    value("brush_blend_mode_lighten", 18),
    value("brush_blend_mode_dodge", 19),
    value("brush_blend_mode_burn", 20),
    value("brush_blend_mode_hard_light", 21),
    value("brush_blend_mode_soft_light", 22),
    value("brush_blend_mode_difference", 23),
    value("brush_blend_mode_exclusion", 24),
    value("brush_blend_mode_contrast", 25),
    value("brush_blend_mode_invert", 26),
    value("brush_blend_mode_invert_rgb", 27),
    // Barcode formats: single bits, and all of them.
    value("barcode_format_aztec", 1, "Aztec 2D barcode format."),
    value("barcode_format_codabar", 2, "CODABAR 1D format."),
    value("barcode_format_code_39", 4, "Code 39 1D format."),
    value("barcode_format_code_93", 8, "Code 93 1D format."),
    value("barcode_format_code_128", 16, "Code 128 1D format."),
    value("barcode_format_data_matrix", 32, "Data Matrix 2D barcode format."),
    value("barcode_format_ean_8", 64, "EAN-8 1D format."),
    value("barcode_format_ean_13", 128, "EAN-13 1D format."),
    value("barcode_format_itf", 256, "ITF (Interleaved Two of Five) 1D format."),
    value("barcode_format_maxicode", 512, "MaxiCode 2D barcode format."),
    value("barcode_format_pdf_417", 1024, "PDF417 format."),
    value("barcode_format_qr_code", 2048, "QR Code 2D barcode format."),
    value("barcode_format_rss_14", 4096, "RSS 14"),
    value("barcode_format_rss_expanded", 8192, "RSS Expanded."),
    value("barcode_format_upc_a", 16384, "UPC-A 1D format."),
    value("barcode_format_upc_e", 32768, "UPC-E 1D format."),
    value("barcode_format_upc_ean_extension", 65536, "UPC/EAN extension format. Not a stand-alone format."),
    value("barcode_format_all", 0x1FFFF),
    // Pixel formats.
    value("none", 0),
    value("a", 1, "Alpha only."),
    value("rgb", 2, "RGB format."),
    value("bgr", 3, "BGR format."),
    value("rgba", 4, "RGBA format."),
    value("bgra", 5, "BGRA format."),
    value("r32", 6, "R32 format."),
    value("rg32", 7, "RG32 format."),
    value("rgba32", 8, "RGBA32 format."),
    value("argb", 9, "ARGB format."),
    // Pixel-program opcodes: no operation and sampling.
    value("vm_noop", 0, "No operation"),
    value("vm_samp", 1, "sample(pixel_index_from, reg)\n\nsample from 0 1 2 / 3 4 5 / 6 7 8  (source)\n"
          "\nsample from 9 10 11 / 12 13 14 / 15 16 17 (destination)\n"
          "\ninto register"),
    value("vm_sampgrey", 3, "sample grey(reg_to, channel_to) 9 pixels greyscale into register channel"),
    value("vm_sampavg", 4, "sample avg(reg_to) register holds r, g and b averages for 9 source pixels"),
    value("vm_sampsum", 5, "sample sum(reg_to) register holds r, g and b sum for 9 source pixels"),
    value("vm_sampmax", 6, "sample max(reg_to) register holds r, g and b maximum across the 9 source pixels"),
    value("vm_sampmin", 7, "sample min(reg_to) register holds r, g and b minimum across the 9 source pixels"),
    // Copy and store.
    value("vm_copy", 8, "direct copy() from source into the destination pixel"),
    value("vm_ccopy", 9, "copy(channel_from, channel_to) from source into the destination pixel"),
    value("vm_store", 10, "store(reg) from selected register to destination all channels (RGBA)"),
    value("vm_cstore", 11, "channel store(reg, channel_from, channel_to)\nfrom register channel into the "
          "destination pixel channel"),
    // Arithmetic: plain, with a constant, per channel, per channel with a constant.
    value("vm_add", 16, "add(reg,reg_value) add reg_value into reg"),
    value("vm_addc", 17, "add constant(reg,const) add constant into reg RGB"),
    value("vm_cadd", 18, "channel add(reg,channel,reg_value,channel_value) add reg_value/channel_value into "
          "reg/channel"),
    value("vm_caddc", 19, "channel add constant (reg,channel,const) add constant into reg/channel"),
    value("vm_sub", 20, "sub(reg,reg_value) sub reg_value into reg"),
    value("vm_subc", 21, "sub constant(reg,const) sub constant into reg RGB"),
    value("vm_csub", 22, "channel sub(reg,channel,reg_value,channel_value) sub reg_value/channel_value\n"
          "into reg/channel"),
    value("vm_csubc", 23, "channel sub constant (reg,channel,const) sub constant into reg/channel"),
    value("vm_mul", 24, "mul(reg,reg_value) mul reg_value into reg"),
    value("vm_mulc", 25, "mul constant(reg,const) mul constant into reg RGB"),
    value("vm_cmul", 26, "channel mul(reg,channel,reg_value,channel_value) mul reg_value/channel_value into "
          "reg/channel"),
    value("vm_cmulc", 27, "channel mul constant (reg,channel,const) mul constant into reg/channel"),
    value("vm_div", 28, "div(reg,reg_value) div reg_value into reg"),
    value("vm_divc", 29, "div constant(reg,const) div constant into reg RGB"),
    value("vm_cdiv", 30, "channel div(reg,channel,reg_value,channel_value) div reg_value/channel_value into "
          "reg/channel"),
    value("vm_cdivc", 31, "channel div constant (reg,channel,const) div constant into reg/channel"),
    // Trigonometry.
    value("vm_sin", 32, "sin(reg, reg_value) sin(reg_value) into register"),
    value("vm_csin", 33, "channel sin(reg, channel, reg_value, channel_value) sin(reg_value/channel_value) into "
          "register/channel"),
    value("vm_cos", 34, "cos(reg, reg_value) cos(reg_value) into register"),
    value("vm_ccos", 35, "channel cos(reg, channel, reg_value, channel_value) cos(reg_value/channel_value) into "
          "register/channel"),
    value("vm_tan", 36, "tan(reg, reg_value) reg = tan(reg_value)"),
    value("vm_ctan", 37, "channel tan(reg, channel, reg_value, channel_value) tan(reg_value/channel_value) into "
          "register/channel"),
    value("vm_atan", 38, "atan(reg, reg_value) atan(reg_value) into register"),
    value("vm_catan", 39, "channel atan(reg, channel, reg_value, channel_value) atan(reg_value/channel_value) "
          "into register/channel"),
    // Power, logarithm, square root, absolute value, clamp, floor and ceiling.
    value("vm_pow", 40, "pow(reg, reg_value, const) pow reg_value ^ const into reg (RGB)"),
    value("vm_cpow", 41, "channel pow(reg, channel, reg_value, channel_value, const) pow "
          "reg_value/channel_value ^ const\ninto reg/channel (RGB)"),
    value("vm_log", 42, "log(reg, reg_value) log reg_value into reg (RGB)"),
    value("vm_clog", 43, "channel log(reg, channel, reg_value, channel_value) log reg_value/channel_value into "
          "reg/channel (RGB)"),
    value("vm_sqrt", 44, "sqrt(reg, reg_value) sqrt reg_value into reg (RGB)"),
    value("vm_csqrt", 45, "channel sqrt(reg, channel, reg_value, channel_value) sqrt reg_value/channel_value "
          "into reg/channel (RGB)"),
    value("vm_abs", 46, "abs(reg, reg_value) abs reg_value into reg (RGB)"),
    value("vm_cabs", 47, "channel abs(reg, channel, reg_value, channel_value) abs reg_value/channel_value into "
          "reg/channel (RGB)"),
    value("vm_clamp", 48, "clamp(reg, reg_value, min, max) clamp reg_value(min,max) into reg (RGB)"),
    value("vm_cclamp", 49, "channel clamp(reg, channel, reg_value, channel_value, min, max) clamp "
          "reg_value/channel_value(min,max)\ninto reg/channel (RGB)"),
    value("vm_floor", 51, "floor(reg, reg_value) floor reg_value into reg (RGB)"),
    value("vm_cfloor", 52, "channel floor(reg, channel, reg_value, channel_value) floor reg_value/channel_value "
          "into reg/channel (RGB)"),
    value("vm_ceil", 53, "ceil(reg, reg_value) ceil reg_value into reg (RGB)"),
    value("vm_cceil", 54, "channel ceil(reg, channel, reg_value, channel_value) ceil reg_value/channel_value "
          "into reg/channel (RGB)"),
    // Distance, angle and position of the current pixel.
    value("vm_compd", 55, "compute distance(reg,channel, x, y) compute distance to a point from current pixel "
          "into reg/channel"),
    value("vm_compa", 56, "compute angle(reg,channel, x, y) compute relative angle into reg/channel (radians)"),
    value("vm_rcompd", 57, "register compute distance(reg,channel, reg_value) compute distance to a point from "
          "current pixel to\nreg_value(RG) into reg/channel"),
    value("vm_rcompa", 58, "register compute angle(reg,channel, reg_value) compute relative angle from current "
          "pixel to reg_value(RG)\ninto reg/channel (radians)"),
    value("vm_uv", 59, "uv(reg) put current pixel uv (0-1) x and y ratio into register first two "
          "channels(rg/xy)"),
    // Output range and colour-space conversions.
    value("vm_typeclamp", 60, "clamp(reg, reg_source) to the output type automatically (0-255 for current 8 bit "
          "image types)"),
    value("vm_hsv2rgb", 61, "hsv into rgb (reg, reg_value) compute rgb from reg_value into reg"),
    value("vm_rgb2hsv", 62, "rgb into hsv (reg, reg_value) compute hsv from reg_value into reg"),
    value("vm_xyz2rgb", 63, "normal map encode into color xyz into rgb (reg, reg_value) (0/127/255) to (-1/0/1)"),
    value("vm_rgb2xyz", 64, "decode normal map into vectors rgb into xyz (reg, reg_value) (-1/0/1) to (0/127/255)"),
    // Loading values.
    value("vm_load", 65, "load(reg,value) (RGB)"),
    value("vm_cload", 66, "channel load(reg,channel,value)"),
    // Mixing into the destination pixels (here the channel form first).
    value("vm_cmixa8", 67, "channel mix(channel_dst, reg_source, channel_source) from selected register,\n"
          "using reg alpha (8 bit = 0-255), mixed with destination pixels (RGB)"),
    value("vm_mixa8", 68, "mix(reg) from selected register, using reg alpha (8 bit = 0-255), mixed with "
          "destination pixels (RGB)"),
    value("vm_cmixa", 69, "channel mix(channel_dst, reg_source, channel_source) from selected register,\n"
          "using reg alpha (0-1), mixed with destination pixels  (RGB)"),
    value("vm_mixa", 70, "mix(reg) from selected register, using reg alpha (0-1), mixed with destination pixels "
          " (RGB)"),
    value("vm_rmixa", 71, "register mix(reg1,reg2) mix two rgb registers using alphas proportion into "
          "destination pixels (RGB)"),
    value("vm_cmixc", 72, "channel mix constant(channel_dst,reg_source,channel_source,ratio)  mix dst and\n"
          "register channels using a constant floating point ratio (0-1)"),
    // Jumps; the long jump after the conditional ones.
    value("vm_jmp", 74, "jump to address (addr)"),
    value("vm_cjeq", 75, "jump equal(reg, channel, reg2, channel, addr)"),
    value("vm_cjneq", 76, "jump not equal(reg1, channel, reg2, channel, addr)"),
    value("vm_cjlt", 77, "jump less than (reg1, channel, reg2, channel, addr)"),
    value("vm_cjgt", 78, "jump greater than (reg1, channel, reg2, channel, addr)"),
    value("vm_jeqz", 79, "jump equal zero(reg1, channel, addr)"),
    value("vm_jneqz", 80, "jump not equal zero(reg1, channel, addr)"),
    value("vm_jltz", 81, "jump less than zero(reg1, channel, addr)"),
    value("vm_jgtz", 82, "jump greater than zero(reg1, channel, addr)"),
    value("vm_jmplong", 83, "jump increment (addr_low,addr_high)"),
    // Look-up tables.
    value("vm_lut", 85, "lut(reg_uv) point sample from LUT image using 0-1 UV in RG channels + alpha blend"),
    value("vm_clut", 86, "channel lut(channel_dst, reg_uv, channel_src) point sample from LUT image using\n"
          "0-1 UV in RG from and to specified channels"),
    value("vm_hlut8", 87, "horizontal lut(reg_y,channel_y) point sample from LUT image using U = src\n"
          "RGB(0-255) and V = reg_y (0-255) + alpha blend"),
    value("vm_mixlut", 88, "blend destination with lut(reg_uv) point sample from LUT image using 0-1 UV in RG "
          "channels + alpha blend"),
    value("vm_mixhlut8", 89, "blend destination with horizontal lut(reg_y,channel_y) point sample from LUT\n"
          "image using U = src RGB(0-255) and V = reg_y (0-255) + alpha blend"),
    // Spline and end of program.
    value("vm_bezierspline", 91, "bezierspline(reg, channel, reg_packed(rgbargba), reg_value, channel_value)"),
    value("vm_halt", 255),
    // Blob visualise modes of detect_blobs.
    value("blob_none", 0, "No change to image"),
    value("blob_color", 1, "Apply pseudo random colors to each blob id."),
    value("blob_feather", 2, "Set green channel to varying intensity to signify how closly the color matches."),
};

// --- methods ---

// Texts that several arguments share.
constexpr const char kFilterDoc[] = "One of filter_* values";
// Serves `draw_text_fill`, `draw_text_stroke` and `calculate_text_width`. The last one only
// measures, with the current font, and draws nothing, so a change of wording here has to suit it
// too.
constexpr const char kTextDoc[] = "The unicode string to draw.";
// Shared by the two text-drawing methods. Zero switches the limit off and does not mean an empty
// column, so a script that computes the width must not let it fall to 0 by accident: the text
// would then run on without wrapping at a width. As the height has no limit, the caller has to see
// to it that a long text fits the buffer. `calculate_text_width` takes no such argument.
constexpr const char kMaxWidthDoc[] =
    "The maximum width to draw the text, 0 is unlimited.  Multiline drawing is always true and\n"
    "there is no maximum height.";
// Both `src_channel` and `dst_channel` of `stamp_color_channel` use this text, so that one channel
// of the source can land in a different one of the destination. The numbers are channel indexes
// from 0 to 3 and are unrelated to the `mode` numbers of the kernel and morphological stamps,
// where a single channel is chosen by 3 to 6.
constexpr const char kChannelDoc[] = "0 = red, 1 = blue, 2 = green, 3 = alpha";
// Used for the `mode` argument of `stamp_kernel` and `stamp_morphological`. Modes 0 to 2 work on
// the three colours together and differ in what happens to alpha: 0 leaves it out, 1 copies it
// from the source and 2 copies it only where it is not zero. Modes 3 to 6 each pick one channel,
// so mode 6 is the one for filtering an alpha mask by itself. No constants exist for these
// numbers, so this text is where a script writer finds them. The line breaks and leading spaces
// form a list in the generated documentation.
constexpr const char kStampModeDoc[] =
    "Mode setting are:\n * 0 : RGB only\n * 1 : RGB copy A from SRC\n * 2 : RBG & copy A from SRC only where A not "
    "zero\n * 3 : R\n * 4 : G\n * 5 : B\n * 6 : A";
// Goes with the `blend_mode` argument of the `stamp_image` family, the warp and perspective forms
// included. The stamps share the constants of the `brush_blend_mode` property but receive the mode
// with each call, so `brush_blend_mode_src_over`, for one, is passed as 3.
constexpr const char kBlendModeDoc[] = "One of brush_blend_mode_* constants";
// Used by both `stamp_image` overloads and by `stamp_image_center`; the warp and perspective
// stamps have no such choice. The sense is the reverse of the property `brush_point_sample`: there
// true means point sampling, here true means smooth, linear sampling. To enlarge a barcode with
// sharp edges a script therefore passes false here but sets the brush property to true.
constexpr const char kLinearSampleDoc[] =
    "How the image should be sampled, true for linear sampling, false for nearest neighbour.";

// Belongs to the long-named method; `calc_psnr` has a row of its own whose text just links to it.
// The measure is a logarithm of the squared peak value over the mean squared difference, which
// explains the figures in the text. For 8-bit channels the squared peak is 255 * 255 = 65025: a
// mean squared difference of 65.025 gives a ratio of 1000 and so 30 dB, and one of 0.65025 gives
// 50 dB. Identical images have a difference of zero, hence infinity, so a script comparing against
// a threshold must expect an infinite `real64`.
constexpr const char kPsnrDoc[] =
    "Returns the peak signal-to-noise ratio (PSNR) that compares this image buffer with ``other``.\n\n"
    "The higher the value, the more alike the two images are.\n\n"
    "Comparisons of lossy images typically give values between 30 and 50 dB; two identical images give "
    "infinity.\n\n"
    "See an encyclopedia article on the peak signal-to-noise ratio for the measure itself.";

// Text of `stamp_barcode`, whose `codetype` takes one `barcode_format_*` value, such as
// `barcode_format_qr_code`, 2048. Although these constants are single bits, it is `read_barcode`
// that takes several of them joined by or; a drawn code has one type. `stamp_qr` is the form for
// QR codes alone and has no `codetype`, but keeps `codelevel`. Position and size are `real32` in
// image units and the angle is in degrees, clockwise as in the rest of the class.
constexpr const char kStampBarcodeDoc[] =
    "Draws a barcode. Size is in image units.\n\n"
    "The codetype determines which 1D or 2D barcode is drawn.\n\n"
    "The codelevel is the amount of redundancy.";

// The list is flat, so the reader has to take exactly eight entries for each tag: 1 ID, 1
// accuracy, 1 center, 4 corners and 1 matrix. Two tags give 16 entries, and the second starts at
// index 8. Taking one too few shifts the types of all that follow, so that the next `int` would be
// read from a matrix. The loop in the sample also handles an image without tags, since the list is
// then empty and the body does not run. The center, the corners and the matrix are, in this same
// order, the last six arguments of `april_tag_pose`.
constexpr const char kReadAprilTagsDoc[] =
    "Scans the image for april tags. The returned list holds, for each tag found in turn, eight entries: the ID "
    "of the tag (an integer), its accuracy (a real), the center of the tag (a vec2), its four corners (four "
    "vec2) and the 3D homography of the tag (a mat4).\n\n"
    ".. sourcecode:: kestro\n\n"
    "   list tags = ib.read_april_tags()\n"
    "   while tags.is_not_empty()\n"
    "      int id = tags.take_first()\n"
    "      real32 accuracy = tags.take_first()\n"
    "      vec2 center = tags.take_first()\n"
    "      vec2 p0 = tags.take_first()\n"
    "      vec2 p1 = tags.take_first()\n"
    "      vec2 p2 = tags.take_first()\n"
    "      vec2 p3 = tags.take_first()\n"
    "      mat4 h = tags.take_first()\n"
    "   end";

// The text settles two things the argument list cannot show. The sweep goes clockwise from
// `start_angle` to `end_angle`, so exchanging the two draws the other part of the ellipse: 0 to 90
// is a quarter, 90 to 0 the remaining three quarters. And the pen is left in a place that depends
// on `thickness_ratio`, which matters because a following `add_line` or `add_bezier` continues
// from the pen. A script that must not depend on it calls `add_move` first. A ratio of 0 encloses
// no thickness, so such a wedge is meant for `draw_path_stroke` and not for a fill.
constexpr const char kAddWedgeDoc[] =
    "Ends the current polygon and adds an ellipse wedge section.\n\n"
    "The shape of the wedge is defined by an ellipse, and its visible section is drawn *clockwise* from "
    "``start_angle`` to ``end_angle``.\n\n"
    "``thickness_ratio`` sets how much of the wedge is filled in towards the center: 1 gives a full wedge piece, "
    "like a slice of pizza; a value between 1 and 0 gives a slice of a donut; 0 gives only the outside arc.\n\n"
    "When ``thickness_ratio`` is greater than zero the pen is left at the ``end_angle`` position, otherwise at "
    "the start position of the outer arc.";

// The result is flat, with three entries for each template: the match value, then the x and the y.
// Template number t, counted from 0, thus starts at entry 3 * t, and 4 templates give 12 entries,
// the third template beginning at entry 6. The value is a difference, so the best template is the
// one with the smallest first entry, not the largest. The templates lie side by side in a single
// image and have equal widths, which is why the count has to be passed: it is what tells where one
// template ends and the next begins.
constexpr const char kSlidingTemplateDoc[] =
    "Compares a center spot of the source with ``template_x_count`` template images of the same width and "
    "height, lying side by side. The center spot may slide along the x and y axes by ``pixel_slide_x`` and "
    "``pixel_slide_y``.\n\n"
    "The returned list holds, for each template up to ``template_x_count``, the best match (the smallest value) "
    "followed by the center x and the center y at which that template matched. Looping through the returned "
    "list shows the lowest, that is the best, match.";

// Each map is read by key, so the order of its entries does not matter, unlike the flat lists of
// the april tag and template methods. The row scan explains how `sensitivity` acts: a vertical
// line one pixel wide yields a run of 1 in each row, and with a sensitivity of 3 none of them is
// kept, while the same line lying flat is one run of its whole length and passes. `blob_min_size`
// and `visualise_mode` are separate settings. The visualise modes other than `blob_none` change
// the image, so a script that needs its pixels intact passes 0.
constexpr const char kDetectBlobsDoc[] =
    "Detects areas similar to the given color and identifies each blob.\n\n"
    "The result is a list of maps, one per blob, each holding the entries ``x``, ``y``, ``min_x``, ``min_y``, "
    "``max_x``, ``max_y``, ``difference`` and ``size``.\n\n"
    "The algorithm scans each row for runs that match the color within the tolerance and are wider than the "
    "``sensitivity`` value, then merges these rows vertically into blobs. So a slim vertical line may be "
    "ignored, while the same line laid out horizontally is found.\n\n"
    ".. attention::\n\n"
    "   Known issue: the ``max_y`` value may be one row off because of the merging.";

// The sample's register data is 24 bytes: four floats for register 0, then two for register 1,
// whose red and green channels hold the point. Register 0 starts with alpha 255, since the final
// store writes all four channels. `vm_rcompd` with the operands 0, 0, 1 puts the distance into
// register 0, red: a pixel 3 across and 4 down from the point gets 5, and a distance of 300 is cut
// to 255 by `vm_typeclamp`. The clamp must come before the store. The list below repeats each
// `vm_` constant by name, so a new opcode needs a row there as well.
constexpr const char kStampCustomDoc[] =
    "An image-processing virtual machine based on registers. It uses a single CPU core and is vectorised, for "
    "better performance than scripting; for much better performance a Vulkan compute shader is recommended.\n\n"
    "There are 32 floating-point registers of 4 channels each: for an 8-bit RGBA image each channel holds "
    "0-255, so that each register is equivalent to a pixel.\n\n"
    "The instruction buffer is composed of 8-bit instruction op codes, 8-bit register indexes, 16-bit program "
    "addresses and 32-bit floating point values.\n\n"
    "This example writes the distance from the coordinates mx/my to the red channel:\n\n"
    ".. sourcecode:: kestro\n\n"
    "   data registers\n"
    "   // register 0\n"
    "   registers.write_real32_le(0.0)\n"
    "   registers.write_real32_le(0.0)\n"
    "   registers.write_real32_le(0.0)\n"
    "   registers.write_real32_le(255.0)\n"
    "   // register 1: the point\n"
    "   registers.write_real32_le(mx)\n"
    "   registers.write_real32_le(my)\n\n"
    "   data program\n"
    "   // distance from the point in register 1 into the red channel of register 0\n"
    "   program.write_uint8(image_buffer::vm_rcompd)\n"
    "   program.write_uint8(0)\n"
    "   program.write_uint8(0)\n"
    "   program.write_uint8(1)\n"
    "   // clamp register 0 to the output type\n"
    "   program.write_uint8(image_buffer::vm_typeclamp)\n"
    "   program.write_uint8(0)\n"
    "   program.write_uint8(0)\n"
    "   // store register 0 into the destination pixel\n"
    "   program.write_uint8(image_buffer::vm_store)\n"
    "   program.write_uint8(0)\n\n"
    "   target.stamp_custom(source, null, 0, 0, 512, 512, 0, 0, registers, program)\n\n"
    "Instruction set\n"
    "---------------\n\n"
    "* :k:const:`vm_noop<image_buffer::vm_noop>` No Op\n"
    "* :k:const:`vm_samp<image_buffer::vm_samp>` Sample\n"
    "* :k:const:`vm_sampgrey<image_buffer::vm_sampgrey>` Sample Grey\n"
    "* :k:const:`vm_sampavg<image_buffer::vm_sampavg>` Sample Average\n"
    "* :k:const:`vm_sampsum<image_buffer::vm_sampsum>` Sample Sum\n"
    "* :k:const:`vm_sampmax<image_buffer::vm_sampmax>` Sample Maximum\n"
    "* :k:const:`vm_sampmin<image_buffer::vm_sampmin>` Sample Minimum\n"
    "* :k:const:`vm_copy<image_buffer::vm_copy>` Copy\n"
    "* :k:const:`vm_ccopy<image_buffer::vm_ccopy>` Channel Copy\n"
    "* :k:const:`vm_store<image_buffer::vm_store>` Store\n"
    "* :k:const:`vm_cstore<image_buffer::vm_cstore>` Channel Store\n"
    "* :k:const:`vm_add<image_buffer::vm_add>` Add\n"
    "* :k:const:`vm_addc<image_buffer::vm_addc>` Add Constant\n"
    "* :k:const:`vm_cadd<image_buffer::vm_cadd>` Channel Add\n"
    "* :k:const:`vm_caddc<image_buffer::vm_caddc>` Channel Add Constant\n"
    "* :k:const:`vm_sub<image_buffer::vm_sub>` Subtract\n"
    "* :k:const:`vm_subc<image_buffer::vm_subc>` Subtract Constant\n"
    "* :k:const:`vm_csub<image_buffer::vm_csub>` Channel Subtract\n"
    "* :k:const:`vm_csubc<image_buffer::vm_csubc>` Channel Subtract Constant\n"
    "* :k:const:`vm_mul<image_buffer::vm_mul>` Multiply\n"
    "* :k:const:`vm_mulc<image_buffer::vm_mulc>` Multiply Constant\n"
    "* :k:const:`vm_cmul<image_buffer::vm_cmul>` Channel Multiply\n"
    "* :k:const:`vm_cmulc<image_buffer::vm_cmulc>` Channel Multiply Constant\n"
    "* :k:const:`vm_div<image_buffer::vm_div>` Divide\n"
    "* :k:const:`vm_divc<image_buffer::vm_divc>` Divide Constant\n"
    "* :k:const:`vm_cdiv<image_buffer::vm_cdiv>` Channel Divide\n"
    "* :k:const:`vm_cdivc<image_buffer::vm_cdivc>` Channel Divide Constant\n"
    "* :k:const:`vm_sin<image_buffer::vm_sin>` Sin: sin(reg_value) into the register\n"
    "* :k:const:`vm_csin<image_buffer::vm_csin>` Channel sin\n"
    "* :k:const:`vm_cos<image_buffer::vm_cos>` cos\n"
    "* :k:const:`vm_ccos<image_buffer::vm_ccos>` Channel cos\n"
    "* :k:const:`vm_tan<image_buffer::vm_tan>` tan\n"
    "* :k:const:`vm_ctan<image_buffer::vm_ctan>` Channel tan\n"
    "* :k:const:`vm_atan<image_buffer::vm_atan>` atan\n"
    "* :k:const:`vm_catan<image_buffer::vm_catan>` Channel atan\n"
    "* :k:const:`vm_pow<image_buffer::vm_pow>` pow\n"
    "* :k:const:`vm_cpow<image_buffer::vm_cpow>` Channel pow\n"
    "* :k:const:`vm_log<image_buffer::vm_log>` log\n"
    "* :k:const:`vm_clog<image_buffer::vm_clog>` Channel log\n"
    "* :k:const:`vm_sqrt<image_buffer::vm_sqrt>` Square root\n"
    "* :k:const:`vm_csqrt<image_buffer::vm_csqrt>` channel Square root\n"
    "* :k:const:`vm_abs<image_buffer::vm_abs>` Absolute value\n"
    "* :k:const:`vm_cabs<image_buffer::vm_cabs>` Channel Absolute Value\n"
    "* :k:const:`vm_clamp<image_buffer::vm_clamp>` Clamp\n"
    "* :k:const:`vm_cclamp<image_buffer::vm_cclamp>` Channel Clamp\n"
    "* :k:const:`vm_floor<image_buffer::vm_floor>` Floor\n"
    "* :k:const:`vm_cfloor<image_buffer::vm_cfloor>` Channel Floor\n"
    "* :k:const:`vm_ceil<image_buffer::vm_ceil>` Ceiling\n"
    "* :k:const:`vm_cceil<image_buffer::vm_cceil>` Channel Ceiling\n"
    "* :k:const:`vm_compd<image_buffer::vm_compd>` Compute Distance\n"
    "* :k:const:`vm_compa<image_buffer::vm_compa>` Compute Angle\n"
    "* :k:const:`vm_rcompd<image_buffer::vm_rcompd>` Register Compute Distance\n"
    "* :k:const:`vm_rcompa<image_buffer::vm_rcompa>` Register Compute Angle\n"
    "* :k:const:`vm_uv<image_buffer::vm_uv>` UV Coordinate\n"
    "* :k:const:`vm_typeclamp<image_buffer::vm_typeclamp>` Clamp\n"
    "* :k:const:`vm_hsv2rgb<image_buffer::vm_hsv2rgb>` hsv into rgb\n"
    "* :k:const:`vm_rgb2hsv<image_buffer::vm_rgb2hsv>` rgb into hsv\n"
    "* :k:const:`vm_xyz2rgb<image_buffer::vm_xyz2rgb>` Normal Encode\n"
    "* :k:const:`vm_rgb2xyz<image_buffer::vm_rgb2xyz>` Normal Decode\n"
    "* :k:const:`vm_load<image_buffer::vm_load>` Load\n"
    "* :k:const:`vm_cload<image_buffer::vm_cload>` Channel Load\n"
    "* :k:const:`vm_mixa8<image_buffer::vm_mixa8>` Mix 8 bit\n"
    "* :k:const:`vm_cmixa8<image_buffer::vm_cmixa8>` Channel Mix 8 bit\n"
    "* :k:const:`vm_mixa<image_buffer::vm_mixa>` Mix Alpha\n"
    "* :k:const:`vm_cmixa<image_buffer::vm_cmixa>` Channel Mix Alpha\n"
    "* :k:const:`vm_rmixa<image_buffer::vm_rmixa>` Register Mix Alpha\n"
    "* :k:const:`vm_cmixc<image_buffer::vm_cmixc>` Channel Mix Constant Ratio\n"
    "* :k:const:`vm_jmp<image_buffer::vm_jmp>` Jump\n"
    "* :k:const:`vm_jmplong<image_buffer::vm_jmplong>` Long Jump\n"
    "* :k:const:`vm_cjeq<image_buffer::vm_cjeq>` Jump if Equal\n"
    "* :k:const:`vm_cjneq<image_buffer::vm_cjneq>` Jump if not Equal\n"
    "* :k:const:`vm_cjlt<image_buffer::vm_cjlt>` Jump if Less than\n"
    "* :k:const:`vm_cjgt<image_buffer::vm_cjgt>` Jump if Greater than\n"
    "* :k:const:`vm_jeqz<image_buffer::vm_jeqz>` Jump if Equal Zero\n"
    "* :k:const:`vm_jneqz<image_buffer::vm_jneqz>` Jump if Not Equal Zero\n"
    "* :k:const:`vm_jltz<image_buffer::vm_jltz>` Jump if Less than Zero\n"
    "* :k:const:`vm_jgtz<image_buffer::vm_jgtz>` Jump if Greater than Zero\n"
    "* :k:const:`vm_lut<image_buffer::vm_lut>` Look Up Table\n"
    "* :k:const:`vm_clut<image_buffer::vm_clut>` Channel Look Up Table\n"
    "* :k:const:`vm_hlut8<image_buffer::vm_hlut8>` Horizontal Look Up Table\n"
    "* :k:const:`vm_mixlut<image_buffer::vm_mixlut>` Mix Look Up Table\n"
    "* :k:const:`vm_mixhlut8<image_buffer::vm_mixhlut8>` Mix Horizontal Look Up Table\n"
    "* :k:const:`vm_bezierspline<image_buffer::vm_bezierspline>` Bezier Spline\n"
    "* :k:const:`vm_halt<image_buffer::vm_halt>` Halt Program";

// Overloads are separate rows with the same name, told apart by their arguments: `resize` has
// three, `box_blur` four. Most `stamp_` rows take a source and write into this buffer, while their
// unprefixed counterparts work in place. Some rows rely on earlier calls: the path rasterisers on
// `begin_path` and the `add_` rows, `stamp_svg` on one of the `prepare_svg_` methods. The explicit
// `symbol` of `reset` spells out its parameter types, so it must change with them. Rows marked
// `kRemoved` keep old forms recognisable and carry a note, so the removed seven-argument
// `stamp_qr` stands beside the current one with six.
constexpr MethodDecl kImageBufferMethods[] = {
    // Geometry, files, pixels, codes, faces and analysis.
    {.name = "invert", .result = "bool",
     .documentation = "Inverts the colors of the buffer."},
    {.name = "dash_clear", .result = "void",
     .documentation = "Clears dashes."},
    {.name = "dash_add", .result = "void",
     .arguments = {{"real32", "on_dash_length"}, {"real32", "off_dash_length"}}},
    {.name = "rotate", .result = "bool",
     .arguments = {{"int32", "angle"}},
     .documentation = "Rotate the image in 90 degree increments.\n\n0. No rotation, Don't call this.\n"
                      "1. 90 degrees clockwise.\n2. 180 degrees.\n3. 90 degrees counter clockwise."},
    {.name = "gradient_clear", .result = "void",
     .documentation = "Clears the current brush gradient."},
    {.name = "gradient_add_point", .result = "void",
     .arguments = {{"color", "color"}, {"uint8", "position"}},
     .documentation = "Adds a new gradient point at the position specified between 1 and 254 (inclusive)."},
    {.name = "crop", .result = "bool",
     .arguments = {{"int32", "x"}, {"int32", "y"}, {"int32", "width"}, {"int32", "height"}},
     .documentation = "Crops the image to the new width and height specified, with the top left at the x/y "
                      "position\nprovided."},
    {.name = "save_as", .result = "bool",
     .arguments = {{"string", "filename", "Name of file to save as.\n\nSupported extensions are:\n"
                                          "\n   * jpeg, jpg\n   * png\n   * tga"},
                   {"real32", "quality", "Valid range is from 0.0 to 1.0 .\n\n\nJPG:\n"
                                         "\n  0.0 means the smallest file, 1.0 - the biggest.\n"
                                         "\nThe qualities for PNGs and TGAs are also mapped to the scale from 0.0 "
                                         "to 1.0.\n\nPNG:\n\n  * [0.0 .. 0.95) : compressed with different levels "
                                         "where 0.90 uses the standard\n    settings (the best balance between "
                                         "speed and size)\n\n  * [0.95 .. 1.0] : uncompressed\n"
                                         "\n\nTGA:\n\n  * [0.0 .. 0.95) : RLE-encoded\n"
                                         "\n  * [0.95 .. 1.0] : uncompressed"}},
     .documentation = "Under Android or iOS if the filename includes system.path_my_pictures the filename is "
                      "treated as\na special case.\n\nUnder Android the gallery is refreshed to ensure the image "
                      "is immediately available in the gallery.\n\nUnder iOS the file is saved into the saved "
                      "photo albums directory. iOS renames the file in\nIMG_dddd.<type> format."},
    {.name = "resize", .result = "bool",
     .arguments = {{"int32", "width"}, {"int32", "height"}},
     .documentation = "filter_linear is used for both dimensions"},
    {.name = "resize", .result = "bool",
     .arguments = {{"int32", "width"}, {"int32", "height"}, {"uint32", "horizontal_filter", kFilterDoc},
                   {"uint32", "vertical_filter", kFilterDoc}}},
    {.name = "resize", .result = "bool",
     .arguments = {{"int32", "width"}, {"int32", "height"}, {"uint32", "filter", kFilterDoc}}},
    {.name = "calculate_peak_signal_to_noise_ratio", .result = "real64",
     .arguments = {{"image_buffer", "other"}},
     .documentation = kPsnrDoc},
    {.name = "calc_psnr", .result = "real64",
     .arguments = {{"image_buffer", "other"}},
     .documentation = "Alias to\n"
                      ":k:meth:`calculate_peak_signal_to_noise_ratio<image_buffer.calculate_peak_signal_to_noise_ratio>`."},
    {.name = "flip_vertical", .result = "bool",
     .documentation = "Flips the image vertically."},
    {.name = "flip_horizontal", .result = "bool",
     .documentation = "Flips the image horizontally."},
    {.name = "stamp_barcode", .result = "bool",
     .arguments = {{"string", "code"}, {"real32", "x"}, {"real32", "y"}, {"real32", "angle_degrees"},
                   {"real32", "size"}, {"uint32", "codetype", "One of barcode_format_* constants"},
                   {"uint32", "codelevel"}},
     .documentation = kStampBarcodeDoc},
    {.name = "stamp_qr", .result = "bool",
     .arguments = {{"string", "code"}, {"real32", "x"}, {"real32", "y"}, {"real32", "angle_degrees"},
                   {"real32", "size"}, {"uint32", "codelevel"}},
     .documentation = "Draws a qr code. Size is in image units. Code is the string to encode."},
    {.name = "read_qrcode", .result = "string",
     .documentation = "Scans the image for a QR code. Returns the string if found."},
    {.name = "read_barcode", .result = "string",
     .documentation = "Scans the image for all bar codes. Returns a string if found."},
    {.name = "read_april_tags", .result = "list",
     .documentation = kReadAprilTagsDoc},
    {.name = "april_tag_pose", .result = "list",
     .arguments = {{"real32", "size"}, {"real32", "focal_length_x"}, {"real32", "focal_length_y"},
                   {"real32", "camera_center_x"}, {"real32", "camera_center_y"}, {"vec2", "center"},
                   {"vec2", "p0"}, {"vec2", "p1"}, {"vec2", "p2"}, {"vec2", "p3"}, {"mat4", "h"}},
     .documentation = "This takes information about the camera and the detected tags from the image and returns a "
                      "list\nwith two MAT4s R & t describing the estimated 3D transformation of the tag in image "
                      "space."},
    {.name = "draw_text_fill", .result = "bool",
     .arguments = {{"string", "text", kTextDoc}, {"real32", "px"}, {"real32", "py"},
                   {"real32", "maxwidth", kMaxWidthDoc}},
     .documentation = "Renders the text filled with the current brush and the font defined by the font_height and\n"
                      "font_filename."},
    {.name = "draw_text_stroke", .result = "bool",
     .arguments = {{"string", "text", kTextDoc}, {"real32", "px"}, {"real32", "py"},
                   {"real32", "maxwidth", kMaxWidthDoc}},
     .documentation = "Renders the outline of the current text with the current stroke and brush. The font is "
                      "defined by\nthe font_height and font_filename."},
    {.name = "calculate_text_width", .result = "real32",
     .arguments = {{"string", "text", kTextDoc}},
     .documentation = "Measures the theoretical width of text using the current font_height and font_filename."},
    {.name = "read_barcode", .result = "string",
     .arguments = {{"uint32", "format_filter", "Bitwise ored barcode_format_* constants. This will restrict the "
                                               "formats scanned to only those you\nspecify."}},
     .documentation = "Scans the image for 1D and 2D bar codes that match those in the format_filter.\n"
                      "Returns the string if found."},
    {.name = "extents", .result = "vec4",
     .documentation = "If the image has an alpha channel this will return a vec4 which contains the bounding box "
                      "of the\nimage where the pixels alpha is non-zero. The vec4 coordinates are in the format\n"
                      "minX/minY/maxX/maxY.\n\nThis function can be used to determine coordinates to trim alpha 0 "
                      "space from around the edge of\nthe image."},
    {.name = "detect_faces", .result = "list",
     .documentation = "Returns a list of vec4s, x/y/z/w are top/left/right/bottom of each face."},
    {.name = "detect_facial_landmarks", .result = "list",
     .arguments = {{"vec4", "bounding_box"}},
     .documentation = "Returns a list of vec2s, 68 x/y pairs detailing the facial landmarks found."},
    {.name = "get_pixel", .result = "color",
     .arguments = {{"uint32", "x"}, {"uint32", "y"}},
     .documentation = "Returns the color value of a pixel in an image_buffer.\n"
                      "\nThe coordinates (0,0) are the top left.\n\nThe coordinates (.native_width - 1, "
                      ".native_height - 1) are the bottom right.\n\nOut of bounds requests return the color "
                      "transparent black, all components set 0."},
    {.name = "set_pixel", .result = "bool",
     .arguments = {{"uint32", "x"}, {"uint32", "y"}, {"color", "color"}},
     .documentation = "Sets the color value of a pixel in an image_buffer.\n\nThe coordinates (0,0) are the top "
                      "left.\n\nThe coordinates (.native_width - 1, .native_height - 1) are the bottom right."},
    {.name = "reset_color", .result = "bool",
     .arguments = {{"color", "color"}},
     .documentation = "Resets the image_buffer to the color value."},
    {.name = "to_texture", .result = "bool",
     .arguments = {{"streaming_texture", "output_texture", "The streaming_texture which will be filled with the "
                                                           "contents of this image_buffer."}}},
    // Paths, SVG images and the drawing transform.
    {.name = "begin_path", .result = "bool",
     .documentation = "This clears any drawing commands in the drawing buffer and begins a new path."},
    {.name = "close_path", .result = "bool",
     .documentation = "This will draw a straight line back to where the last "
                      ":k:meth:`add_move<image_buffer.add_move>`\nwas called (or 0,0 if not called), closing the "
                      "current polygon/line segment being drawn."},
    {.name = "smooth_path", .result = "bool",
     .arguments = {{"real32", "smooth_amount", "Vary from 0 (not smooth) to 1 (maximum smoothness)."}},
     .documentation = "This will convert any collections of straight lines into smooth sets of bezier curves.\n"
                      "\nSmoothing is destructive and will modify the existing path being built."},
    {.name = "draw_path_fill", .result = "bool",
     .documentation = "This will fill all the polygons which are currently in the drawing buffer using the brush."},
    {.name = "draw_path_stroke", .result = "bool",
     .documentation = "This will draw the stroke outline of all the polygons currently in the drawing buffer using "
                      "the\nstroke and the brush."},
    {.name = "add_move", .result = "bool",
     .arguments = {{"real32", "x"}, {"real32", "y"}},
     .documentation = "Moves the drawing point in the drawing buffer without any connecting line. This creates a "
                      "new\npolygon/line segment that :k:meth:`close_path<image_buffer.close_path>` will return to "
                      "if called."},
    {.name = "add_line", .result = "bool",
     .arguments = {{"real32", "x"}, {"real32", "y"}},
     .documentation = "Adds a straight edge or line segment to the current drawing buffer from the current "
                      "position of the\npen to the new coordinates provided. The pen position will be left at the "
                      "x/y coordinates provided,\nthe end of the line.\n\nNote that the default pen position is at "
                      "(0,0)."},
    {.name = "add_bezier", .result = "bool",
     .arguments = {{"real32", "x1", "X position of the start coordinate."},
                   {"real32", "y1", "Y position of the start coordinate."},
                   {"real32", "x2", "X position of the first control point."},
                   {"real32", "y2", "Y position of the first control point."},
                   {"real32", "x3", "X position of the second control point."},
                   {"real32", "y3", "Y position of the second control point."},
                   {"real32", "x4", "X position of the end coordinate."},
                   {"real32", "y4", "Y position of the end coordinate."}},
     .documentation = "Adds a cubic Bezier curve (two control points) to the current drawing buffer.\n"
                      "\nIf the drawing buffer is completely empty then the pen position will start at the first "
                      "coordinate\n(x1, y1). If the drawing buffer is not empty, a line will be drawn from the "
                      "current pen position\nto the first coordinate (x1, y1).\n"
                      "\nThe pen position is left at the position of the end coordinate (x4, y4)."},
    {.name = "add_bezier", .result = "bool",
     .arguments = {{"real32", "x1", "X position of the start coordinate."},
                   {"real32", "y1", "Y position of the start coordinate."},
                   {"real32", "x2", "X position of the control point."},
                   {"real32", "y2", "Y position of the control point."},
                   {"real32", "x3", "X position of the end coordinate."},
                   {"real32", "y3", "Y position of the end coordinate."}},
     .documentation = "Adds a parabolic Bezier curve (one control point) to the current drawing buffer.\n"
                      "\nIf the drawing buffer is completely empty then the pen position will start at the first "
                      "coordinate\n(x1, y1). If the drawing buffer is not empty, a line will be drawn from the "
                      "current pen position\nto the first coordinate (x1, y1).\n"
                      "\nThe pen position is left at the position of the end coordinate (x3, y3)."},
    {.name = "add_ellipse", .result = "bool",
     .arguments = {{"real32", "x", "The X position of the center of the ellipse."},
                   {"real32", "y", "The Y position of the center of the ellipse."},
                   {"real32", "rx", "The horizontal radius of the ellipse in pixels."},
                   {"real32", "ry", "The vertical radius of the ellipse in pixels."},
                   {"int32", "steps", "The number of segments to use when constructing the ellipse."}},
     .documentation = "Ends the current polygon and creates an ellipse at the specified x,y coordinates.\n"
                      "\nThis call also closes the ellipses polygon and leaves the pen location at the center "
                      "right of the\nellipse.\n\nThe steps parameter can be left as 0 and the drawing system will "
                      "automatically calculate how many\nshould be used for a smooth ellipse."},
    {.name = "add_rounded_rect", .result = "bool",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"real32", "width"}, {"real32", "height"},
                   {"real32", "radius", "Radius of the rounded corners, 0 is a square corner."}},
     .documentation = "Ends the current polygon and adds a rounded rectangle at the given x/y/w/h.\n"
                      "\nThis call also closes the new polygon and leaves the pen location at the bottom of the "
                      "top left\ncurve."},
    {.name = "add_wedge", .result = "bool",
     .arguments = {{"real32", "x", "The X position of the center of the ellipse which the wedge is made from."},
                   {"real32", "y", "The Y position of the center of the ellipse which the wedge is made from."},
                   {"real32", "rx", "The horizontal radius of the ellipse which the wedge is made from."},
                   {"real32", "ry", "The vertical radius of the ellipse which the wedge is made from."},
                   {"real32", "start_angle", "The angle in degrees for the beginning edge of the wedge."},
                   {"real32", "end_angle", "The angle in degrees for the end edge of the wedge."},
                   {"real32", "thickness_ratio", "Ratio 0 - 1 of how much of the wedge to fill in."}},
     .documentation = kAddWedgeDoc},
    {.name = "prepare_svg_from_file", .result = "vec4",
     .arguments = {{"string", "filename", "Fully specified file path for an SVG"}},
     .documentation = "Prepares an SVG for stamping returning it's default size in pixels."},
    {.name = "prepare_svg_from_data", .result = "vec4",
     .arguments = {{"string", "svg_data", "Raw SVG source string for generated content."}},
     .documentation = "Prepares an SVG for stamping returning it's default size in pixels."},
    {.name = "stamp_svg", .result = "bool",
     .arguments = {{"real32", "x", "The X position of the location to stamp the SVG at."},
                   {"real32", "y", "The Y position of the location to stamp the SVG at."},
                   {"real32", "scale_ratio_x", "The horizontal scale ratio of the SVG."},
                   {"real32", "scale_ratio_y", "The vertical scale ratio of the SVG."},
                   {"real32", "angle_degrees", "The orientation of the SVG: its angle in degrees clockwise."}},
     .documentation = "Stamps an SVG at the specified location, orientation and scale."},
    {.name = "reset_transform", .result = "bool",
     .documentation = "Sets the transform applied to drawing calls back to identity."},
    {.name = "rotate_transform", .result = "bool",
     .arguments = {{"real32", "angle", "Rotation angle in degrees clockwise."}},
     .documentation = "Rotates the transform applied to drawing calls by the amount specified in degrees clockwise."},
    {.name = "skew_transform", .result = "bool",
     .arguments = {{"real32", "sx", "Horizontal skew."}, {"real32", "sy", "Vertical skew."}},
     .documentation = "Skew or shears the transform applied to drawing calls."},
    {.name = "translate_transform", .result = "bool",
     .arguments = {{"real32", "x", "Horzontal translation."}, {"real32", "y", "Vertical translation."}},
     .documentation = "Translates the transform applied to drawing calls."},
    {.name = "scale_transform", .result = "bool",
     .arguments = {{"real32", "sx", "Horizontal scale."}, {"real32", "sy", "Vertical scale."}},
     .documentation = "Scales the transform applied to drawing calls."},
    // Filters, colours, detection and stamping; the raw pixel data.
    {.name = "box_blur", .result = "bool",
     .arguments = {{"uint32", "radius"}},
     .documentation = "Applies a box blur with a width and height specified by radius to the whole image."},
    {.name = "box_blur", .result = "bool",
     .arguments = {{"uint32", "horizontal_radius"}, {"uint32", "vertical_radius"}},
     .documentation = "Applies a box blur with a different horizontal and vertical radius to the whole image."},
    {.name = "box_blur", .result = "bool",
     .arguments = {{"int32", "x"}, {"int32", "y"}, {"uint32", "width"}, {"uint32", "height"}, {"uint32", "radius"}},
     .documentation = "Applies a box blur to a selected region of an image with the same vertical and horizontal "
                      "radius."},
    {.name = "box_blur", .result = "bool",
     .arguments = {{"int32", "x"}, {"int32", "y"}, {"uint32", "width"}, {"uint32", "height"},
                   {"uint32", "horizontal_radius"}, {"uint32", "vertical_radius"}},
     .documentation = "Applies a box blur to a selected region of an image with a different vertical and "
                      "horizontal\nradius."},
    {.name = "auto_brightness_contrast", .result = "bool",
     .documentation = "This normalises the brightness and contrast of the image."},
    {.name = "copy_buffer", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}},
     .documentation = "Copies the source image buffer pixels onto the current buffer - making it the same size."},
    {.name = "stamp_auto_brightness_contrast", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"}},
     .documentation = "This applies a source image to a destination image while automatically normalising the "
                      "brightness\nand contrast."},
    {.name = "auto_color", .result = "bool",
     .documentation = "This normalises the color of the image."},
    {.name = "stamp_auto_color", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"}},
     .documentation = "This applies a source image to a destination image while automatically normalising the "
                      "color."},
    {.name = "lighting", .result = "bool",
     .arguments = {{"real32", "brightness", "-1 is darker, 0 is no change, 1 = brighter"},
                   {"real32", "contrast", "-1 is softer, 0 is no change, 1 = sharper"},
                   {"real32", "shadow", "This effects only the dark parts of the image. -1 is less shadow, 0 is no "
                                        "change, 1 = is more\nshadow"},
                   {"real32", "fill", "This effects only the middle luminance parts of the image. -1 is less fill "
                                      "light, 0 is no change, 1\n= more fill light"},
                   {"real32", "highlight", "This effects only the light parts of the image. -1 is less highlights, "
                                           "0 is no change, 1 = is more\nhighlights"},
                   {"real32", "temperature", "-1 is blue/cool, 0 is no change, 1 = red/warm"}},
     .documentation = "This applies a color transform to the source image."},
    {.name = "stamp_lighting", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"},
                   {"real32", "brightness", "-1 is darker, 0 is no change, 1 = brighter"},
                   {"real32", "contrast", "-1 is softer, 0 is no change, 1 = sharper"},
                   {"real32", "shadow", "This effects only the dark parts of the image. -1 is darker, 0 is no "
                                        "change, 1 = brighter"},
                   {"real32", "fill", "This effects only the middle luminance parts of the image. -1 is darker, 0 "
                                      "is no change, 1 =\nbrighter"},
                   {"real32", "highlight", "This effects only the light parts of the image. -1 is darker, 0 is no "
                                           "change, 1 = brighter"},
                   {"real32", "temperature", "-1 is blue/cool, 0 is no change, 1 = red/warm"}},
     .documentation = "This applies a source image to a destination image while applying the lighting "
                      "transformation. The\nsource image is not modified."},
    {.name = "stamp_color_channel", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"},
                   {"uint32", "src_channel", kChannelDoc}, {"uint32", "dst_channel", kChannelDoc}},
     .documentation = "This applies a source image to a destination image using the specified color channels. The "
                      "source\nimage is not modified."},
    {.name = "stamp_buffer", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"}},
     .documentation = "This applies part of a source image to a destination image quickly. The source image is "
                      "not\nmodified."},
    {.name = "chroma_key", .result = "bool",
     .arguments = {{"real32", "hue", "The hue / color to remove. In degrees, 0 -> 360"},
                   {"real32", "hue_mask", "This sets how fuzzy the hue mask is, this depends on how clean the "
                                          "color to be removed is. A common\nsetting is 0.05."},
                   {"real32", "luminance_mask"}, {"real32", "shadow_mask"}, {"real32", "light_mask"}},
     .documentation = "This sets the alpha of an image based on the specified hue being most transparent.\n"
                      "\nGood default values for green screening are:\n\n * hue 94\n"
                      " * hue_mask 0.1\n * luminance_mask 1.9\n * shadow_mask 1.0\n"
                      " * light_mask 1.0"},
    {.name = "stamp_chroma_key", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"}, {"real32", "hue"},
                   {"real32", "hue_mask"}, {"real32", "luminance_mask"}, {"real32", "mask_shadow"},
                   {"real32", "mask_light"}},
     .documentation = "This applies a source image to a destination image where pixels of color hue are most "
                      "transparent.\nThe source image is not modified.\n\nSee :k:meth:`chroma_key "
                      "<image_buffer.chroma_key>` for chroma parameter descriptions."},
    {.name = "hsv", .result = "bool",
     .arguments = {{"real32", "hue"}, {"real32", "saturation"}, {"real32", "value"}},
     .documentation = "This adjusts the hue (color), saturation (amount of color) and value (brightness) of the "
                      "image.\n\nHue is shift in degrees, -180 -> 180\nSaturation -1 -> 1\n"
                      "Value -1 -> 1"},
    {.name = "stamp_hsv", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"}, {"real32", "hue"},
                   {"real32", "saturation"}, {"real32", "value"}},
     .documentation = "This applies a source image to a destination image and adjusts the hue (color), saturation "
                      "(amount\nof color) and value (brightness) of the image\n"
                      "\nHue is shift in degrees, -180 -> 180\nSaturation -1 -> 1\n"
                      "Value -1 -> 1"},
    {.name = "stamp_kernel", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"int32", "src_x"}, {"int32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"},
                   {"uint32", "mode", kStampModeDoc}, {"real32", "divider"}, {"int32", "k0"}, {"int32", "k1"},
                   {"int32", "k2"}, {"int32", "k3"}, {"int32", "k4"}, {"int32", "k5"}, {"int32", "k6"},
                   {"int32", "k7"}, {"int32", "k8"}},
     .documentation = "This applies a source image to a destination image and applies a 3x3 kernel. \n"
                      "For this matrix each multiple k0-k8 can be set. The source image is not modified.\n"
                      "\nExamples:\n *  0, 0, 0, 0, 1, 0, 0, 0, 0 None\n *  1, 1, 1, 1, 1, 1, 1, 1, 1 avg\n"
                      " * -1, 0, 1, -1, 0, 1, -1, 0, 1 edge vert\n * -1, -1, -1, 0, 0, 0, 1, 1, 1 edge horz\n"
                      " * -1, 0, 1, -2, 0, 2, -1, 0, 1 sobel horz\n *  0, -1, 0, -1, 4, -1, 0, -1, 0 lap edge\n"
                      " *  0, -1, 0, -1, 5, -1, 0, -1, 0 lap sharpen"},
    {.name = "stamp_morphological", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"int32", "src_x"}, {"int32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"},
                   {"uint32", "mode", kStampModeDoc},
                   {"uint32", "op", "Operator setting are:\n * 0 : threshold\n * 1 : erode\n"
                                    " * 2 : dilate\n * 3 : gradient\n * 4 : boundary\n"
                                    " * 5 : corners\n * 6 : thinning"},
                   {"uint32", "threshold"}},
     .documentation = "This applies a source image to a destination image applying a morphological operator. The "
                      "source\nimage is not modified."},
    {.name = "detect_sliding_template", .result = "list",
     .arguments = {{"image_buffer", "src_ib"}, {"int32", "template_x_count"}, {"int32", "center_match_x"},
                   {"int32", "center_match_y"}, {"int32", "pixel_slide_x"}, {"int32", "pixel_slide_y"},
                   {"int32", "slide_step"}},
     .documentation = kSlidingTemplateDoc},
    {.name = "detect_blobs", .result = "list",
     .arguments = {{"color", "color"}, {"int32", "r_similarity"}, {"int32", "g_similarity"},
                   {"int32", "b_similarity"},
                   {"real32", "feather", "Feathering the centroid weighting using the similarity.\n"
                                         "0.25 means matching very closely, 1.0 means rough matching.\n"
                                         "\nIf 0 or less is passed it will be converted to 0.5 as a good default.\n"
                                         "Otherwise clamped between 0.25 and 1.0."},
                   {"int32", "sensitivity"}, {"int32", "blob_min_size"},
                   {"uint32", "visualise_mode", "One of the BlobVisualiseModes:\n\n * :k:const:`blob_none "
                                                "<image_buffer::blob_none>`\n * :k:const:`blob_color "
                                                "<image_buffer::blob_color>`\n * :k:const:`blob_feather "
                                                "<image_buffer::blob_feather>`"}},
     .documentation = kDetectBlobsDoc},
    {.name = "detect_segments", .result = "uint32",
     .arguments = {{"image_buffer", "dst_ib"},
                   {"int32", "num_elements", "Number of elements to split the image into."},
                   {"real32", "compactness", "The tendency towards circularity, 10 is a good value."},
                   {"bool", "visualise", "If true, the source image will have the outlines of the segments "
                                         "modified with a thin red line"}},
     .documentation = "Looks for pixel with a similar color and create (SNIC) superpixels into a destination "
                      "image_buffer\nwith a unique color for each superpixel."},
    {.name = "adaptive_threshold", .result = "bool",
     .arguments = {{"real32", "strength"}, {"uint32", "radius"}, {"real32", "blend"}},
     .documentation = "This applies a 0-1 threshold with an adaptive radius in pixels. The blend 0-1 is how much "
                      "of the\nimage is preserved vs thresholded."},
    {.name = "stamp_adaptive_threshold", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"}, {"real32", "strength"},
                   {"uint32", "radius"}, {"real32", "blend"}},
     .documentation = "This applies a 0-1 threshold with an adaptive radius in pixels to a destination image. The "
                      "blend\n0-1 is how much of the image is preserved vs thresholded. The source is not modified."},
    {.name = "stamp_minmax_blend", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"},
                   {"uint32", "src_height"}, {"int32", "dst_x"}, {"int32", "dst_y"}, {"uint8", "min_blend"},
                   {"uint8", "max_blend"}},
     .documentation = "The blending of the src and destination images by comparing the min and max greyscale for "
                      "each.\n\nIf one of pixels < min_blend then take lightest pixel (remove shadow)\n"
                      "\nIf one of pixels > max_blend then take the darkest (remove glare)"},
    {.name = "stamp_custom", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"image_buffer", "lut_ib"}, {"int32", "src_x"},
                   {"int32", "src_y"}, {"uint32", "src_width"}, {"uint32", "src_height"}, {"int32", "dst_x"},
                   {"int32", "dst_y"}, {"data", "setup_registers"}, {"data", "pixel_code"}},
     .documentation = kStampCustomDoc},
    {.name = "stamp_image", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"real32", "dst_x"}, {"real32", "dst_y"},
                   {"uint32", "blend_mode", kBlendModeDoc}, {"bool", "linear_sample", kLinearSampleDoc}}},
    {.name = "stamp_image", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"real32", "src_x"}, {"real32", "src_y"}, {"real32", "src_width"},
                   {"real32", "src_height"}, {"real32", "dst_x"}, {"real32", "dst_y"},
                   {"uint32", "blend_mode", kBlendModeDoc}, {"bool", "linear_sample", kLinearSampleDoc}}},
    {.name = "stamp_image_center", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"real32", "src_x"}, {"real32", "src_y"}, {"real32", "src_width"},
                   {"real32", "src_height"}, {"real32", "dst_x"}, {"real32", "dst_y"},
                   {"real32", "scale_ratio_x"}, {"real32", "scale_ratio_y"}, {"real32", "angle_degrees"},
                   {"uint32", "blend_mode", kBlendModeDoc}, {"bool", "linear_sample", kLinearSampleDoc}}},
    {.name = "stamp_image_warp", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"real32", "src_x"}, {"real32", "src_y"}, {"real32", "src_width"},
                   {"real32", "src_height"}, {"real32", "dst_p1x"}, {"real32", "dst_p1y"}, {"real32", "dst_p2x"},
                   {"real32", "dst_p2y"}, {"real32", "dst_p3x"}, {"real32", "dst_p3y"}, {"real32", "dst_p4x"},
                   {"real32", "dst_p4y"}, {"uint32", "blend_mode", kBlendModeDoc}}},
    {.name = "stamp_image_perspective", .result = "bool",
     .arguments = {{"image_buffer", "src_ib"}, {"real32", "src_p1x"}, {"real32", "src_p1y"},
                   {"real32", "src_p2x"}, {"real32", "src_p2y"}, {"real32", "src_p3x"}, {"real32", "src_p3y"},
                   {"real32", "src_p4x"}, {"real32", "src_p4y"}, {"real32", "dst_p1x"}, {"real32", "dst_p1y"},
                   {"real32", "dst_p2x"}, {"real32", "dst_p2y"}, {"real32", "dst_p3x"}, {"real32", "dst_p3y"},
                   {"real32", "dst_p4x"}, {"real32", "dst_p4y"}, {"uint32", "blend_mode", kBlendModeDoc}}},
    {.name = "get_histogram", .result = "data",
     .arguments = {{"uint32", "src_x"}, {"uint32", "src_y"}, {"uint32", "src_width"}, {"uint32", "src_height"}}},
    {.name = "reset", .result = "bool",
     .arguments = {{"uint32", "width", "Width of the image in the buffer in px."},
                   {"uint32", "height", "Height of the image in the buffer in px."},
                   {"uint32", "Stride", "Stride of the image in the buffer in bytes."},
                   {"uint32", "fmt", "One of the constants: none, a, rgb, bgr, rgba, bgra, r32, rg32, rgba32 or "
                                     "argb."},
                   {"data", "raw_image", "The raw image bytes as described by the other parameters."}},
     .documentation = "Reset the image buffer to the content of the supplied data. If the format is supported, "
                      "returns\ntrue, else false.\n\nAlso returns false if the combination of height * stride, or "
                      "if no stride, width * height * depth \n(based upon supplied fmt) is less than the length() "
                      "of the supplied raw_image data.",
     .symbol = "__ZN6engine12image_buffer5resetEjjjjP4data"},
    {.name = "get_pixel_data", .result = "data",
     .documentation = "Obtain a copy of the raw image bytes such that get_pixels().length() == pixel_stride * "
                      "height."},
    // Members the engine no longer has.
    {.name = "draw_fill", .result = "bool", .note = "in 6.7", .attributes = kRemoved},
    {.name = "draw_stroke", .result = "bool", .note = "in 6.7", .attributes = kRemoved},
    {.name = "stamp_qr", .result = "bool",
     .arguments = {{"string", "code"}, {"real32", "x"}, {"real32", "y"}, {"real32", "angle_degrees"},
                   {"real32", "size"}, {"uint32", "codetype"}, {"uint32", "codelevel"}},
     .note = "in 6.9, codetype was a redundant parameter", .attributes = kRemoved},
    {.name = "prepare_svg", .result = "vec4", .arguments = {{"string", "svg_data"}},
     .note = "in 6.13.3, use prepare_svg_from_data or prepare_svg_from_file.", .attributes = kConstant | kRemoved},
};

// The one slot after those of stobj.
constexpr MethodDecl kImageBufferEvents[] = {
    {.name = "on_error", .result = "void",
     .arguments = {{"string", "message", "A brief description of the error."},
                   {"int32", "error_code", "One of the error code `constants`_."}},
     .vTableOffset = 32},
};

// The numbers bind the classes that build on this one. `size` and `tail` are 4576, which is where
// `barcode_filter` places its first field, and `vTableTail` is 40, one 8-byte slot past `on_error`
// at 32, which is where that class puts `on_recognized`. Enlarging this class or adding an event
// means moving those values too. The last field declared above, `font_height`, ends at 412, so the
// size cannot be derived from the property table: the bytes beyond are the engine's own. `Sealed`
// stands here in place of the `Lifecycle` flag that `barcode_filter` and `display_2d` carry.
constexpr TypeDecl kImageBuffer{
    .name = "image_buffer",
    .size = 4576,
    .alignment = 8,
    .tail = 4576,
    .vTableTail = 40,
    .flags = ClassFlag::VTableGetter | ClassFlag::Sealed,
    .properties = kImageBufferProperties,
    .memberAliases = kImageBufferMemberAliases,
    .constants = kImageBufferConstants,
    .methods = kImageBufferMethods,
    .events = kImageBufferEvents,
    .documentation = kImageBufferDoc,
};

}  // namespace

// The span has one element and points at the declaration above without copying it or the tables it
// refers to. That works in a constant expression because they all have static storage. Everything
// else in the unit is in the unnamed namespace, so short names such as `value` or `kFilterDoc`
// cannot clash with those of other units, and this is the only name seen from outside. A second
// class declared in this unit would need an array of `TypeDecl` and a matching count in place of
// the address and the 1.
constexpr std::span<const TypeDecl> units::image_buffer{&kImageBuffer, 1};

}  // namespace type_library
