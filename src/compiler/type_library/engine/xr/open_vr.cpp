// The declaration of the engine class `open_vr`: a script's way to a head-mounted display and its
// two hand controllers through the OpenVR runtime. The script starts and stops the runtime, reads
// the poses of the head, the eyes and the controllers as world matrices, renders one image per eye
// into the two eye textures and submits them, hears of controller input and connections, sends
// haptic pulses, exports a controller's model and may override the head pose. Scripts make their
// own objects, so the runner adds the generated constructors and destructor; the events belong to
// the class, not to the global script space.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Unsigned, to match the uint32 button argument of on_button_down and on_button_up. The controller
// id beside it is an int32 with its own numbering, and the two small numbers are easy to swap:
// button 1 with id 0 is the menu button on the left controller, while button 0 with id 1 is the
// grip on the right one. The alias is constexpr because the constant table below is built at
// compile time through it.
constexpr auto button = uint32Constant;

// --- the class text ---

constexpr const char kOpenVrDoc[] =
    "`OpenVR <https://www.valvesoftware.com>`_ is the runtime through which this class drives a head-mounted "
    "display (HMD) and its two hand controllers.\n\n"
    "open_vr is not a visual object: it draws nothing in the main window. It holds two render targets, one per "
    "eye, which the script fills and which are handed to the HMD.\n\n"
    ".. attention::\n\n"
    "  open_vr works only on Windows, with the DirectX 11 renderer.\n\n"
    "=====\n"
    "Setup\n"
    "=====\n\n"
    "The runtime's own setup must have been completed once on the machine. After that, "
    ":k:meth:`start()<open_vr.start>` loads whatever the runtime needs by itself.\n\n"
    "An application has at most one open_vr instance.\n\n"
    "========\n"
    "Headsets\n"
    "========\n\n"
    "- HTC Vive: fully supported.\n"
    "- Windows Mixed Reality headsets: fully supported with the runtime's driver for them.\n"
    "- Oculus Rift: expected to work, untested.\n\n"
    "=====\n"
    "Usage\n"
    "=====\n\n"
    "Call :k:meth:`start()<open_vr.start>`. Then read the recommended "
    ":k:prop:`render_target_width<open_vr.render_target_width>` and "
    ":k:prop:`render_target_height<open_vr.render_target_height>`, create two render targets of that size and "
    "assign them to :k:prop:`left_eye_texture<open_vr.left_eye_texture>` and "
    ":k:prop:`right_eye_texture<open_vr.right_eye_texture>`. While the runtime runs, vsync is off and the frame "
    "rate follows the HMD; after :k:meth:`stop()<open_vr.stop>` vsync is on again.\n\n"
    "In the program's :k:event:`on_tick<program::on_tick>` call "
    ":k:meth:`update_matricies()<open_vr.update_matricies>`, render the scene once per eye into the eye "
    "textures, the camera placed by the eye's world matrix and its projection taken from the eye's projection "
    "matrix, and call :k:meth:`send_textures()<open_vr.send_textures>`.\n\n"
    "The controller buttons are named by the constants from :k:const:`button_grip<open_vr::button_grip>` to "
    ":k:const:`button_touchpad<open_vr::button_touchpad>`.\n\n"
    "=======\n"
    "Example\n"
    "=======\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance open_vr vr\n"
    "     .start()\n"
    "  end\n\n"
    "  instance camera eye_camera\n"
    "     .type = camera::custom\n"
    "     .visible = false\n"
    "     .size = vec3(vr.render_target_width, vr.render_target_height, 0)\n"
    "  end\n\n"
    "  instance render_target left_eye\n"
    "     .width = vr.render_target_width\n"
    "     .height = vr.render_target_height\n"
    "  end\n\n"
    "  instance render_target right_eye\n"
    "     .width = vr.render_target_width\n"
    "     .height = vr.render_target_height\n"
    "  end\n\n"
    "  vr.left_eye_texture = left_eye\n"
    "  vr.right_eye_texture = right_eye\n\n"
    "  // shows what the left eye sees on the screen\n"
    "  instance shape preview\n"
    "     .fill_texture = left_eye\n"
    "  end\n\n"
    "  method on_tick() override\n"
    "     vr.update_matricies()\n\n"
    "     eye_camera.set_model_matrix(vr.left_eye_matrix)\n"
    "     eye_camera.projection_matrix = vr.left_eye_projection_matrix\n"
    "     left_eye.render_from()\n\n"
    "     eye_camera.set_model_matrix(vr.right_eye_matrix)\n"
    "     eye_camera.projection_matrix = vr.right_eye_projection_matrix\n"
    "     right_eye.render_from()\n\n"
    "     vr.send_textures()\n"
    "  end\n\n"
    "Keep the camera hidden. To see on the screen what the HMD shows, show one of the eye textures on a shape or "
    "a mesh rather than rendering the scene a third time.";

