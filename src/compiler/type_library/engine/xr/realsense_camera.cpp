// The declaration of the engine class `realsense_camera`: a depth camera that a script lists,
// starts and stops (whole, or only its tracking or its depth sensing), whose colour, depth, blob,
// finger and 3D segmentation images it has copied into streaming textures, whose tracked hands,
// fingers, blobs and faces it reads, with a hand cursor and its gestures, voice recognition, and
// the pose frames of tracking cameras and depth frames as events. Scripts make their own cameras,
// so the runner adds the generated constructors and destructor; the events belong to the class.
// The class itself has no text: what a script author learns is on the members.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// Builds one constant TypeDecl from four tables and publishes it as a span of one element, so the
// work is done at compile time and nothing here runs. Property rows give byte offsets into the
// engine's object, and event rows give byte offsets into its virtual table, so both must agree
// with the engine's own layout. Method rows mostly carry just names and type names, from which the
// link name can be computed. A row with its own `symbol` is one whose parameters are passed
// differently from that rule. Rows whose type is void, or that are marked kRemoved, keep a dropped
// member known together with a note on its removal.
constexpr auto state = int32Constant;

// --- properties ---

constexpr const char kAudioRecorderNote[] = "in 4.23, use :k:class:`audio_recorder<audio_recorder>` instead.";

// Only the state and the timestamp are read-only; the three switches that act at run time go
// through the engine's setters.
constexpr PropertyDecl kRealsenseCameraProperties[] = {
    {.name = "state", .type = "int32", .offset = 272, .flags = PropertyFlag::ReadOnly,
     .documentation = "The camera's state: unknown, starting, running, paused or stopped, one of the constants "
                      "of the class."},
    {.name = "version_major", .type = "uint32", .offset = 276},
    {.name = "version_minor", .type = "uint32", .offset = 280},
    {.name = "timestamp", .type = "real64", .offset = 288, .flags = PropertyFlag::ReadOnly},
    {.name = "use_depth", .type = "bool", .offset = 296},
    {.name = "use_color", .type = "bool", .offset = 297},
    {.name = "use_blob", .type = "bool", .offset = 298},
    {.name = "use_hands", .type = "bool", .offset = 299, .flags = PropertyFlag::Setter,
     .documentation = "Switches hand tracking on and off at run time. Hand tracking "
                      "must be true before :k:meth:`start()<realsense_camera.start>` is called for the first time "
                      "if it is to be used at all during the application's life.\n\n"
                      "The default is true."},
    {.name = "use_cursor", .type = "bool", .offset = 300,
     .documentation = "When set before :k:meth:`start()<realsense_camera.start>`, hand tracking runs in the new "
                      "cursor mode. Only available on the SR300 camera.\n\n"
                      "The default is false."},
    {.name = "use_face", .type = "bool", .offset = 301, .flags = PropertyFlag::Setter,
     .documentation = "Switches face detection on and off at run time. Face detection "
                      "must be true before :k:meth:`start()<realsense_camera.start>` is called for the first time "
                      "if it is to be used at all during the application's life.\n\n"
                      "The default is true."},
    {.name = "use_face_pose", .type = "bool", .offset = 302},
    {.name = "use_emotion", .type = "void", .removal = "in 3.4"},
    {.name = "use_3d_segmentation", .type = "bool", .offset = 303, .flags = PropertyFlag::Setter,
     .documentation = "Switches 3D segmentation on and off at run time. 3D segmentation "
                      "must be true before :k:meth:`start()<realsense_camera.start>` is called for the first time "
                      "if it is to be used at all during the application's life.\n\n"
                      "The default is false.",
     .fieldKey = "use3DSegmentation"},  // the engine's field spells the D in capitals
    {.name = "mirror", .type = "bool", .offset = 304},
    {.name = "yield_camera", .type = "bool", .offset = 305,
     .documentation = "Set before starting the camera, so that the application responds to stream changes: when "
                      "another application changes the stream parameters, the camera is stopped and "
                      ":k:event:`on_error<realsense_camera::on_error>` is raised with \"Configuration for the "
                      "stream has changed\". The application must then delete its camera object to release the "
                      "camera, create a new one and restart the modules it needs. When the other application's "
                      "stream configuration is incompatible with its own, it should prompt the user.\n\n"
                      "The default is false."},
    {.name = "depth_width", .type = "uint32", .offset = 308},
    {.name = "depth_height", .type = "uint32", .offset = 312},
    {.name = "color_width", .type = "uint32", .offset = 316},
    {.name = "color_height", .type = "uint32", .offset = 320},
    {.name = "hand_count", .type = "uint32", .offset = 324},
    {.name = "blob_count", .type = "uint32", .offset = 328},
    {.name = "finger_count", .type = "uint32", .offset = 332},
    {.name = "face_count", .type = "uint32", .offset = 336},
    {.name = "min_blob_size", .type = "uint32", .offset = 340},
    {.name = "max_blob_z", .type = "uint32", .offset = 344,
     .documentation = "The greatest distance at which blobs are looked for."},
    {.name = "max_blob_depth", .type = "uint32", .offset = 348,
     .documentation = "The greatest depth of a blob, measured from its front-most pixel."},
    {.name = "blob_z_separation", .type = "uint32", .offset = 352,
     .documentation = "The greatest z difference between two neighbouring pixels that still puts them in the same "
                      "blob."},
    {.name = "emotion_threshold", .type = "void", .removal = "in 3.4"},
    {.name = "use_fingers", .type = "bool", .offset = 356,
     .documentation = "Exposes the internal finger tracking. The finger data are read through "
                      ":k:meth:`get_blobs()<realsense_camera.get_blobs>`.\n\n"
                      ".. attention::\n\n"
                      "  Not to be used except for one demonstration.\n\n"
                      "The default is false."},
    {.name = "finger_exponent", .type = "real32", .offset = 360},
    {.name = "finger_power", .type = "real32", .offset = 364},
    {.name = "finger_multiplier_1", .type = "real32", .offset = 368},
    {.name = "finger_multiplier_2", .type = "real32", .offset = 372},
    {.name = "finger_multiplier_3", .type = "real32", .offset = 376},
    {.name = "min_finger_size", .type = "uint32", .offset = 380},
    {.name = "order_hands_by_time", .type = "bool", .offset = 384,
     .documentation = "When true, hands are requested in the order in which they appeared; otherwise they are "
                      "ordered front to back.\n\n"
                      "The default is true."},
    {.name = "engagement_time", .type = "int32", .offset = 388,
     .documentation = "In milliseconds: the time over which the percentage value "
                      ":k:prop:`engagement<hand.engagement>` of a hand is spread. Can only be set before "
                      ":k:meth:`start()<realsense_camera.start>`. 0 switches the engagement mode off, and so does "
                      "any value below 32.\n\n"
                      "The default is 800."},
    {.name = "microphone_state", .type = "void", .removal = kAudioRecorderNote},
    {.name = "average_pcm_data", .type = "void", .removal = kAudioRecorderNote},
};

