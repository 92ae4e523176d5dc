// The numbers of every declared engine class as one value per class: superclass, layout, sealed
// flag, member counts, further names, global instance and whether it has a text of its own. The
// constant-only classes (key, tween, blendmode, modifier) have the layout of baseobj and no member
// but the vTable getter: scripts make none of them, so they get no lifecycle members. What a class
// holds beyond its numbers is in its own test.
#include <gtest/gtest.h>

#include <string>

#include "common/param_name.h"
#include "compiler/type_library/engine/class_facts.h"

namespace {

struct FactsRow {
    const char* name;
    class_facts::ClassFacts facts;
};

class EngineClassFacts : public testing::TestWithParam<FactsRow> {};

TEST_P(EngineClassFacts, AreThoseOfTheClassDeclaration) {
    const FactsRow& row = GetParam();
    const object_model::ClassPtr declared = class_facts::declared(row.name);
    EXPECT_EQ(class_facts::factsOf(declared), row.facts);
    // Every method is filed under a signature of its own: no overload repeats another.
    EXPECT_EQ(declared->methodsBySignature.size(), declared->methodsByName.size());
    EXPECT_FALSE(declared->abstract);
    ASSERT_TRUE(declared->vTableGetter);
    EXPECT_EQ(declared->vTableGetter->name, std::string("___get_") + row.name + "_vTable");
}

// A constant-only class: baseobj's layout, sealed, `constants` constants and nothing else.
constexpr class_facts::ClassFacts constantHolder(size_t constants, bool documented) {
    return {.superclass = "baseobj", .size = 136, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
            .sealed = true, .constants = constants, .documented = documented};
}

const FactsRow kClasses[] = {
    {"baseobj", {.superclass = "", .size = 136, .alignment = 8, .tailOffset = 0, .vTableTail = 32, .sealed = false,
                 .properties = 5, .methods = 132, .events = 3, .constants = 6, .documented = true}},
    {"stobj", {.superclass = "baseobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
               .sealed = false, .properties = 3, .methods = 43, .documented = true}},
    {"visobj", {.superclass = "stobj", .size = 736, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                .sealed = true, .properties = 62, .methods = 67, .events = 24, .constants = 10, .memberAliases = 12,
                .documented = true}},
    // Scripts derive from group and style.
    {"group", {.superclass = "visobj", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
               .sealed = false, .properties = 3, .methods = 4, .constants = 4}},
    {"style", {.superclass = "stobj", .size = 432, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
               .sealed = false, .properties = 29, .methods = 30, .constants = 12, .propertyAliases = 8}},
    {"key", constantHolder(181, false)},
    {"tween", constantHolder(56, false)},
    {"blendmode", constantHolder(26, false)},
    {"modifier", constantHolder(29, true)},
    // The sensors, their container and io are one object each, reached through `system`; their
    // events (but the container's) are raised in the global script space.
    {"accelerometer", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 64,
                       .sealed = true, .properties = 2, .methods = 6, .events = 4, .constants = 5,
                       .memberAliases = 3, .documented = true}},
    {"compass", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 64,
                 .sealed = true, .properties = 2, .methods = 6, .events = 4, .constants = 5, .documented = true}},
    {"gps", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 64, .sealed = true,
             .properties = 5, .methods = 6, .events = 4, .constants = 4, .propertyAliases = 2, .documented = true}},
    {"sensors", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                 .sealed = true, .properties = 3, .methods = 3}},
    {"io", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 64, .sealed = true,
            .methods = 65, .events = 4, .constants = 8, .instanceName = "io", .documented = true}},
    // Scripts make fingers and hands for a depth camera to fill: three generated members each.
    {"finger", {.superclass = "stobj", .size = 336, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                .sealed = false, .properties = 8, .methods = 3}},
    {"hand", {.superclass = "stobj", .size = 384, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
              .sealed = false, .properties = 13, .methods = 3}},
    // The application shell: scripts make timers; the one tuning object and the window are the
    // engine's.
    {"timer", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
               .sealed = false, .properties = 4, .methods = 9, .events = 1, .constants = 4, .documented = true}},
    {"tuning", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                .sealed = true, .properties = 16, .methods = 2}},
    {"window", {.superclass = "visobj", .size = 1088, .alignment = 16, .tailOffset = 0, .vTableTail = 560,
                .sealed = true, .properties = 37, .methods = 70, .events = 42, .constants = 43,
                .propertyAliases = 1, .instanceName = "window"}},
    // The application shell: one object each, made by the engine. Program's 46 methods are its 23
    // methods (18 removed), 20 events (5 removed) and 3 accessors; system's 63 its 28 methods, 11
    // events and 24 accessors; metrics' 11 its 4 methods and 7 accessors.
    {"program", {.superclass = "stobj", .size = 592, .alignment = 8, .tailOffset = 0, .vTableTail = 152,
                 .sealed = true, .properties = 33, .methods = 46, .events = 20, .constants = 5,
                 .instanceName = "program"}},
    {"system", {.superclass = "stobj", .size = 1064, .alignment = 8, .tailOffset = 0, .vTableTail = 120,
                .sealed = true, .properties = 103, .methods = 63, .events = 11, .memberAliases = 14,
                .propertyAliases = 3, .instanceName = "system"}},
    {"metrics", {.superclass = "stobj", .size = 1368, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                 .sealed = true, .properties = 37, .methods = 11, .propertyAliases = 1, .documented = true}},
    // Scripts make and subclass the VR runtime, the depth camera and the networking classes; the
    // depth camera, e-mail and name resolver classes carry no text of their own.
    {"open_vr", {.superclass = "stobj", .size = 816, .alignment = 16, .tailOffset = 0, .vTableTail = 80,
                 .sealed = false, .properties = 18, .methods = 15, .events = 6, .constants = 4, .documented = true}},
    {"realsense_camera", {.superclass = "stobj", .size = 400, .alignment = 8, .tailOffset = 0, .vTableTail = 112,
                          .sealed = false, .properties = 39, .methods = 45, .events = 10, .constants = 5}},
    {"email", {.superclass = "stobj", .size = 368, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
               .sealed = false, .properties = 7, .methods = 11, .events = 3, .constants = 6}},
    {"network_name_resolver", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0,
                               .vTableTail = 48, .sealed = false, .methods = 6, .events = 2}},
    {"http", {.superclass = "stobj", .size = 488, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
              .sealed = false, .properties = 14, .methods = 24, .events = 3, .constants = 87, .documented = true}},
    // The TCP, UDP, WebSocket, protocol and OAuth classes. tcp_base has no constructors, so it is
    // sealed: its 9 methods are the two disconnects, send, 5 events and the buffer size setter. The
    // client and the socket add no fields to it; the socket adds nothing but its generated members.
    {"tcp_base", {.superclass = "stobj", .size = 336, .alignment = 8, .tailOffset = 0, .vTableTail = 72,
                  .sealed = true, .properties = 9, .methods = 9, .events = 5, .constants = 4, .documented = true}},
    {"tcp_client", {.superclass = "tcp_base", .size = 336, .alignment = 8, .tailOffset = 0, .vTableTail = 80,
                    .sealed = false, .methods = 6, .events = 1, .documented = true}},
    {"tcp_server", {.superclass = "stobj", .size = 312, .alignment = 8, .tailOffset = 0, .vTableTail = 64,
                    .sealed = false, .properties = 4, .methods = 11, .events = 4, .constants = 4, .documented = true}},
    {"tcp_socket", {.superclass = "tcp_base", .size = 336, .alignment = 8, .tailOffset = 0, .vTableTail = 72,
                    .sealed = false, .methods = 3, .documented = true}},
    {"udp", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 56, .sealed = false,
             .properties = 6, .methods = 11, .events = 3, .documented = true}},
    {"websocket", {.superclass = "stobj", .size = 368, .alignment = 8, .tailOffset = 0, .vTableTail = 96,
                   .sealed = false, .properties = 5, .methods = 18, .events = 8, .constants = 4, .documented = true}},
    {"protocol", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                  .sealed = false, .properties = 1, .methods = 8, .events = 3, .constants = 18, .documented = true}},
    {"oauth", {.superclass = "stobj", .size = 336, .alignment = 8, .tailOffset = 0, .vTableTail = 56, .sealed = false,
               .properties = 5, .methods = 7, .events = 3, .constants = 4, .documented = true}},
    // The native controls stand on the sealed native_control, which adds a background colour and its
    // two further names; scripts make every control but the base, and the menu, its items and the
    // file dialog. The base's two methods are its setter and the removed is_ready; each other count
    // is the class's own methods, removed ones included, its three generated members, its events and
    // its setters: the browser 4 + 3 + 6, the image 0 + 3 + 0 + 1, the maps 15 + 3 + 12 + 2, the text
    // edit 1 + 3 + 2 + 14, the video 7 + 3 + 4 + 2, the fullscreen video 1 + 3 + 2, the webcam
    // 5 + 3 + 3 + 1, the menu item 0 + 3 + 1, the menu 3, the file dialog 5 + 3 + 3.
    {"native_control", {.superclass = "visobj", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                        .sealed = true, .properties = 1, .methods = 2, .propertyAliases = 2}},
    {"native_browser", {.superclass = "native_control", .size = 784, .alignment = 16, .tailOffset = 0,
                        .vTableTail = 272, .sealed = false, .properties = 2, .methods = 13, .events = 6,
                        .constants = 8, .documented = true}},
    {"native_image", {.superclass = "native_control", .size = 784, .alignment = 16, .tailOffset = 0,
                      .vTableTail = 224, .sealed = false, .properties = 1, .methods = 4, .documented = true}},
    {"native_maps", {.superclass = "native_control", .size = 848, .alignment = 16, .tailOffset = 0, .vTableTail = 320,
                     .sealed = false, .properties = 9, .methods = 32, .events = 12, .constants = 14,
                     .propertyAliases = 2, .documented = true}},
    {"native_text_edit", {.superclass = "native_control", .size = 848, .alignment = 16, .tailOffset = 0,
                          .vTableTail = 240, .sealed = false, .properties = 19, .methods = 20, .events = 2,
                          .constants = 18, .documented = true}},
    {"native_video", {.superclass = "native_control", .size = 784, .alignment = 16, .tailOffset = 0,
                      .vTableTail = 256, .sealed = false, .properties = 4, .methods = 16, .events = 4,
                      .constants = 4}},
    {"native_fullscreen_video", {.superclass = "native_control", .size = 784, .alignment = 16, .tailOffset = 0,
                                 .vTableTail = 240, .sealed = false, .properties = 1, .methods = 6, .events = 2,
                                 .documented = true}},
    {"native_webcam", {.superclass = "native_control", .size = 768, .alignment = 16, .tailOffset = 0,
                       .vTableTail = 248, .sealed = false, .properties = 4, .methods = 12, .events = 3,
                       .constants = 4, .documented = true}},
    {"native_menu_item", {.superclass = "stobj", .size = 352, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
                          .sealed = false, .properties = 9, .methods = 4, .events = 1}},
    {"native_menu", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                     .sealed = false, .methods = 3, .documented = true}},
    {"file_dialog", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                     .sealed = false, .methods = 11, .events = 3, .documented = true}},
    // The runtime services. The database base has no member but its vTable getter; the SQLite
    // database's 10 methods are its 7 and the 3 generated members. External function: 2 methods,
    // 3 generated members, 3 events and 2 setters; logger: 8 level methods and 3 generated members;
    // log listener: 2 static methods, 3 generated members and its event.
    {"database", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                  .sealed = true}},
    {"database_sqlite", {.superclass = "database", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                         .sealed = false, .properties = 4, .methods = 10, .constants = 3, .documented = true}},
    {"external_function", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                           .sealed = false, .properties = 2, .methods = 10, .events = 3, .constants = 4,
                           .documented = true}},
    {"logger", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                .sealed = false, .properties = 2, .methods = 11, .constants = 4}},
    {"log_listener", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
                      .sealed = false, .methods = 6, .events = 1, .constants = 11}},
    // JavaScript: the engine's sealed handles of 16 methods; the script class's 40 are its 34
    // methods, 3 generated members, 2 events and the setter of its debug port.
    {"jsobj", {.superclass = "baseobj", .size = 144, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
               .sealed = true, .methods = 16, .documented = true}},
    {"script_js", {.superclass = "stobj", .size = 376, .alignment = 8, .tailOffset = 0, .vTableTail = 48,
                   .sealed = false, .properties = 9, .methods = 40, .events = 2, .constants = 3,
                   .documented = true}},
    // Permissions: 21 methods and 14 global events; process: 5 methods, 3 generated members and 5
    // events.
    {"permissions", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 144,
                     .sealed = true, .methods = 35, .events = 14, .documented = true}},
    {"process", {.superclass = "stobj", .size = 304, .alignment = 8, .tailOffset = 0, .vTableTail = 72,
                 .sealed = false, .properties = 3, .methods = 13, .events = 5, .constants = 3, .documented = true}},
    // Resources: 19 methods (3 removed) and the 2 accessors of the mode of cache making; the
    // listener: 4 methods (2 removed), 3 generated members and 2 events (1 removed); the guard: its
    // 3 generated members alone; the package file: 7 methods, 3 generated members and a setter.
    {"resources", {.superclass = "stobj", .size = 272, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                   .sealed = true, .properties = 1, .methods = 21, .constants = 3, .documented = true}},
    {"resource_listener", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
                           .sealed = false, .methods = 9, .events = 2, .documented = true}},
    {"check_recache_guard", {.superclass = "baseobj", .size = 136, .alignment = 8, .tailOffset = 0,
                             .vTableTail = 32, .sealed = false, .methods = 3, .documented = true}},
    {"qzvfile", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                 .sealed = false, .properties = 1, .methods = 11, .constants = 6}},
    // Animation: scripts make and may subclass every class. The nodes below animator and
    // animator_ik hold their own properties and the three generated members, and add no event slot
    // but the scripted IK node's two; the builder's 22 methods are its 18 channel methods, the
    // generated three and its event; the map's 9 its 4 methods, the generated three and 2
    // accessors; the skeleton's 46 its 37 methods, 3 removed ones, the generated three and 3
    // accessors. Only the knees-and-pelvis node has no text of its own.
    {"animator", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                  .sealed = false, .properties = 6, .methods = 5, .documented = true}},
    {"animator_ik", {.superclass = "animator", .size = 328, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                     .sealed = false, .properties = 1, .methods = 3, .documented = true}},
    {"animation_player", {.superclass = "animator", .size = 368, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                          .sealed = false, .properties = 1, .methods = 6, .documented = true}},
    {"animation_blendspace", {.superclass = "animator", .size = 400, .alignment = 8, .tailOffset = 0,
                              .vTableTail = 32, .sealed = false, .properties = 3, .methods = 3, .documented = true}},
    {"animation_group", {.superclass = "animator", .size = 328, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                         .sealed = false, .properties = 1, .methods = 3, .documented = true}},
    {"animation_selector", {.superclass = "animator", .size = 328, .alignment = 8, .tailOffset = 0,
                            .vTableTail = 32, .sealed = false, .properties = 1, .methods = 3, .documented = true}},
    {"animation_attachment", {.superclass = "animator_ik", .size = 432, .alignment = 16, .tailOffset = 0,
                              .vTableTail = 32, .sealed = false, .properties = 6, .methods = 3, .documented = true}},
    {"animation_lookat", {.superclass = "animator_ik", .size = 448, .alignment = 8, .tailOffset = 0,
                          .vTableTail = 32, .sealed = false, .properties = 9, .methods = 3, .documented = true}},
    {"animation_elbow", {.superclass = "animator_ik", .size = 472, .alignment = 8, .tailOffset = 0,
                         .vTableTail = 32, .sealed = false, .properties = 13, .methods = 3, .documented = true}},
    {"animation_knees_pelvis", {.superclass = "animator_ik", .size = 560, .alignment = 16, .tailOffset = 0,
                                .vTableTail = 32, .sealed = false, .properties = 10, .methods = 3,
                                .documented = false}},
    {"animation_twist", {.superclass = "animator_ik", .size = 400, .alignment = 8, .tailOffset = 0,
                         .vTableTail = 32, .sealed = false, .properties = 9, .methods = 3, .constants = 2,
                         .documented = true}},
    {"animation_two_joint", {.superclass = "animator_ik", .size = 456, .alignment = 8, .tailOffset = 0,
                             .vTableTail = 32, .sealed = false, .properties = 10, .methods = 3, .documented = true}},
    {"animation_script_ik", {.superclass = "animator_ik", .size = 336, .alignment = 8, .tailOffset = 0,
                             .vTableTail = 48, .sealed = false, .properties = 1, .methods = 5, .events = 2,
                             .documented = true}},
    {"animation_builder", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
                           .sealed = false, .methods = 22, .events = 1, .documented = true}},
    {"animation_map", {.superclass = "stobj", .size = 376, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                       .sealed = false, .properties = 1, .methods = 9, .documented = true}},
    {"animation_timeline", {.superclass = "stobj", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                            .sealed = false, .properties = 3, .methods = 3, .constants = 5, .documented = true}},
    {"skeleton", {.superclass = "stobj", .size = 672, .alignment = 16, .tailOffset = 0, .vTableTail = 32,
                  .sealed = false, .properties = 5, .methods = 46, .documented = true}},
    // The audio classes. The file players hold 29 methods each: audio its 15 methods (3 removed), 3
    // generated members, 3 events and 8 setters; audio_3d its 8 methods, 3 generated members, 3
    // events and 15 accessors. The recorder's 9 are 4 methods (1 removed), 3 generated members and
    // 2 events. The sealed base of the streaming players holds 2 methods and the volume's setter and
    // no event; its table of slots ends where the players' begin.
    {"audio", {.superclass = "stobj", .size = 376, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
               .sealed = false, .properties = 9, .methods = 29, .events = 3, .constants = 19, .documented = true}},
    {"audio_3d", {.superclass = "stobj", .size = 344, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                  .sealed = false, .properties = 10, .methods = 29, .events = 3, .constants = 19, .memberAliases = 3,
                  .documented = true}},
    {"audio_recorder", {.superclass = "stobj", .size = 304, .alignment = 8, .tailOffset = 0, .vTableTail = 48,
                        .sealed = false, .properties = 5, .methods = 9, .events = 2, .constants = 6,
                        .documented = true}},
    {"streaming_audio_common", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0,
                                .vTableTail = 32, .sealed = true, .properties = 8, .methods = 3, .constants = 21,
                                .documented = true}},
    // The streaming players: 4 methods, 3 generated members and 4 events each, with 2 setters
    // (streaming_audio) or 8 accessors (streaming_audio_3d).
    {"streaming_audio", {.superclass = "streaming_audio_common", .size = 328, .alignment = 8, .tailOffset = 0,
                         .vTableTail = 64, .sealed = false, .properties = 2, .methods = 13, .events = 4,
                         .documented = true}},
    {"streaming_audio_3d", {.superclass = "streaming_audio_common", .size = 352, .alignment = 8, .tailOffset = 0,
                            .vTableTail = 64, .sealed = false, .properties = 4, .methods = 19, .events = 4,
                            .memberAliases = 3, .documented = true}},
    // The images. image_buffer's 95 methods are its 86 methods, 4 removed ones, its event and 4
    // accessors; its 175 constants are 88 enumerations, 84 opcodes and 3 blob visualise modes.
    // The engine makes image buffers; scripts make and subclass the classes below it.
    {"image_buffer", {.superclass = "stobj", .size = 4576, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
                      .sealed = true, .properties = 27, .methods = 95, .events = 1, .constants = 175,
                      .memberAliases = 2, .documented = true}},
    {"barcode_filter", {.superclass = "image_buffer", .size = 4592, .alignment = 8, .tailOffset = 0,
                        .vTableTail = 48, .sealed = false, .properties = 3, .methods = 4, .events = 1,
                        .propertyAliases = 1}},
    {"display_2d", {.superclass = "visobj", .size = 800, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                    .sealed = false, .properties = 1, .methods = 4, .documented = true}},
    {"image_source", {.superclass = "image_buffer", .size = 4592, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                      .sealed = false, .properties = 3, .methods = 13, .events = 2, .constants = 7,
                      .documented = true}},
    {"qrcode_filter", {.superclass = "image_buffer", .size = 4592, .alignment = 8, .tailOffset = 0,
                       .vTableTail = 48, .sealed = false, .properties = 3, .methods = 4, .events = 1,
                       .propertyAliases = 1}},
    {"webcam_source", {.superclass = "image_buffer", .size = 4616, .alignment = 8, .tailOffset = 0,
                       .vTableTail = 64, .sealed = false, .properties = 5, .methods = 10, .events = 3,
                       .constants = 9, .memberAliases = 2, .documented = true}},
    {"lottie_source", {.superclass = "image_buffer", .size = 4624, .alignment = 8, .tailOffset = 0,
                       .vTableTail = 64, .sealed = false, .properties = 5, .methods = 24, .events = 3,
                       .constants = 4, .memberAliases = 2, .documented = true}},
    // The textures and the uniforms: the sealed bases are the engine's; the value uniforms add no
    // slot to uniform's virtual table.
    {"texture_buffer", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                        .sealed = true, .properties = 2, .methods = 2, .constants = 5, .memberAliases = 2}},
    {"texture_2d", {.superclass = "texture_buffer", .size = 384, .alignment = 8, .tailOffset = 0, .vTableTail = 48,
                    .sealed = false, .properties = 4, .methods = 14, .events = 2, .constants = 7,
                    .propertyAliases = 1, .documented = true}},
    {"uniform", {.superclass = "stobj", .size = 280, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                 .sealed = true, .properties = 2}},
    {"uniform_float", {.superclass = "uniform", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                       .sealed = false, .properties = 1, .methods = 3}},
    {"uniform_float2", {.superclass = "uniform", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                        .sealed = false, .properties = 1, .methods = 3, .memberAliases = 2}},
    {"uniform_float3", {.superclass = "uniform", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                        .sealed = false, .properties = 1, .methods = 3, .memberAliases = 3}},
    {"uniform_float4", {.superclass = "uniform", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                        .sealed = false, .properties = 1, .methods = 3, .memberAliases = 4}},
    {"uniform_matrix", {.superclass = "uniform", .size = 352, .alignment = 16, .tailOffset = 0, .vTableTail = 32,
                        .sealed = false, .properties = 1, .methods = 3, .documented = true}},
    {"uniform_texture", {.superclass = "uniform", .size = 296, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                         .sealed = false, .properties = 2, .methods = 3, .documented = true}},
    // The wireless and device-link classes. The adapters, devices, services, characteristics and
    // sockets, NFC, Wi-Fi and the advertising identifier are the engine's objects, sealed; their
    // events (but advertising's none) are global. Scripts make and subclass the beacons and the
    // serial port. Ble_service's 18 methods are its 10 methods, 7 events and the device's getter;
    // btc_socket's 9 its 2 methods, 6 events and the getter; wifi's 9 include the 2 removed
    // switches; ibeacon's 14 are its 5 methods, the 3 generated members, 3 events and 3 setters;
    // serial_port's 21 its 6 methods, 3 generated members, 7 events and 5 setters.
    {"bluetooth_common", {.superclass = "stobj", .size = 312, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                          .sealed = true, .properties = 3, .methods = 9, .constants = 17, .documented = true}},
    {"bluetooth_device_common", {.superclass = "stobj", .size = 344, .alignment = 8, .tailOffset = 0,
                                 .vTableTail = 32, .sealed = true, .properties = 7, .constants = 16,
                                 .documented = true}},
    {"ble", {.superclass = "bluetooth_common", .size = 312, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
             .sealed = true, .methods = 9, .events = 7, .constants = 17, .documented = true}},
    {"ble_device", {.superclass = "bluetooth_device_common", .size = 400, .alignment = 8, .tailOffset = 0,
                    .vTableTail = 120, .sealed = true, .properties = 2, .methods = 20, .events = 11,
                    .constants = 17, .documented = true}},
    {"ble_service", {.superclass = "stobj", .size = 352, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
                     .sealed = true, .properties = 6, .methods = 18, .events = 7, .constants = 9,
                     .documented = true}},
    {"ble_characteristic", {.superclass = "stobj", .size = 344, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
                            .sealed = true, .properties = 4, .methods = 11, .events = 7, .constants = 9,
                            .documented = true}},
    {"btc", {.superclass = "bluetooth_common", .size = 312, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
             .sealed = true, .methods = 8, .events = 7, .constants = 17, .documented = true}},
    {"btc_device", {.superclass = "bluetooth_device_common", .size = 360, .alignment = 8, .tailOffset = 0,
                    .vTableTail = 136, .sealed = true, .properties = 1, .methods = 25, .events = 13,
                    .constants = 18, .documented = true}},
    {"btc_socket", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 80,
                    .sealed = true, .properties = 4, .methods = 9, .events = 6, .constants = 11,
                    .documented = true}},
    {"ibeacon_listener", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                          .sealed = false, .properties = 3, .methods = 20, .events = 3, .constants = 14,
                          .documented = true}},
    {"ibeacon", {.superclass = "stobj", .size = 328, .alignment = 8, .tailOffset = 0, .vTableTail = 56,
                 .sealed = false, .properties = 6, .methods = 14, .events = 3, .constants = 15, .documented = true}},
    {"advertising", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                     .sealed = true, .properties = 1, .methods = 1, .documented = true}},
    {"nfc", {.superclass = "stobj", .size = 288, .alignment = 8, .tailOffset = 0, .vTableTail = 48, .sealed = true,
             .properties = 1, .methods = 3, .events = 2, .constants = 6, .documented = true}},
    {"nfc_device", {.superclass = "stobj", .size = 344, .alignment = 8, .tailOffset = 0, .vTableTail = 40,
                    .sealed = true, .properties = 6, .methods = 3, .events = 1, .constants = 3}},
    {"serial_port", {.superclass = "stobj", .size = 320, .alignment = 8, .tailOffset = 0, .vTableTail = 88,
                     .sealed = false, .properties = 6, .methods = 21, .events = 7, .constants = 18,
                     .documented = true}},
    {"wifi", {.superclass = "stobj", .size = 280, .alignment = 8, .tailOffset = 0, .vTableTail = 56, .sealed = true,
              .methods = 9, .events = 3, .constants = 5, .documented = true}},
    // The simple shapes of the 3D world and line, on their sealed base, which has no constructors
    // and only a removed property. Box's 7 methods are the 3 generated members and its 4 setters,
    // sphere's 5 and plane's 5 the generated members and 2 setters, capsule's 9 its 2 methods, the
    // generated members and 4 setters; sphere's 7 properties include its 5 removed ones.
    {"primitive", {.superclass = "visobj", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                   .sealed = true, .properties = 1}},
    {"line", {.superclass = "primitive", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
              .sealed = false, .methods = 3, .documented = true}},
    {"quad", {.superclass = "primitive", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
              .sealed = false, .methods = 3, .documented = true}},
    {"box", {.superclass = "primitive", .size = 768, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
             .sealed = false, .properties = 4, .methods = 7, .documented = true}},
    {"sphere", {.superclass = "primitive", .size = 768, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                .sealed = false, .properties = 7, .methods = 5}},
    {"capsule", {.superclass = "primitive", .size = 768, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                 .sealed = false, .properties = 4, .methods = 9, .documented = true}},
    {"plane", {.superclass = "primitive", .size = 768, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
               .sealed = false, .properties = 2, .methods = 5}},
    {"axes", {.superclass = "primitive", .size = 752, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
              .sealed = false, .methods = 3, .documented = true}},
    // The images. image's 17 methods are its 7 methods (2 of them removed), the 3 generated members,
    // its event and 6 accessors; its 12 properties include 5 removed names. Each subclass adds the
    // 3 generated members and one setter per field it may assign: image_rect_reflected's 17
    // properties are its 7 settings and 10 removed alignment names.
    {"image", {.superclass = "visobj", .size = 896, .alignment = 16, .tailOffset = 0, .vTableTail = 232,
               .sealed = false, .properties = 12, .methods = 17, .events = 1, .propertyAliases = 1,
               .documented = true}},
    {"image_rect", {.superclass = "image", .size = 912, .alignment = 16, .tailOffset = 0, .vTableTail = 232,
                    .sealed = false, .properties = 3, .methods = 6, .constants = 3, .documented = true}},
    {"image_reflected", {.superclass = "image", .size = 912, .alignment = 16, .tailOffset = 0, .vTableTail = 232,
                         .sealed = false, .properties = 4, .methods = 7}},
    {"image_rect_reflected", {.superclass = "image", .size = 928, .alignment = 16, .tailOffset = 0,
                              .vTableTail = 232, .sealed = false, .properties = 17, .methods = 10,
                              .constants = 3}},
    {"image_slicer", {.superclass = "image", .size = 928, .alignment = 16, .tailOffset = 0, .vTableTail = 232,
                      .sealed = false, .properties = 6, .methods = 7, .memberAliases = 4}},
    // The 2D sprites, HTML views and shader effects, which scripts make. Sprite's 27 methods are its 18
    // methods (set_animation twice), the 3 generated members, 5 events and the file name's setter;
    // lite_html's 22 its 6 methods, 6 removed ones, the 3 generated members, 5 events and 2 setters;
    // effect's 6 its compile, the 3 generated members and 2 events. Removed names are among the
    // properties: 4 of sprite's 9, 1 of lite_html's 5, 8 of effect's 16.
    {"sprite", {.superclass = "visobj", .size = 832, .alignment = 16, .tailOffset = 0, .vTableTail = 264,
                .sealed = false, .properties = 9, .methods = 27, .events = 5, .constants = 12, .documented = true}},
    {"lite_html", {.superclass = "visobj", .size = 832, .alignment = 16, .tailOffset = 0, .vTableTail = 272,
                   .sealed = false, .properties = 5, .methods = 22, .events = 5, .constants = 7, .documented = true}},
    {"effect", {.superclass = "stobj", .size = 400, .alignment = 8, .tailOffset = 0, .vTableTail = 48,
                .sealed = false, .properties = 16, .methods = 6, .events = 2, .constants = 4, .documented = true}},
    // The scene's camera, lights, meshes and materials, all made by scripts. Camera's 12 methods are
    // the 3 generated members and its 9 setters; mesh's 21 its 11 methods, 5 removed ones, the 3
    // generated members and 2 setters; material's 11 the 3 generated members and the getter and
    // setter of each of the 4 texture slots, and its 16 properties include 11 removed ones.
    {"camera", {.superclass = "visobj", .size = 1040, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                .sealed = false, .properties = 14, .methods = 12, .constants = 4, .propertyAliases = 1}},
    {"light", {.superclass = "visobj", .size = 784, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
               .sealed = false, .properties = 7, .methods = 3, .propertyAliases = 1, .documented = true}},
    {"mesh", {.superclass = "visobj", .size = 800, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
              .sealed = false, .properties = 2, .methods = 21}},
    {"material", {.superclass = "stobj", .size = 424, .alignment = 8, .tailOffset = 0, .vTableTail = 32,
                  .sealed = false, .properties = 16, .methods = 11, .constants = 3, .propertyAliases = 9}},
    // The model, the two textures drawn or streamed on the GPU, the particle effect and the sky dome:
    // scripts make and may subclass every one. Model's 54 methods are its 41 declared methods, the 3
    // generated members, 4 events and 6 accessors; render_target's 12 its 7 methods, the 3 generated
    // members and 2 setters; particle's 17 its 10 methods, the 3 generated members and 4 accessors;
    // sky_dome's 7 the 3 generated members and 4 setters, and 3 of its 7 properties are removed.
    {"model", {.superclass = "visobj", .size = 880, .alignment = 16, .tailOffset = 0, .vTableTail = 256,
               .sealed = false, .properties = 6, .methods = 54, .events = 4, .constants = 21, .documented = true}},
    {"render_target", {.superclass = "texture_buffer", .size = 312, .alignment = 8, .tailOffset = 0,
                       .vTableTail = 32, .sealed = false, .properties = 2, .methods = 12, .documented = true}},
    {"streaming_texture", {.superclass = "texture_buffer", .size = 304, .alignment = 8, .tailOffset = 0,
                           .vTableTail = 32, .sealed = false, .properties = 1, .methods = 4, .documented = true}},
    {"particle", {.superclass = "visobj", .size = 1024, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                  .sealed = false, .properties = 4, .methods = 17, .documented = true}},
    {"sky_dome", {.superclass = "image", .size = 912, .alignment = 16, .tailOffset = 0, .vTableTail = 232,
                  .sealed = false, .properties = 7, .methods = 7}},
    // The 2D paths, shapes and texts. Path_2d's 13 methods are its 10 methods (two do_lines, the
    // removed to_polygon) and 3 setters; shape's 25 its 4 methods (two dashes), the 3 generated
    // members and 18 setters; text's 15 the 3 generated members and 12 setters; text_edit's 46 its
    // 36 editing commands, the 3 generated members and 7 setters. Shape's 19 properties include the
    // removed filename.
    {"path_2d", {.superclass = "visobj", .size = 768, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                 .sealed = true, .properties = 5, .methods = 13, .memberAliases = 1, .propertyAliases = 2}},
    {"shape", {.superclass = "path_2d", .size = 896, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
               .sealed = false, .properties = 19, .methods = 25, .constants = 18, .memberAliases = 1,
               .propertyAliases = 5}},
    {"text", {.superclass = "visobj", .size = 880, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
              .sealed = false, .properties = 16, .methods = 15, .documented = true}},
    {"text_edit", {.superclass = "text", .size = 960, .alignment = 16, .tailOffset = 0, .vTableTail = 224,
                   .sealed = false, .properties = 13, .methods = 46, .memberAliases = 2, .propertyAliases = 2}},
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassFacts, testing::ValuesIn(kClasses), testing_support::NameBy(&FactsRow::name));

