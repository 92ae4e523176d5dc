// The built-in type names as data, and the one function that makes their slots in order.
#include "compiler/type_library/type_slots.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "compiler/object_model/class.h"
#include "compiler/object_model/type.h"

namespace type_library {
namespace {

using object_model::TypeKind::Object;
namespace Kind = object_model::TypeKind;

// A name and its kind, with no field for a superclass: both tables made of these rows pass a null
// superclass to Slots::add.
struct BuiltinRow {
    // Points to a string literal. The slot and the index keep a view of this text, not a copy, so
    // it must live as long as the process-wide table.
    const char* name;
    uint32_t kind;
};

// The types without superclass before the first class, in registration order.
constexpr BuiltinRow kLeadingBuiltins[] = {
    {"void", Kind::Void},           {"__call_stack_point", Kind::CallStackPoint},
    {"__charptr", Kind::CharPtr},   {"__delayed_call", Kind::DelayedCall},
    {"__voidptr", Kind::VoidPtr},   {"__vtableptr", Kind::VTablePtr},
    {"bool", Kind::Bool},           {"int8", Kind::Int8},
    {"int16", Kind::Int16},         {"int32", Kind::Int32},
    {"int64", Kind::Int64},         {"uint8", Kind::UInt8},
    {"uint16", Kind::UInt16},       {"uint32", Kind::UInt32},
    {"uint64", Kind::UInt64},       {"real32", Kind::Real32},
    {"real64", Kind::Real64},       {"color", Kind::Color},
    {"data", Kind::Data},           {"datetime", Kind::DateTime},
    {"mat4", Kind::Mat4},           {"quat", Kind::Quat},
    {"transform", Kind::Transform}, {"string", Kind::String},
    {"uuid", Kind::Uuid},           {"var", Kind::Var},
    {"vec2", Kind::Vec2},           {"vec3", Kind::Vec3},
    {"vec4", Kind::Vec4},           {"vertex", Kind::Vertex},
    {"xml_node", Kind::XmlNode},    {"baseobj", Object},
};

// Engine classes that the engine no longer has: no superclass, only a removal note.
constexpr const char* kRemovedClasses[] = {
    "file_open_dialog", "locale_info",       "model_animated", "share_data",  "fingerprint_scanner",
    "fmod_audio_3d",    "fmod_audio_effect", "fmod_audio",     "fmod_event_system", "http2",
    "leap_motion",      "phasespace_client", "script",         "texture",     "texture_hdr",
    "video",            "web_browser",       "webcam",
};

// The containers, whose one element type is var.
constexpr BuiltinRow kContainers[] = {{"list", Kind::List}, {"map", Kind::Map}};

// One superclass shared by a list of names. The superclass must be registered before its group is
// reached, so the group that contains stobj stands before the group below stobj.
struct ClassGroup {
    const char* superclass;
    std::initializer_list<const char*> names;
};

// The engine classes below baseobj, generation by generation; within one generation the order
// is the registration order.
constexpr ClassGroup kClassGroups[] = {
    {"baseobj", {"blendmode", "check_recache_guard", "jsobj", "key", "modifier", "stobj", "tween"}},
    {"stobj",
     {"accelerometer",    "advertising",         "animation_builder",  "animation_map",
      "animation_timeline", "animator",          "audio_recorder",     "audio",
      "audio_3d",         "streaming_audio_common", "ble_characteristic", "bluetooth_device_common",
      "ble_service",      "btc_socket",          "bluetooth_common",   "compass",
      "database",         "effect",              "email",              "external_function",
      "file_dialog",      "finger",              "gps",                "hand",
      "http",             "ibeacon_listener",    "ibeacon",            "image_buffer",
      "io",               "logger",              "log_listener",       "material",
      "metrics",          "native_menu_item",    "native_menu",        "network_name_resolver",
      "nfc_device",       "nfc",                 "oauth",              "open_vr",
      "permissions",      "process",             "program",            "protocol",
      "realsense_camera", "resources",           "resource_listener",  "script_js",
      "sensors",          "serial_port",         "skeleton",           "style",
      "system",           "tcp_base",            "tcp_server",         "texture_buffer",
      "timer",            "tuning",              "udp",                "qzvfile",
      "uniform",          "visobj",              "websocket",          "wifi"}},
};

// The third and fourth generations name their superclass row by row.
struct ClassRow {
    const char* name;
    const char* superclass;
};

// A row may name a superclass from an earlier row, as axes does with primitive and animation_twist
// with animator_ik. Moving axes above primitive would make the lookup in Slots::add throw
// std::out_of_range, and the whole table would fail to build.
constexpr ClassRow kLaterGenerations[] = {
    {"animation_blendspace", "animator"},
    {"animation_group", "animator"},
    {"animation_player", "animator"},
    {"animation_selector", "animator"},
    {"animator_ik", "animator"},
    {"streaming_audio", "streaming_audio_common"},
    {"streaming_audio_3d", "streaming_audio_common"},
    {"barcode_filter", "image_buffer"},
    {"btc_device", "bluetooth_device_common"},
    {"ble_device", "bluetooth_device_common"},
    {"btc", "bluetooth_common"},
    {"ble", "bluetooth_common"},
    {"camera", "visobj"},
    {"database_sqlite", "database"},
    {"display_2d", "visobj"},
    {"group", "visobj"},
    {"image_source", "image_buffer"},
    {"image", "visobj"},
    {"light", "visobj"},
    {"lite_html", "visobj"},
    {"lottie_source", "image_buffer"},
    {"mesh", "visobj"},
    {"model", "visobj"},
    {"native_control", "visobj"},
    {"particle", "visobj"},
    {"path_2d", "visobj"},
    {"primitive", "visobj"},
    {"qrcode_filter", "image_buffer"},
    {"render_target", "texture_buffer"},
    {"sprite", "visobj"},
    {"streaming_texture", "texture_buffer"},
    {"tcp_client", "tcp_base"},
    {"tcp_socket", "tcp_base"},
    {"text", "visobj"},
    {"texture_2d", "texture_buffer"},
    {"uniform_float", "uniform"},
    {"uniform_float2", "uniform"},
    {"uniform_float3", "uniform"},
    {"uniform_float4", "uniform"},
    {"uniform_matrix", "uniform"},
    {"uniform_texture", "uniform"},
    {"webcam_source", "image_buffer"},
    {"window", "visobj"},
    {"animation_attachment", "animator_ik"},
    {"animation_elbow", "animator_ik"},
    {"animation_knees_pelvis", "animator_ik"},
    {"animation_lookat", "animator_ik"},
    {"animation_script_ik", "animator_ik"},
    {"animation_twist", "animator_ik"},
    {"animation_two_joint", "animator_ik"},
    {"axes", "primitive"},
    {"box", "primitive"},
    {"capsule", "primitive"},
    {"image_rect_reflected", "image"},
    {"image_rect", "image"},
    {"image_reflected", "image"},
    {"image_slicer", "image"},
    {"line", "primitive"},
    {"native_browser", "native_control"},
    {"native_fullscreen_video", "native_control"},
    {"native_image", "native_control"},
    {"native_maps", "native_control"},
    {"native_text_edit", "native_control"},
    {"native_video", "native_control"},
    {"native_webcam", "native_control"},
    {"plane", "primitive"},
    {"quad", "primitive"},
    {"shape", "path_2d"},
    {"sky_dome", "image"},
    {"sphere", "primitive"},
    {"text_edit", "text"},
};

using ClassT = object_model::Class<object_model::Compiler>;
using TypeT = object_model::Type<object_model::Compiler>;

// Owns the slots and a name index over them. Both are filled in the constructor and then reached
// through const methods, so positions, references and spans stay valid until destruction.
class Slots {
public:
    // The passes depend on each other: the containers look up var, and the first class group looks
    // up baseobj, both from the leading table. The 32 leading rows take positions 0 to 31, the 18
    // removed classes 32 to 49, list and map 50 and 51, and blendmode opens the engine classes at
    // 52.
    Slots() {
        for (const BuiltinRow& row : kLeadingBuiltins) add(row.name, row.kind, nullptr);
        for (const char* name : kRemovedClasses) add(name, Object, nullptr);
        for (const BuiltinRow& row : kContainers) add(row.name, row.kind, nullptr);
        for (const ClassGroup& group : kClassGroups) {
            for (const char* name : group.names) add(name, Object, group.superclass);
        }
        for (const ClassRow& row : kLaterGenerations) add(row.name, Object, row.superclass);
    }
    // Subclasses go before their superclasses, the containers before var.
    ~Slots() {
        while (!m_slots.empty()) m_slots.pop_back();
    }

