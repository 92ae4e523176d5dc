// The rows and texts that several audio classes declare alike: the file players `audio` and
// `audio_3d` share their state and failure-code constants, and every audio class whose `on_error`
// carries a code and a message documents the two parameters in the same words; the 3D players name
// the components of their sound's position.
#pragma once

#include "compiler/type_library/declaration.h"

namespace type_library::audio_rows {

// The parameters of `on_error(int32 failure_code, string message)`.
inline constexpr const char kFailureCodeDoc[] = "Platform independent failure code.";
inline constexpr const char kErrorMessageDoc[] = "Error description (maybe platform dependent).";

// The states of a file player, then the failure codes of its `on_error`: the sound library's
// codes, of which -3 is none.
inline constexpr ConstantDecl kFilePlayerConstants[] = {
    uint32Constant("state_unknown", 0),
    uint32Constant("state_loading", 1),
    uint32Constant("state_playing", 2),
    uint32Constant("state_stopped", 3),
    uint32Constant("state_error", 4),
    int32Constant("error_none", 0),
    int32Constant("error_unknown", -1),
    int32Constant("error_unrecognized_output_format", -2),
    int32Constant("error_uninitialized", -4),
    int32Constant("error_thread_error", -5),
    int32Constant("error_driver_error", -6),
    int32Constant("error_out_of_memory", -7),
    int32Constant("error_unrecognized_input_format", -8),
    int32Constant("error_file_not_found", -9),
    int32Constant("error_bad_file", -10),
    int32Constant("error_play_failed", -11),
    int32Constant("error_bad_buffer_size", -12),
    int32Constant("error_missing_platform_data", -13),
    int32Constant("error_unsupported_property", -14),
};
static_assert(std::size(kFilePlayerConstants) == 19);

// The sound's position by its components; the listener's vectors have no such names.
inline constexpr AliasDecl kPositionAliases[] = {
    {.alias = "x", .member = "position", .component = "x"},
    {.alias = "y", .member = "position", .component = "y"},
    {.alias = "z", .member = "position", .component = "z"},
};

}  // namespace type_library::audio_rows