// The classes below stobj whose objects scripts make (`instance timer t`, `define http H`) hold the
// generated constructors and destructor, named by the engine's rule for the class; the classes of
// the engine's own objects hold none.
struct MadeRow {
    const char* name;
    bool madeByScripts;
};

class ScriptMadeClasses : public testing::TestWithParam<MadeRow> {};

TEST_P(ScriptMadeClasses, HoldTheGeneratedConstructorsAndDestructor) {
    namespace Attribute = object_model::MethodAttribute;
    namespace Visibility = object_model::Visibility;
    const MadeRow& row = GetParam();
    const object_model::ClassPtr declared = class_facts::declared(row.name);
    const std::string name = row.name;
    const std::string owner = "__ZN6engine" + std::to_string(name.size()) + name;
    const class_facts::MemberRow generated[] = {
        {"___aconstructor(stobj, string)", "stobj", Visibility::Private, Attribute::Static | Attribute::Generated,
         "", ""},
        {"___bconstructor(uint64, uint64, stobj, __vtableptr, string)", row.name, Visibility::Private,
         Attribute::Static | Attribute::Generated, "", ""},
        {"___destructor()", "void", Visibility::Private, Attribute::Override | Attribute::Generated, "", ""},
    };
    const std::string symbols[] = {owner + "C3EP5stobjRK6string", owner + "C2EyyP5stobjPKyRK6string", owner + "D1Ev"};
    for (size_t i = 0; i < std::size(generated); ++i) {
        if (!row.madeByScripts) {
            EXPECT_FALSE(declared->findMethod(generated[i].signature, object_model::ChainMode::OwnOnly))
                << generated[i].signature;
            continue;
        }
        class_facts::MemberRow expected = generated[i];
        expected.symbol = symbols[i].c_str();
        class_facts::expectMember(declared, expected);
        // Only the allocating constructor passes control into script code.
        const object_model::MethodPtr method =
            declared->findMethod(generated[i].signature, object_model::ChainMode::OwnOnly);
        ASSERT_TRUE(method);
        EXPECT_EQ(method->entersScript, i == 0 ? 1u : 0u) << generated[i].signature;
    }
}