// The values of `state`; the last is spelled with a capital S.
constexpr ConstantDecl kRealsenseCameraConstants[] = {
    state("unknown", 0), state("starting", 1), state("running", 2), state("paused", 3), state("Stopped", 4),
};

// --- methods ---

// get_face and get_face_location write their results into the vectors they are given, which the
// engine takes by pointer.
constexpr MethodDecl kRealsenseCameraMethods[] = {
    {.name = "start", .result = "bool"},
    {.name = "start_tracking", .result = "bool", .arguments = {{"string", "camera_name"}}},
    {.name = "start_depth_sensing", .result = "bool", .arguments = {{"string", "camera_name"}}},
    {.name = "stop", .result = "bool"},
    {.name = "is_tracking_camera", .result = "bool", .arguments = {{"string", "camera_name"}}},
    {.name = "is_depth_camera", .result = "bool", .arguments = {{"string", "camera_name"}}},
    {.name = "release_camera", .result = "bool"},
    {.name = "get_color", .result = "bool", .arguments = {{"streaming_texture", "texture"}}},
    {.name = "get_depth", .result = "bool", .arguments = {{"streaming_texture", "texture"}}},
    {.name = "get_blob_map", .result = "bool", .arguments = {{"streaming_texture", "texture"}}},
    {.name = "get_finger_map", .result = "bool", .arguments = {{"streaming_texture", "texture"}}},
    {.name = "get_3d_segmentation_map", .result = "bool", .arguments = {{"streaming_texture", "texture"}}},
    {.name = "get_hand", .result = "bool", .arguments = {{"uint32", "index"}, {"hand", "hand"}}},
    {.name = "reset_hand_adaptive_box", .result = "bool", .arguments = {{"uint32", "index"}, {"vec3", "position"}}},
    {.name = "get_finger", .result = "bool",
     .arguments = {{"uint32", "hand_index"}, {"uint32", "finger_index"}, {"finger", "finger"}}},
    {.name = "get_blobs", .result = "list"},
    {.name = "get_blob_bounds", .result = "list"},
    {.name = "get_fingers", .result = "list"},
    {.name = "get_finger_bounds", .result = "list"},
    {.name = "get_face", .result = "bool", .arguments = {{"uint32", "index"}, {"vec3", "position"}, {"vec3", "euler"}},
     .symbol = "__ZN6engine16realsense_camera8get_faceEjP4vec3P4vec3"},
    {.name = "get_face_location", .result = "real32", .arguments = {{"uint32", "index"}, {"vec4", "bounding_box"}},
     .symbol = "__ZN6engine16realsense_camera17get_face_locationEjP4vec4"},
    {.name = "get_emotion", .result = "string", .arguments = {{"uint32", "index"}}, .note = "in 3.4",
     .attributes = kRemoved},
    {.name = "start_voice_recognition", .result = "bool"},
    {.name = "stop_voice_recognition", .result = "bool"},
    {.name = "set_grammar", .result = "bool", .arguments = {{"list", "grammar"}}},
    {.name = "set_gestures", .result = "bool",
     .arguments = {{"bool", "click"}, {"bool", "open_close"}, {"bool", "circles"}},
     .documentation = "Switches the gestures of the cursor mode (:k:prop:`use_cursor<realsense_camera.use_cursor>`) "
                      "on and off. Must be called after :k:meth:`start()<realsense_camera.start>`.\n\n"
                      "By default the click gesture is on, and the open/close and circle gestures are off."},
    {.name = "list_devices", .result = "list",
     .documentation = "Returns a list with the names of all connected realsense cameras."},
    {.name = "start_microphone", .result = "bool", .note = kAudioRecorderNote, .attributes = kRemoved},
    {.name = "stop_microphone", .result = "void", .note = kAudioRecorderNote, .attributes = kRemoved},
};