    // The span views the vector itself, which no longer grows once the constructor is done.
    std::span<const TypeSlot> all() const { return m_slots; }
    // Returns a reference into m_slots. During construction the next push_back may move the
    // elements, so add uses the result at once and does not keep the reference.
    const object_model::TypePtr& find(std::string_view name) const {
        const auto found = m_index.find(name);
        // The index is keyed by views, so a std::string is built just for this message. A
        // superclass that is misspelt or registered too late in a table also ends up here.
        if (found == m_index.end()) throw std::out_of_range("No built-in type " + std::string(name));
        return m_slots[found->second].type;
    }

private:
    // Makes the class object first, then the Type around it, and appends both as one slot. The
    // superclass and, for containers, var must already have slots.
    void add(const char* name, uint32_t kind, const char* superclass) {
        // A null superclass gives an empty class pointer, which is how baseobj and the plain value
        // types are registered.
        const object_model::ClassPtr base = superclass ? find(superclass)->getClass() : object_model::ClassPtr();
        auto typeClass = std::make_shared<ClassT>(std::string(name), base);
        object_model::TypePtr type = TypeT::create(typeClass, kind);
        if (kind == Kind::List || kind == Kind::Map) type->elementTypes = {find("var")};
        // Runs before the push_back, so the current size is the position the new slot will get: 0
        // for void, 25 for var. For a repeated name emplace keeps the first entry, and find would
        // go on returning the earlier slot.
        m_index.emplace(name, m_slots.size());
        m_slots.push_back({name, std::move(type)});
    }

    // In registration order, with superclasses before subclasses. The destructor relies on this
    // when it removes slots from the back.
    std::vector<TypeSlot> m_slots;
    // Maps a name to a position rather than to an address, because the vector can move its
    // elements while it grows.
    std::unordered_map<std::string_view, size_t> m_index;
};

// The local static is built on the first call, and the language makes concurrent first calls wait
// for that one construction. If the constructor throws, the next call tries again.
const Slots& slots() {
    static const Slots instance;
    return instance;
}

}  // namespace

std::span<const TypeSlot> typeSlots() { return slots().all(); }

// The reference points into the process-wide table, so a caller may hold it until static objects
// are destroyed at exit.
const object_model::TypePtr& slotType(std::string_view name) { return slots().find(name); }

// Goes through slotType, so an unknown name throws std::out_of_range here as well.
object_model::ClassPtr slotClass(std::string_view name) { return slotType(name)->getClass(); }

}  // namespace type_library