// --- properties ---

constexpr const char kHeadMatrixDoc[] =
    "The world matrix (position and orientation) of the HMD.\n\n"
    ".. sourcecode:: kestro\n\n"
    "  vec3 position\n"
    "  vr.head_matrix.transform_vector(position)\n"
    "  quat orientation\n"
    "  orientation.from_matrix(vr.head_matrix)";

// Plain fields, all writable, the matrices and joystick vectors included.
constexpr PropertyDecl kOpenVrProperties[] = {
    {.name = "left_eye_texture", .type = "texture_buffer", .offset = 272,
     .documentation = "Must point to a valid :k:class:`render_target<render_target>`. The scene drawn into it must "
                      "use :k:prop:`left_eye_projection_matrix<open_vr.left_eye_projection_matrix>`; the runtime "
                      "applies the lens warping of the HMD in use."},
    {.name = "right_eye_texture", .type = "texture_buffer", .offset = 280,
     .documentation = "Must point to a valid :k:class:`render_target<render_target>`. The scene drawn into it must "
                      "use :k:prop:`right_eye_projection_matrix<open_vr.right_eye_projection_matrix>`; the runtime "
                      "applies the lens warping of the HMD in use."},
    {.name = "render_target_width", .type = "uint32", .offset = 288,
     .documentation = "The smallest width of the eye render targets that avoids stretching pixels. Larger render "
                      "targets reduce aliasing at a cost in performance."},
    {.name = "render_target_height", .type = "uint32", .offset = 292,
     .documentation = "The smallest height of the eye render targets that avoids stretching pixels. Larger render "
                      "targets reduce aliasing at a cost in performance."},
    {.name = "left_eye_projection_matrix", .type = "mat4", .offset = 304,
     .documentation = "The projection for rendering the left eye. The near and far clip planes are 0.1 and 1000.0; "
                      "only the engine can change them."},
    {.name = "right_eye_projection_matrix", .type = "mat4", .offset = 368,
     .documentation = "The projection for rendering the right eye. The near and far clip planes are 0.1 and "
                      "1000.0; only the engine can change them."},
    {.name = "head_matrix", .type = "mat4", .offset = 432, .documentation = kHeadMatrixDoc},
    {.name = "left_eye_matrix", .type = "mat4", .offset = 496,
     .documentation = "The world matrix of the left eye, read like :k:prop:`head_matrix<open_vr.head_matrix>`. It is "
                      "not the eye's projection matrix."},
    {.name = "right_eye_matrix", .type = "mat4", .offset = 560,
     .documentation = "The world matrix of the right eye, read like :k:prop:`head_matrix<open_vr.head_matrix>`. It "
                      "is not the eye's projection matrix."},
    {.name = "controller_1", .type = "mat4", .offset = 624,
     .documentation = "The world matrix of the left hand controller."},
    {.name = "controller_2", .type = "mat4", .offset = 688,
     .documentation = "The world matrix of the right hand controller."},
    {.name = "joystick_1", .type = "vec2", .offset = 752,
     .documentation = "The X/Y angle of the left controller's joystick, if it has one: each from -1 to 1, (0, 0) when "
                      "untouched. A released stick need not return exactly to the centre, so a small dead zone is "
                      "advised."},
    {.name = "joystick_2", .type = "vec2", .offset = 760,
     .documentation = "The X/Y angle of the right controller's joystick, if it has one: each from -1 to 1, (0, 0) "
                      "when untouched. A released stick need not return exactly to the centre, so a small dead zone "
                      "is advised."},
    {.name = "override_position", .type = "bool", .offset = 768,
     .documentation = "When true, the position in :k:prop:`head_matrix<open_vr.head_matrix>` becomes "
                      ":k:prop:`head_position_override<open_vr.head_position_override>` and the matrix is turned by "
                      ":k:prop:`heading_offset<open_vr.heading_offset>`, while the HMD's own orientation remains "
                      "(turned by the offset). Meant for an outside tracking system that supplies the position "
                      "while the HMD's inertial data stay in use. Ignored while "
                      ":k:prop:`override_orientation<open_vr.override_orientation>` is true."},
    {.name = "head_position_override", .type = "vec3", .offset = 772,
     .documentation = "The head position to use, in metres."},
    {.name = "override_orientation", .type = "bool", .offset = 784,
     .documentation = "When true, :k:prop:`head_matrix<open_vr.head_matrix>` is replaced by a matrix built from "
                      ":k:prop:`head_position_override<open_vr.head_position_override>` and "
                      ":k:prop:`head_orientation_override<open_vr.head_orientation_override>`."},
    {.name = "head_orientation_override", .type = "quat", .offset = 788,
     .documentation = "The orientation that replaces the HMD's."},
    {.name = "heading_offset", .type = "real32", .offset = 804, .documentation = "The heading offset in degrees."},
};