// --- events ---

constexpr const char kImagePositionDoc[] =
    "The cursor's x, y and z at the click in image space: x from 0 to "
    ":k:prop:`depth_width<realsense_camera.depth_width>`, y from 0 to "
    ":k:prop:`depth_height<realsense_camera.depth_height>`.";
// Kept apart from the event table because of its length, and used only by the `index` argument of
// on_cursor_click; the closing, opening and circle events refer the reader to that event instead
// of repeating it. Adjacent literals join into one string, so the sample's method header and
// `override` form a single line, and the space before the closing quote is what separates them.
// The blank line after the sourcecode directive and the two-space indent make the sample its body.
// The sample's parameter list repeats the event's row, three vec3 and an int32, and has to change
// along with it.
constexpr const char kHandIndexDoc[] =
    "The hand's index in the internal array of hand data, not :k:prop:`hand.id<hand.id>`. Pass it to "
    ":k:meth:`get_hand()<realsense_camera.get_hand>` for the rest of the hand's data:\n\n"
    ".. sourcecode:: kestro\n\n"
    "  instance realsense_camera cam\n"
    "     instance hand clicked_hand\n"
    "     end\n\n"
    "     method on_cursor_click(vec3 image_position, vec3 world_position, vec3 adaptive_position, int32 index) "
    "override\n"
    "        .get_hand(index, .clicked_hand)\n"
    "     end\n"
    "  end";