const MadeRow kMadeClasses[] = {
    {"stobj", true}, {"group", true}, {"style", true}, {"timer", true}, {"finger", true}, {"hand", true},
    {"open_vr", true}, {"realsense_camera", true}, {"email", true}, {"network_name_resolver", true},
    {"http", true},
    // Animation: the animators, the builder, the map, the timeline and the skeleton.
    {"animator", true}, {"animator_ik", true}, {"animation_player", true}, {"animation_blendspace", true},
    {"animation_group", true}, {"animation_selector", true}, {"animation_attachment", true},
    {"animation_lookat", true}, {"animation_elbow", true}, {"animation_knees_pelvis", true},
    {"animation_twist", true}, {"animation_two_joint", true}, {"animation_script_ik", true},
    {"animation_builder", true}, {"animation_map", true}, {"animation_timeline", true}, {"skeleton", true},
    {"audio", true}, {"audio_3d", true}, {"audio_recorder", true}, {"streaming_audio", true},
    {"streaming_audio_3d", true},
    // The engine's own objects, reached through the global objects.
    {"visobj", false}, {"program", false}, {"system", false}, {"metrics", false}, {"tuning", false},
    {"window", false}, {"io", false}, {"sensors", false}, {"accelerometer", false}, {"compass", false},
    {"gps", false},
    // Scripts make every networking class but the connections' common base, which the engine hands
    // out as a client or a socket.
    {"tcp_client", true}, {"tcp_server", true}, {"tcp_socket", true}, {"udp", true}, {"websocket", true},
    {"protocol", true}, {"oauth", true}, {"tcp_base", false},
    // The native controls, menus and file dialogs are made by scripts; their sealed base never is.
    {"native_browser", true}, {"native_image", true}, {"native_maps", true}, {"native_text_edit", true},
    {"native_video", true}, {"native_fullscreen_video", true}, {"native_webcam", true},
    {"native_menu_item", true}, {"native_menu", true}, {"file_dialog", true}, {"native_control", false},
    // The runtime services: scripts make databases, external functions, loggers and listeners,
    // JavaScript scripts, processes and package files; the database base, the JavaScript handles, the
    // permissions and the resources are the engine's. (The recache guard, made in baseobj's form,
    // has its own test.)
    {"database_sqlite", true}, {"external_function", true}, {"logger", true}, {"log_listener", true},
    {"script_js", true}, {"process", true}, {"resource_listener", true}, {"qzvfile", true},
    {"database", false}, {"jsobj", false}, {"permissions", false}, {"resources", false},
    // The streaming players' base: scripts make the players only.
    {"streaming_audio_common", false},
    // The images, the textures and the uniforms: the sealed bases are made by the engine only.
    {"barcode_filter", true}, {"display_2d", true}, {"image_source", true}, {"qrcode_filter", true},
    {"webcam_source", true}, {"lottie_source", true}, {"texture_2d", true}, {"uniform_float", true},
    {"uniform_float2", true}, {"uniform_float3", true}, {"uniform_float4", true}, {"uniform_matrix", true},
    {"uniform_texture", true}, {"image_buffer", false}, {"texture_buffer", false}, {"uniform", false},
    // The wireless classes: scripts make the beacons and the serial port; the engine hands out all the
    // others, which declare no constructors.
    {"ibeacon_listener", true}, {"ibeacon", true}, {"serial_port", true},
    {"bluetooth_common", false}, {"bluetooth_device_common", false}, {"ble", false}, {"ble_device", false},
    {"ble_service", false}, {"ble_characteristic", false}, {"btc", false}, {"btc_device", false},
    {"btc_socket", false}, {"advertising", false}, {"nfc", false}, {"nfc_device", false}, {"wifi", false},
    // Scripts make every shape of the 3D world and lines, never their sealed base.
    {"line", true}, {"quad", true}, {"box", true}, {"sphere", true}, {"capsule", true}, {"plane", true},
    {"axes", true}, {"primitive", false},
    // Scripts make and subclass every image class.
    {"image", true}, {"image_rect", true}, {"image_reflected", true}, {"image_rect_reflected", true},
    {"image_slicer", true},
    // The 2D sprites, HTML views and shader effects.
    {"sprite", true}, {"lite_html", true}, {"effect", true},
    // The scene's camera, lights, meshes and materials.
    {"camera", true}, {"light", true}, {"mesh", true}, {"material", true},
    // The model, the render target and streaming texture, the particle effect and the sky dome.
    {"model", true}, {"render_target", true}, {"streaming_texture", true}, {"particle", true}, {"sky_dome", true},
    // Scripts make shapes, texts and text edits; the engine makes the sealed path itself.
    {"shape", true}, {"text", true}, {"text_edit", true}, {"path_2d", false},
};

INSTANTIATE_TEST_SUITE_P(Library, ScriptMadeClasses, testing::ValuesIn(kMadeClasses),
                         testing_support::NameBy(&MadeRow::name));

}  // namespace