// The values of the button argument of on_button_down and on_button_up.
constexpr ConstantDecl kOpenVrConstants[] = {
    button("button_grip", 0, "The button on the side(s) of the controller handle."),
    button("button_app_menu", 1, "A general menu button for the application's use."),
    button("button_trigger", 2, "The trigger button, usually under the index finger."),
    button("button_touchpad", 3, "The button that a click into the touchpad raises."),
};

// --- methods ---

constexpr const char kControllerIdDoc[] = "0 for the left controller, 1 for the right one.";

// With vsync off after start, the wait in update_matricies is what paces the program, so work done
// between it and send_textures eats into the time for the frame. The two ways of choosing a
// controller do not mix: export_model takes a bool named left, send_haptic_pulse an id where 0 is
// left, and 0 turned into a bool is false. Pulse lengths are in microseconds but the spacing limit
// is in milliseconds, 5 ms being 5000. One pulse per tick at 90 ticks a second, about 11.1 ms
// apart, keeps within it, and both controllers may pulse in the same tick.
constexpr MethodDecl kOpenVrMethods[] = {
    {.name = "start", .result = "bool",
     .documentation = "Starts the VR system. False means that an :k:event:`on_error<open_vr::on_error>` event follows "
                      "with the details.\n\n"
                      "Turns vsync off, so that the application runs at the HMD's refresh rate rather than the "
                      "monitor's."},
    {.name = "stop", .result = "void", .documentation = "Stops and shuts down the VR system and turns vsync on again."},
    {.name = "export_model", .result = "bool",
     .arguments = {{"string", "model_filename"}, {"string", "texture_filename"}, {"bool", "left"}},
     .documentation = "Writes the model and the diffuse map of a connected controller, the model in the product's "
                      "own model format (file extension \".km\"). Succeeds only once that controller has connected "
                      "(:k:event:`on_controller_connect<open_vr::on_controller_connect>`)."},
    {.name = "update_matricies", .result = "void",
     .documentation = "Waits until the runtime has the latest poses of all tracked parts. This blocking call ties "
                      "the application's frame rate to the HMD's; afterwards the script should render and submit "
                      "both eye textures as fast as it can."},
    {.name = "send_textures", .result = "void", .documentation = "Submits the left and right eye textures to the HMD."},
    {.name = "send_haptic_pulse", .result = "void",
     .arguments = {{"int32", "id", kControllerIdDoc},
                   {"uint32", "axis", "The runtime's axis id; the runtime gives it no further meaning."},
                   {"int32", "microseconds", "The length of the pulse."}},
     .documentation = "Gives one haptic pulse on a controller. No second pulse can be given on the same controller "
                      "and axis within 5 ms."},
};