// Each offset is a byte position in the virtual table, with slots of 8 bytes: the first row is at
// 32, so on_cursor_click, four rows later, is at 32 + 4 * 8 = 64. The number, not the row order,
// picks the slot, and a wrong one would tie a script's override to another event. The third value
// of an argument is its documentation, which many rows leave out. on_tracking_frame needs its own
// symbol because the naming rule would encode a vec3 as RK4vec3, a constant reference, where the
// engine has plain 4vec3. Designated initializers must keep the member order of MethodDecl, hence
// vTableOffset after documentation and symbol.
constexpr MethodDecl kRealsenseCameraEvents[] = {
    {.name = "on_load", .result = "void", .vTableOffset = 32},
    {.name = "on_error", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 40},
    {.name = "on_alert", .result = "void", .arguments = {{"string", "message"}}, .vTableOffset = 48},
    {.name = "on_recognize", .result = "void",
     .arguments = {{"string", "best_word"}, {"int32", "confidence1"}, {"string", "second_match"},
                   {"int32", "confidence2"}},
     .vTableOffset = 56},
    // The fourth parameter is `index` here, `id` in the other cursor events.
    {.name = "on_cursor_click", .result = "void",
     .arguments = {{"vec3", "image_position", kImagePositionDoc},
                   {"vec3", "world_position", "The same point in world coordinates."},
                   {"vec3", "adaptive_position"},
                   {"int32", "index", kHandIndexDoc}},
     .vTableOffset = 64},
    {.name = "on_cursor_closing", .result = "void",
     .arguments = {{"vec3", "image_position"}, {"vec3", "world_position"}, {"vec3", "adaptive_position"},
                   {"int32", "id"}},
     .documentation = "Raised when the hand closes. The parameters are those of "
                      ":k:event:`on_cursor_click<realsense_camera::on_cursor_click>`.",
     .vTableOffset = 72},
    {.name = "on_cursor_opening", .result = "void",
     .arguments = {{"vec3", "image_position"}, {"vec3", "world_position"}, {"vec3", "adaptive_position"},
                   {"int32", "id"}},
     .documentation = "Raised when the hand opens. The parameters are those of "
                      ":k:event:`on_cursor_click<realsense_camera::on_cursor_click>`.",
     .vTableOffset = 80},
    {.name = "on_cursor_circle", .result = "void",
     .arguments = {{"vec3", "image_position"}, {"vec3", "world_position"}, {"vec3", "adaptive_position"},
                   {"int32", "id"},
                   {"int32", "direction", "1 for clockwise, -1 for counter-clockwise."}},
     .documentation = "The circle gesture: facing the camera, the hand moves in a circle around the Z axis. The "
                      "parameters are those of :k:event:`on_cursor_click<realsense_camera::on_cursor_click>`.",
     .vTableOffset = 88},
    // The pose comes by value.
    {.name = "on_tracking_frame", .result = "void",
     .arguments = {{"vec3", "translation", "The translation in metres, relative to the initial position."},
                   {"vec3", "velocity", "The velocity in metres per second."},
                   {"vec3", "acceleration", "The acceleration in metres per second squared."},
                   {"quat", "rotation",
                    "The rotation as the quaternion components Qi, Qj, Qk, Qr, relative to the initial position."},
                   {"vec3", "angular_velocity", "The angular velocity in radians per second."},
                   {"vec3", "angular_acceleration", "The angular acceleration in radians per second squared."},
                   {"uint32", "tracker_confidence",
                    "The pose confidence, on the scale 0 failed, 1 low, 2 medium, 3 high."},
                   {"uint32", "mapper_confidence",
                    "The pose map confidence, on the scale 0 failed, 1 low, 2 medium, 3 high."}},
     .symbol = "__ZN6engine16realsense_camera17on_tracking_frameE4vec34vec34vec34quat4vec34vec3jj",
     .vTableOffset = 96},
    {.name = "on_depth_frame", .result = "void", .arguments = {{"data", "depth_data"}}, .vTableOffset = 104},
};

// Ties the four tables together with the object's measurements, which must be kept in step with
// them by hand. The last field with an offset, engagement_time, is an int32 at 388 and ends at
// 392, inside the 400 bytes of the object, and 400 is a multiple of the alignment 8. The first
// declared field is at 272, so the bytes before it are not described by these rows. The last
// event, on_depth_frame, has its slot at 104, and 104 + 8 gives the vTableTail of 112. An event
// added behind it would occupy 112 and move that end to 120.
constexpr TypeDecl kRealsenseCamera{
    .name = "realsense_camera",
    .size = 400,
    .alignment = 8,
    .tail = 400,
    .vTableTail = 112,
    .flags = ClassFlag::VTableGetter | ClassFlag::Lifecycle,
    .properties = kRealsenseCameraProperties,
    .constants = kRealsenseCameraConstants,
    .methods = kRealsenseCameraMethods,
    .events = kRealsenseCameraEvents,
};

}  // namespace

// The only way to the declaration from other source files, since the tables and kRealsenseCamera
// have internal linkage in the unnamed namespace. The definition stands after that namespace
// closes because a qualified name such as units::realsense_camera can only be defined in a
// namespace that encloses the one it was declared in. The span owns nothing: it holds the address
// of kRealsenseCamera, which has static storage and so stays valid for the whole run. Its length
// of 1 matches that single object, and a second class would need an array to point to. Being
// constexpr, it is ready before any dynamic initialization in other files reads it.
constexpr std::span<const TypeDecl> units::realsense_camera{&kRealsenseCamera, 1};

}  // namespace type_library
