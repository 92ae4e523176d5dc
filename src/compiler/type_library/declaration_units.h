// The one list of the declaration units. A unit is one source file that declares one type or a
// family of types as rows (declaration.h) and exposes them as its run, a constant
// `std::span<const TypeDecl>` named after the unit in `type_library::units`; the root
// declaration takes every run from this list and declares each type in the order of its type
// slot, so a class comes after its superclasses whatever the order here.
//
// The units live by kind: the built-in special, scalar and removed types in builtin_types.cpp,
// the value types under values/ (one file per type), the engine classes under engine/FAMILY/ (one
// file per class, or per family of classes generated from one description). A new unit adds its
// file and one entry here.
#pragma once

#include <span>

#include "compiler/type_library/declaration.h"

// Each entry names a unit's run.
#define KESTRO_DECLARATION_UNITS(UNIT)                                                        \
    /* builtin_types.cpp */                                                                   \
    UNIT(special_types)                                                                       \
    UNIT(scalar_types)                                                                        \
    UNIT(removed_classes)                                                                     \
    /* values/ */                                                                             \
    UNIT(color)                                                                               \
    UNIT(data)                                                                                \
    UNIT(datetime)                                                                            \
    UNIT(string)                                                                              \
    UNIT(uuid)                                                                                \
    UNIT(vec2)                                                                                \
    UNIT(vec3)                                                                                \
    UNIT(vec4)                                                                                \
    UNIT(quat)                                                                                \
    UNIT(mat4)                                                                                \
    UNIT(transform)                                                                           \
    UNIT(vertex)                                                                              \
    UNIT(var)                                                                                 \
    UNIT(xml_node)                                                                            \
    UNIT(list)                                                                                \
    UNIT(map)                                                                                 \
    /* engine/roots/ */                                                                       \
    UNIT(baseobj)                                                                             \
    UNIT(stobj)                                                                               \
    UNIT(visobj)                                                                              \
    UNIT(group)                                                                               \
    UNIT(style)                                                                               \
    UNIT(modifier)                                                                            \
    UNIT(blendmode)                                                                           \
    /* engine/input/ */                                                                       \
    UNIT(key)                                                                                 \
    UNIT(accelerometer)                                                                       \
    UNIT(compass)                                                                             \
    UNIT(gps)                                                                                 \
    UNIT(sensors)                                                                             \
    UNIT(finger)                                                                              \
    UNIT(hand)                                                                                \
    UNIT(io)                                                                                  \
    /* engine/animation/ */                                                                   \
    UNIT(tween)                                                                               \
    UNIT(animator)                                                                            \
    UNIT(animator_ik)                                                                         \
    UNIT(animation_player)                                                                    \
    UNIT(animation_blendspace)                                                                \
    UNIT(animation_group)                                                                     \
    UNIT(animation_selector)                                                                  \
    UNIT(animation_attachment)                                                                \
    UNIT(animation_lookat)                                                                    \
    UNIT(animation_elbow)                                                                     \
    UNIT(animation_knees_pelvis)                                                              \
    UNIT(animation_twist)                                                                     \
    UNIT(animation_two_joint)                                                                 \
    UNIT(animation_script_ik)                                                                 \
    UNIT(animation_builder)                                                                   \
    UNIT(animation_map)                                                                       \
    UNIT(animation_timeline)                                                                  \
    UNIT(skeleton)                                                                            \
    /* engine/shell/ */                                                                       \
    UNIT(timer)                                                                               \
    UNIT(tuning)                                                                              \
    UNIT(window)                                                                              \
    UNIT(program)                                                                             \
    UNIT(system)                                                                              \
    UNIT(metrics)                                                                             \
    /* engine/xr/ */                                                                          \
    UNIT(open_vr)                                                                             \
    UNIT(realsense_camera)                                                                    \
    /* engine/network/ */                                                                     \
    UNIT(email)                                                                               \
    UNIT(network_name_resolver)                                                               \
    UNIT(http)                                                                                \
    UNIT(tcp_base)                                                                            \
    UNIT(tcp_client)                                                                          \
    UNIT(tcp_server)                                                                          \
    UNIT(tcp_socket)                                                                          \
    UNIT(udp)                                                                                 \
    UNIT(websocket)                                                                           \
    UNIT(protocol)                                                                            \
    UNIT(oauth)                                                                               \
    /* engine/native/ */                                                                      \
    UNIT(native_control)                                                                      \
    UNIT(native_browser)                                                                      \
    UNIT(native_image)                                                                        \
    UNIT(native_maps)                                                                         \
    UNIT(native_text_edit)                                                                    \
    UNIT(native_menu_item)                                                                    \
    UNIT(native_menu)                                                                         \
    UNIT(file_dialog)                                                                         \
    UNIT(native_video)                                                                        \
    UNIT(native_fullscreen_video)                                                             \
    UNIT(native_webcam)                                                                       \
    /* engine/runtime/ */                                                                     \
    UNIT(database)                                                                            \
    UNIT(database_sqlite)                                                                     \
    UNIT(external_function)                                                                   \
    UNIT(logger)                                                                              \
    UNIT(log_listener)                                                                        \
    UNIT(jsobj)                                                                               \
    UNIT(script_js)                                                                           \
    UNIT(permissions)                                                                         \
    UNIT(process)                                                                             \
    UNIT(resources)                                                                           \
    UNIT(resource_listener)                                                                   \
    UNIT(check_recache_guard)                                                                 \
    UNIT(qzvfile)                                                                             \
    /* engine/audio/ */                                                                       \
    UNIT(audio)                                                                               \
    UNIT(audio_3d)                                                                            \
    UNIT(audio_recorder)                                                                      \
    UNIT(streaming_audio_common)                                                              \
    UNIT(streaming_audio)                                                                     \
    UNIT(streaming_audio_3d)                                                                  \
    /* engine/image/ */                                                                       \
    UNIT(image_buffer)                                                                        \
    UNIT(barcode_filter)                                                                      \
    UNIT(display_2d)                                                                          \
    UNIT(image_source)                                                                        \
    UNIT(qrcode_filter)                                                                       \
    UNIT(webcam_source)                                                                       \
    UNIT(lottie_source)                                                                       \
    /* engine/texture/ */                                                                     \
    UNIT(texture_buffer)                                                                      \
    UNIT(texture_2d)                                                                          \
    UNIT(uniform)                                                                             \
    UNIT(value_uniforms)                                                                      \
    UNIT(uniform_texture)                                                                     \
    /* engine/wireless/ */                                                                    \
    UNIT(bluetooth_common)                                                                    \
    UNIT(bluetooth_device_common)                                                             \
    UNIT(ble)                                                                                 \
    UNIT(ble_device)                                                                          \
    UNIT(ble_service)                                                                         \
    UNIT(ble_characteristic)                                                                  \
    UNIT(btc)                                                                                 \
    UNIT(btc_device)                                                                          \
    UNIT(btc_socket)                                                                          \
    UNIT(ibeacon_listener)                                                                    \
    UNIT(ibeacon)                                                                             \
    UNIT(advertising)                                                                         \
    UNIT(nfc)                                                                                 \
    UNIT(nfc_device)                                                                          \
    UNIT(serial_port)                                                                         \
    UNIT(wifi)                                                                                \
    /* engine/visual3d/ primitives */                                                         \
    UNIT(primitive)                                                                           \
    UNIT(line)                                                                                \
    UNIT(quad)                                                                                \
    UNIT(box)                                                                                 \
    UNIT(sphere)                                                                              \
    UNIT(capsule)                                                                             \
    UNIT(plane)                                                                               \
    UNIT(axes)                                                                                \
    /* engine/visual2d/ images */                                                             \
    UNIT(image)                                                                               \
    UNIT(image_rect)                                                                          \
    UNIT(image_reflected)                                                                     \
    UNIT(image_rect_reflected)                                                                \
    UNIT(image_slicer)                                                                        \
    /* engine/visual2d/ sprites, html, effects */                                             \
    UNIT(sprite)                                                                              \
    UNIT(lite_html)                                                                           \
    UNIT(effect)                                                                              \
    /* engine/visual3d/ camera, light, mesh, material */                                      \
    UNIT(camera)                                                                              \
    UNIT(light)                                                                               \
    UNIT(mesh)                                                                                \
    UNIT(material)                                                                            \
    /* engine/visual3d/ model, targets, particles, sky */                                     \
    UNIT(model)                                                                               \
    UNIT(render_target)                                                                       \
    UNIT(streaming_texture)                                                                   \
    UNIT(particle)                                                                            \
    UNIT(sky_dome)                                                                            \
    /* engine/visual2d/ shapes and text */                                                    \
    UNIT(path_2d)                                                                             \
    UNIT(shape)                                                                               \
    UNIT(text)                                                                                \
    UNIT(text_edit)

namespace type_library::units {

// The macro ends in its own semicolon because the list's entries follow each other with no
// separator, so UNIT(vec2) becomes `extern const std::span<const TypeDecl> vec2;`. The `extern`
// matters: a const variable at namespace scope has internal linkage by default, so a unit's
// definition must see this declaration first or say `extern` itself, or its run stays private to
// its source file and users of the name fail to link. The declaration carries no value, so code
// that sees only this header can't use a run, or its size, in a constant expression.
#define KESTRO_DECLARE_UNIT(name) extern const std::span<const TypeDecl> name;
// One expansion declares every run inside `units`, which keeps plain names such as `string`,
// `list` and `map` apart from those of the enclosing namespace. An entry has to be a valid
// identifier and match the name its unit defines; a misspelt one still compiles here and shows up
// only at link time, once the run is used. A repeated entry is also accepted here, as a
// redeclaration, yet each other expansion of the list would meet that unit twice. The helper macro
// is dropped afterwards, while the list macro stays defined so that includers can expand it with a
// macro of their own.
KESTRO_DECLARATION_UNITS(KESTRO_DECLARE_UNIT)
#undef KESTRO_DECLARE_UNIT

}  // namespace type_library::units