// --- events ---

constexpr const char kButtonDoc[] =
    "The button: :k:const:`button_grip<open_vr::button_grip>`, "
    ":k:const:`button_app_menu<open_vr::button_app_menu>`, :k:const:`button_trigger<open_vr::button_trigger>` or "
    ":k:const:`button_touchpad<open_vr::button_touchpad>`.";

// One slot each, from the end of the stobj table.
constexpr MethodDecl kOpenVrEvents[] = {
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 32},
    {.name = "on_controller_connect", .result = "void", .arguments = {{"int32", "id"}},
     .documentation = "A controller has connected: id 0 for the left one, 1 for the right one. This can come some "
                      "seconds after the start, even when the runtime was already running.",
     .vTableOffset = 40},
    {.name = "on_button_down", .result = "void",
     .arguments = {{"uint32", "button", kButtonDoc}, {"int32", "id", kControllerIdDoc}},
     .documentation = "A button went down on either controller.", .vTableOffset = 48},
    {.name = "on_button_up", .result = "void",
     .arguments = {{"uint32", "button", kButtonDoc}, {"int32", "id", kControllerIdDoc}},
     .documentation = "A button was released on either controller.", .vTableOffset = 56},
    {.name = "on_trigger", .result = "void",
     .arguments = {{"real32", "value", "How far the trigger is pressed, from 0 to 1."},
                   {"int32", "id", kControllerIdDoc}},
     .documentation = "How far the trigger is pulled. Not raised while the trigger is not pressed (value 0).",
     .vTableOffset = 64},
    {.name = "on_touchpad", .result = "void",
     .arguments = {{"real32", "x"}, {"real32", "y"}, {"int32", "id", kControllerIdDoc}},
     .documentation = "The touched position on the touchpad, while the user touches it. A touch is neither a click "
                      "nor an :k:event:`on_button_down<open_vr::on_button_down>`.",
     .vTableOffset = 72},
};

// The alignment is 16, not the 8 of the wireless classes, and the mat4 fields all sit on multiples
// of 16. The render target height ends at 296, so the first matrix starts at 304, after 8 bytes of
// padding, and each matrix takes 64 bytes. The last field, heading_offset, ends at 804 + 4 = 808,
// which rounds up to a size of 816. Six event slots of 8 bytes from 32 give the vTableTail of 80.
// These are literals that nothing in this file derives from the tables, so a new field or event
// means working them out again.
constexpr TypeDecl kOpenVr{
    .name = "open_vr",
    .size = 816,
    .alignment = 16,
    .tail = 816,
    .vTableTail = 80,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kOpenVrProperties,
    .constants = kOpenVrConstants,
    .methods = kOpenVrMethods,
    .events = kOpenVrEvents,
    .documentation = kOpenVrDoc,
};

}  // namespace

// The span's address and count are constant expressions, so it is set at compile time and does not
// depend on the order in which source files are initialized. That holds only while kOpenVr and the
// tables and texts it refers to remain constexpr objects at namespace scope. The qualified name
// defines something already declared in units, so a rename here must be made in that declaration
// as well. A second class in this file would need an array of TypeDecl in place of the single
// address and the count of 1.
constexpr std::span<const TypeDecl> units::open_vr{&kOpenVr, 1};

}  // namespace type_library
