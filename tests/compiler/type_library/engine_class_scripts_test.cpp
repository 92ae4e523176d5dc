// Scripts that stand on the engine's root classes, checked against the real type library through
// the whole front end: script classes derive from the classes made for it, sealed ones refuse a
// subclass, tween and key constants serve where scripts use them, and a class named like a
// built-in one is reported with the text that fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/param_name.h"
#include "script_reports.h"

namespace {

struct ScriptCase {
    const char* name;
    const char* script;
    // "LEVEL LINE:COLUMN MESSAGE" of each report, in order.
    std::vector<std::string> reports;
};

// The diagnostics these scripts meet, at the levels a user's settings give them by default: the
// redundant tween type, a global event handler without `override` and a call of a member not
// open to the caller as warnings, `override` on a method that handles no global event as an error.
const std::vector<std::pair<ProgramOptions::Diagnostic, int32_t>> kLevels = {
    {ProgramOptions::RedundantExplicitTweenType, 4},
    {ProgramOptions::MissingAttributeOverride, 4},
    {ProgramOptions::RestrictedAccess, 4},
    {ProgramOptions::NotAllowedAttributeOverride, 5}};

class EngineClassScripts : public testing::TestWithParam<ScriptCase> {};

TEST_P(EngineClassScripts, ResolveWithTheExpectedReports) {
    EXPECT_EQ(testing_support::resolveScript(GetParam().script, kLevels), GetParam().reports);
}

const ScriptCase kScripts[] = {
    // Script classes on the roots that scripts may subclass.
    {"DefineStobj", "define stobj A\nend\n", {}},
    {"DefineObjectAlias", "define object B\nend\n", {}},
    {"DefineBaseobj", "define baseobj C\nend\n", {}},
    {"DefineGroup", "define group G\nend\n", {}},
    {"DefineStyle", "define style S\nend\n", {}},
    {"SubclassOfAScriptClass", "define stobj A\nend\ndefine A B\nend\n", {}},
    {"OverridePreRemove", "define stobj A\n    method pre_remove() override\n    end\nend\n", {}},
    {"MembersThroughTheChain",
     "define group G\n    method f()\n        .add_child(.first_child())\n        string p = .path()\n"
     "        .remove()\n        string t = .type_of()\n    end\nend\n",
     {}},
    // Sealed classes refuse a subclass.
    {"DefineVisobj", "define visobj X\nend\n", {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `visobj`]"}},
    {"DefineKey", "define key K\nend\n", {"5 1:1 Class `K` cannot inherit [stdlib.k ...  from a sealed class `key`]"}},
    // Tween constants by name and by value; none on a string asks for no tween type at all.
    {"TweenByName",
     "define stobj A\n    property real32 level = 0\n    method go()\n        .level = 1.0 in 100 tween ease_in\n"
     "    end\nend\n",
     {}},
    {"TweenByValue",
     "define stobj A\n    property real32 level = 0\n    method go()\n        .level = 1.0 in 100 tween 2\n"
     "    end\nend\n",
     {}},
    {"TweenNoneOnAString",
     "define stobj A\n    property string label = \"\"\n    method go()\n        .label = \"b\" in 100 tween none\n"
     "    end\nend\n",
     {"4 4:35 Redundant tween specification is not allowed for type `string`"}},
    {"TweenNoneOnAGlobalString", "string g = \"x\"\nmethod main()\n    g = \"a\" in 100 tween none\nend\n",
     {"4 3:26 Redundant tween specification is not allowed for type `string`"}},
    {"KeyConstants", "int32 k = key::shift\nbool same = key::left_ctrl == key::right_ctrl\n", {}},
    // A project class named like a built-in one, and one declared twice.
    {"RedeclareEngineClass", "define stobj style\nend\n", {"5 1:1 Class `style` cannot redeclare type `style`"}},
    {"RedeclareProjectClass", "define stobj A\nend\ndefine stobj A\nend\n", {"5 3:1 Class `A` cannot redeclare [1:1 ...  previous declaration]"}},
    // The sensors, io, hands and fingers. A global method of an event's signature handles it and is
    // marked `override`; objects are reached through parameters of script classes and io by its name.
    {"AccelerometerHandler", "method on_accelerometer_update(real64 x, real64 y, real64 z) override\nend\n", {}},
    {"AccelerometerHandlerWithoutOverride", "method on_accelerometer_update(real64 x, real64 y, real64 z)\nend\n",
     {"4 1:1 Method 'on_accelerometer_update(real64, real64, real64)' is missing attribute `override` "
      "[stdlib.k ...  as it is previously declared as a global event]"}},
    {"CompassHandler", "method on_compass_update(real64 heading) override\nend\n", {}},
    {"GpsHandler", "method on_gps_location_update() override\nend\n", {}},
    {"GpsHandlerWithoutOverride", "method on_gps_location_update()\nend\n",
     {"4 1:1 Method 'on_gps_location_update()' is missing attribute `override` "
      "[stdlib.k ...  as it is previously declared as a global event]"}},
    {"GpsHandlerOfAnotherSignature", "method on_gps_location_update(real64 x) override\nend\n",
     {"5 1:1 Method 'on_gps_location_update(real64)' is not allowed to have attribute `override` as it is not a "
      "global event handler [stdlib.k ...  did you mean: 'gps::on_gps_location_update()'?]"}},
    {"IoHandler", "method on_capture_image_complete(string filename) override\nend\n", {}},
    {"IoHandlerWithoutOverride", "method on_webcam_list_available(list webcams)\nend\n",
     {"4 1:1 Method 'on_webcam_list_available(list)' is missing attribute `override` "
      "[stdlib.k ...  as it is previously declared as a global event]"}},
    {"IoMembers",
     "method main()\n    bool e = io.file_exists(\"a\")\n    uint32 r = io.open(\"a\")\n"
     "    int32 m = io.open(\"a\", \"b\")\n    list l\n    r = io.open(\"a\", l)\n    r = io.open_no_error\n    map w = io.get_webcam_list()\nend\n",
     {}},
    {"IoRemovedMethod", "method main()\n    string s = io.open_dialog(\"t\", \"f\", \"e\")\nend\n",
     {"5 2:19 Method 'io::open_dialog(string, string, string)' is removed in 4.17"}},
    {"SensorsMembers",
     "define stobj A\n    method f(sensors s)\n        gps g = s.gps\n        real64 a = g.lat\n"
     "        real64 b = s.gps.long\n        bool h = s.has_gps()\n        real32 x = s.accelerometer.x\n        real64 c = s.compass.heading\n"
     "        bool on = s.accelerometer.state == accelerometer.enabled\n    end\nend\n",
     {}},
    {"GpsLatitudeWritten",
     "define stobj A\n    method f(gps g)\n        g.lat = 1.0\n        g.latitude = 1.0\n    end\nend\n",
     {"5 3:11 Cannot modify read-only property `real64` 'lat' [stdlib.k ...  declared in type `gps`]",
      "5 4:11 Cannot modify read-only property `real64` 'latitude' [stdlib.k ...  declared in type `gps`]"}},
    {"SensorsGpsWritten", "define stobj A\n    method f(sensors s, gps g)\n        s.gps = g\n    end\nend\n",
     {"5 3:11 Cannot modify read-only property `gps` 'gps' [stdlib.k ...  declared in type `sensors`]"}},
    {"GpsConstantOfNoState",
     "define stobj A\n    method f()\n        int32 d = gps::disabled\n        int32 e = gps::located\n    end\nend\n",
     {"5 3:24 Cannot find constant 'disabled' [3:19 ...  of type `gps`]"}},
    {"AccelerometerStateWritten",
     "define stobj A\n    method f(accelerometer a)\n        a.state = accelerometer.enabled\n        a.x = 1.0\n    end\nend\n",
     {"5 3:11 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `accelerometer`]",
      "5 4:11 Cannot modify read-only property `vec3` 'axes' [stdlib.k ...  declared in type `accelerometer`]"}},
    {"DefineAccelerometer", "define accelerometer X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `accelerometer`]"}},
    {"DefineCompass", "define compass X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `compass`]"}},
    {"DefineGps", "define gps X\nend\n", {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `gps`]"}},
    {"DefineSensors", "define sensors X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `sensors`]"}},
    {"DefineIo", "define io X\nend\n", {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `io`]"}},
    // Scripts make fingers and hands and may subclass them; only a hand's engagement is theirs to set.
    {"DefineFinger", "define finger F\nend\n", {}},
    {"DefineHand", "define hand H\nend\n", {}},
    {"HandEngagementWritten",
     "define stobj A\n    method f(hand h)\n        h.engagement = 5\n        h.openness = 1.0\n    end\nend\n",
     {"5 4:11 Cannot modify read-only property `real32` 'openness' [stdlib.k ...  declared in type `hand`]"}},
    {"FingerDestructorCalled", "define stobj A\n    method f(finger g)\n        g.___destructor()\n    end\nend\n",
     {"4 3:24 Calling a private method [0:0 ...  'finger::___destructor()' is not allowed in the current context]"}},
    // The application shell. The window's events are global: a global method of the same signature
    // handles one and says `override`; the window is reached as the global `window`.
    {"WindowKeyDownHandler", "method on_key_down(int32 key, int32 mod) override\nend\n", {}},
    {"WindowHandlersOfTheEventsTakingValues",
     "method on_drop_file(string filename) override\nend\nmethod on_input(data content) override\nend\n", {}},
    {"WindowKeyDownWithoutOverride", "method on_key_down(int32 key, int32 mod)\nend\n",
     {"4 1:1 Method 'on_key_down(int32, int32)' is missing attribute `override` [stdlib.k ...  as it is previously "
      "declared as a global event]"}},
    {"OverrideOfNoWindowEvent", "method on_key_down(int32 key) override\nend\n",
     {"5 1:1 Method 'on_key_down(int32)' is not allowed to have attribute `override` as it is not a global event "
      "handler [stdlib.k ...  did you mean: 'window::on_key_down(int32, int32)'?]"}},
    {"WindowPropertiesWritten",
     "method main()\n    window.title = \"x\"\n    window.colour = window.color\n    window.move(0, 0, 640, 480)\nend\n",
     {}},
    {"WindowReadOnlyPropertyWritten", "method main()\n    window.dpi = 96\nend\n",
     {"5 2:12 Cannot modify read-only property `int32` 'dpi' [stdlib.k ...  declared in type `window`]"}},
    {"WindowRemovedMembers", "method main()\n    window.show()\n    window.culling_margin = 1\nend\n",
     {"5 2:12 Method 'window::show()' is removed in 3.3", "5 3:12 Property 'window::culling_margin' is removed in 3.4"}},
    {"WindowPrivateSetterCalled", "method main()\n    window.___title___setter(\"x\")\nend\n",
     {"4 2:29 Calling a private method [0:0 ...  'window::___title___setter(string)' is not allowed in the current "
      "context]"}},
    {"DefineWindow", "define window W\nend\n",
     {"5 1:1 Class `W` cannot inherit [stdlib.k ...  from a sealed class `window`]"}},
    // Timers are made by scripts and handle their own event.
    {"TimerInstance",
     "define stobj Clock\n    instance timer ticker\n        .interval = 500\n        method on_timer() override\n"
     "            if .state == timer.started && .mode == timer.periodic\n                .stop()\n            end\n"
     "        end\n    end\n    method go()\n        .ticker.start_oneshot()\n    end\nend\n",
     {}},
    {"DefineTimer", "define timer Ticker\n    method on_timer() override\n        .start()\n    end\nend\n", {}},
    {"TimerReadOnlyPropertiesWritten",
     "define timer Ticker\n    method f()\n        .state = timer.stopped\n        .mode = timer.oneshot\n    end\nend\n",
     {"5 3:10 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `Ticker`]",
      "5 4:10 Cannot modify read-only property `uint32` 'mode' [stdlib.k ...  declared in type `Ticker`]"}},
    {"TimerRemovedProperty", "define timer Ticker\n    method f()\n        .trigger_time = 1\n    end\nend\n",
     {"5 3:10 Property 'Ticker::trigger_time' is removed in 5.18"}},
    {"TimerPrivateAccessorsCalled",
     "define timer Ticker\n    method f()\n        .___interval___setter(5)\n        uint32 s = .___state___getter()\n"
     "    end\nend\n",
     {"4 3:30 Calling a private method [0:0 ...  'timer::___interval___setter(uint64)' is not allowed in the current "
      "context]",
      "4 4:38 Calling a private method [0:0 ...  'timer::___state___getter()' is not allowed in the current context]"}},
    // The one tuning object comes from the engine.
    {"TuningThroughAParameter",
     "method tune(tuning t)\n    t.drop_frames = 1\n    t.flush_texture_cache()\n    t.target_fps = 30\nend\n",
     {"5 4:7 Property 'tuning::target_fps' is removed in 3.3"}},
    {"DefineTuning", "define tuning T\nend\n",
     {"5 1:1 Class `T` cannot inherit [stdlib.k ...  from a sealed class `tuning`]"}},
    // The application shell: program, system and metrics. Their events are global: a method at file
    // level with an event's signature handles it.
    {"GlobalEventHandler", "method on_tick() override\nend\n", {}},
    // The runtime's own `___init()`, `___main()` (the top-level statements) and `___shutdown()`
    // share the signatures of program's private events without being taken for handlers.
    {"OrdinaryProgram",
     "int32 n = 1\nmethod helper(int32 value) returns int32\n    return value + n\nend\nn = helper(2)\n", {}},
    {"GlobalEventHandlerWithArguments",
     "method on_scheduled_alarm(string id, string payload, uint32 origin) override\nend\n"
     "method on_global_key_down(int32 key, int32 mod) override\nend\n",
     {}},
    {"GlobalEventHandlerWithoutOverride", "method on_tick()\nend\n",
     {"4 1:1 Method 'on_tick()' is missing attribute `override` "
      "[stdlib.k ...  as it is previously declared as a global event]"}},
    {"SystemEventHandlerWithoutOverride", "method on_quit_requested()\nend\n",
     {"4 1:1 Method 'on_quit_requested()' is missing attribute `override` "
      "[stdlib.k ...  as it is previously declared as a global event]"}},
    {"RemovedGlobalEventHandler", "method on_push_notification(string message) override\nend\n",
     {"5 1:1 Method 'on_push_notification(string)' cannot override a global event that is removed in 6.11. Push "
      "notifications removed. No supporting backend exists"}},
    {"OverrideOfNoSystemEvent", "method on_quit_requested(int32 code) override\nend\n",
     {"5 1:1 Method 'on_quit_requested(int32)' is not allowed to have attribute `override` as it is not a global "
      "event handler [stdlib.k ...  did you mean: 'system::on_quit_requested()'?]"}},
    // Removed members report their notes; read-only ones refuse an assignment.
    {"RemovedProgramProperty", "bool compiled = program.is_compiled\n",
     {"5 1:25 Property 'program::is_compiled' is removed in 5.18, use #aot or #jit instead"}},
    {"RemovedSystemProperty", "string v = system.version\n",
     {"5 1:19 Property 'system::version' is removed in 4.2, use program.engine_version_* instead"}},
    {"RemovedMetricsProperty", "real32 t = program.metrics.script_time\n",
     {"5 1:28 Property 'metrics::script_time' is removed in 6.1, use program.metrics.profiling instead"}},
    {"ReadOnlyProgramProperty", "program.exe = \"x\"\n",
     {"5 1:9 Cannot modify read-only property `string` 'exe' [stdlib.k ...  declared in type `program`]"}},
    {"ReadOnlyProgramGetter", "program.pid = 1\n",
     {"5 1:9 Cannot modify read-only property `int64` 'pid' [stdlib.k ...  declared in type `program`]"}},
    {"ReadOnlySystemInstance", "system.program = program\n",
     {"5 1:8 Cannot modify read-only property `program` 'program' [stdlib.k ...  declared in type `system`]"}},
    {"ReadOnlyMetricsCounter", "program.metrics.fps = 60.0\n",
     {"5 1:17 Cannot modify read-only property `real32` 'fps' [stdlib.k ...  declared in type `metrics`]"}},
    {"DefineProgram", "define program X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `program`]"}},
    {"DefineSystem", "define system X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `system`]"}},
    {"DefineMetrics", "define metrics X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `metrics`]"}},
    // Each overload of a removed method keeps its own note.
    {"RemovedNotifyLater", "datetime later\nprogram.notify_later(\"t\", \"b\", \"i\", later)\n",
     {"5 2:9 Method 'program::notify_later(string, string, string, datetime)' is removed in 6.11.4, add payload "
      "parameter between id and later parameters"}},
    {"RemovedNotifyLaterWithPayload", "datetime later\nprogram.notify_later(\"t\", \"b\", \"i\", \"p\", later)\n",
     {"5 2:9 Method 'program::notify_later(string, string, string, string, datetime)' is removed in 6.13.5, "
      "renamed to schedule_alarm"}},
    {"RemovedSystemMethod", "string e = system.dx11_default_effect()\n",
     {"5 1:19 Method 'system::dx11_default_effect()' is removed in 6.0"}},
    // The accessors are private; the library text does not list them, so the note has no place.
    {"PrivateProgramAccessor", "int64 p = program.___pid___getter()\n",
     {"4 1:34 Calling a private method [0:0 ...  'program::___pid___getter()' is not allowed in the current "
      "context]"}},
    {"PrivateMetricsAccessor", "bool on = program.metrics.___profiling___getter()\n",
     {"4 1:48 Calling a private method [0:0 ...  'metrics::___profiling___getter()' is not allowed in the current "
      "context]"}},
    // Further names, member aliases, accessors, instances and a vector the engine writes into.
    {"MembersThroughTheGlobalInstances",
     "string o = system.os\nstring same = system.operating_system\nreal32 cx = system.cursor_x\n"
     "color c = system.debug_colour\nsystem.log_format = \"t:l\"\nmap e = system.env\n"
     "uint64 frames = program.metrics.frame_count\nuint64 ticks = system.program.metrics.ticks\n"
     "real32 fps = program.metrics.fps\nprogram.metrics.profiling = true\n"
     "program.metrics.profiling_output = \"out\"\nprogram.singleton_app_name = \"app\"\n"
     "program.default_style = program.default_style\n"
     "vec4 bb\nbool shown = system.system_tray_icon_bounding_box(bb)\n"
     "datetime later\nprogram.schedule_alarm(\"t\", \"b\", \"i\", \"p\", later)\n"
     "uint32 origin = program::on_scheduled_alarm_by_notification\n",
     {}},
    // The VR runtime, the depth camera and the networking classes: scripts make their own objects
    // and may subclass every one of them; their events belong to the class, so a handler in a
    // script class overrides one and a global method of the same signature handles nothing.
    {"DefineEachXrAndNetworkClass",
     "define open_vr V\nend\ndefine realsense_camera C\nend\ndefine email E\nend\n"
     "define network_name_resolver R\nend\ndefine http H\nend\n",
     {}},
    {"HttpInstance", "instance http h\nend\nbool started = h.get(\"https://example.com\")\nint32 code = h.status\n", {}},
    {"HttpSubclassHandlesOnError",
     "define http H\n    method on_error(int32 failure_code, string error_description) override\n"
     "        if failure_code == http::error_couldnt_connect\n            bool again = .get(.url)\n        end\n"
     "    end\nend\n",
     {}},
    {"HttpHandlerWithoutOverride",
     "define http H\n    method on_error(int32 failure_code, string error_description)\n    end\nend\n",
     {"4 2:5 Event handler method 'on_error(int32, string)' is missing attribute `override` [1:1 ...  in class `H`, "
      "because it overrides] [stdlib.k ...  method 'on_error(int32, string)'] [0:0 ...  in engine class `http`]"}},
    {"HttpEventIsNoGlobalEvent", "method on_error(int32 failure_code, string error_description) override\nend\n",
     {"5 1:1 Method 'on_error(int32, string)' is not allowed to have attribute `override` as it is not a global "
      "event handler [stdlib.k ...  did you mean: 'ble::on_ble_error(string, int32)',] [stdlib.k ...  "
      "'btc::on_btc_error(string, int32)',] [stdlib.k ...  'gps::on_gps_error(string)',] [stdlib.k ...  "
      "'nfc::on_nfc_error(string)',] [stdlib.k ...  'window::on_restore()' or] [stdlib.k ...  'window::on_show()'?]"}},
    {"HttpConstantsByName",
     "int32 failure = http::error_couldnt_connect\nint32 own = http::error_unknown_bad_thing_happen\n"
     "bool failed = http::error == 3\n",
     {}},
    {"HttpRemovedOverload", "instance http h\nend\nh.add_additional_post_file(\"a\", \"b\")\n",
     {"5 3:3 Method 'http::add_additional_post_file(string, string)' is removed in 6.0.2, use "
      "http.add_additional_post_file(name, filename, content_type) instead"}},
    {"HttpReadOnlyStatus", "instance http h\nend\nh.status = 1\n",
     {"5 3:3 Cannot modify read-only property `int32` 'status' [stdlib.k ...  declared in type `http`]"}},
    {"HttpAssignsThroughItsSetters", "instance http h\nend\nlist jar\nh.cookies = jar\nh.additional_headers = \"x\"\n",
     {}},
    {"HttpPrivateSetterCalled", "instance http h\nend\nlist jar\nh.___cookies___setter(jar)\n",
     {"4 4:22 Calling a private method [0:0 ...  'http::___cookies___setter(list)' is not allowed in the current "
      "context]"}},
    {"HttpDocumentedExample",
     "instance http h\n    method on_complete() override\n        print(\"complete, status \" + string(.status))\n"
     "    end\n    method on_error(int32 failure_code, string error_description) override\n"
     "        print(\"error \" + string(failure_code) + \": \" + error_description)\n    end\n"
     "    method on_progress(int64 rx_bytes, int64 rx_total, int64 tx_bytes, int64 tx_total) override\n"
     "        if rx_total > 0\n            print(string(rx_bytes * 100 / rx_total) + \"% done\")\n        end\n"
     "    end\nend\nh.get_file(\"https://feeds.example.com/v1/feed.json?token=T&feed_id=F\", \"test.json\")\n",
     {}},
    {"OpenVrInstance",
     "instance open_vr vr\n    .start()\nend\nvr.joystick_1 = vec2()\nvr.head_matrix = mat4()\n"
     "vr.send_haptic_pulse(0, vr.render_target_width, 100)\n",
     {}},
    {"OpenVrSubclassHandlesAButton",
     "define open_vr V\n    method on_button_down(uint32 button, int32 id) override\n"
     "        if button == open_vr::button_trigger\n            .send_haptic_pulse(id, 0, 500)\n        end\n"
     "    end\nend\n",
     {}},
    {"RealsenseCameraInstance",
     "instance realsense_camera cam\nend\ncam.hand_count = 2\ncam.use_hands = false\nreal64 t = cam.timestamp\n"
     "list names = cam.list_devices()\nint32 stopped = realsense_camera::Stopped\n",
     {}},
    {"RealsenseCameraReadOnlyState", "instance realsense_camera cam\nend\ncam.state = 1\ncam.timestamp = 1.0\n",
     {"5 3:5 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `realsense_camera`]",
      "5 4:5 Cannot modify read-only property `real64` 'timestamp' [stdlib.k ...  declared in type "
      "`realsense_camera`]"}},
    {"RealsenseCameraRemovedProperty", "instance realsense_camera cam\nend\nbool u = cam.use_emotion\n",
     {"5 3:14 Property 'realsense_camera::use_emotion' is removed in 3.4"}},
    {"RealsenseCameraRemovedMethods",
     "instance realsense_camera cam\nend\nstring e = cam.get_emotion(0)\ncam.stop_microphone()\n",
     {"5 3:16 Method 'realsense_camera::get_emotion(uint32)' is removed in 3.4",
      "5 4:5 Method 'realsense_camera::stop_microphone()' is removed in 4.23, use audio_recorder instead"}},
    {"RealsenseCameraStoppedInLowerCase", "int32 s = realsense_camera::stopped\n",
     {"5 1:29 Cannot find constant 'stopped' [1:11 ...  of type `realsense_camera`] [stdlib.k ...  did you mean: "
      "'Stopped'?]"}},
    {"EmailInstance", "instance email e\nend\ne.format = email::html\ne.to_addresses = [\"a@example.com\"]\n"
     "bool sent = e.open()\nbool open = e.state == email::open\n",
     {}},
    {"NetworkNameResolverSubclass",
     "define network_name_resolver R\n    method on_resolved(string request, map results) override\n    end\nend\n"
     "instance R r\nend\nr.resolve(\"example.com\")\n",
     {}},
    {"NetworkNameResolverDestructorIsPrivate", "instance network_name_resolver r\nend\nr.___destructor()\n",
     {"4 3:16 Calling a private method [0:0 ...  'network_name_resolver::___destructor()' is not allowed in the "
      "current context]"}},
    // Across the classes: the global instances reach each other's objects, and one project handles
    // the events of several classes at once.
    {"ShellObjectsThroughEachOther",
     "program.window.title = \"x\"\nbool same = system.program.window.visible == window.visible\n"
     "bool there = system.io.file_exists(\"a.txt\")\nreal64 lat = system.sensors.gps.lat\n"
     "bool ok = system.sensors.has_gps()\nstring exe = system.program.exe\n",
     {}},
    {"HandlersOfSeveralClasses",
     "method on_init() override\nend\nmethod on_tick() override\n    window.title = program.product_name\nend\n"
     "method on_key_down(int32 key, int32 mod) override\n    if key == key::escape\n        system.quit()\n    end\n"
     "end\n",
     {}},
    {"HandlersOfSeveralClassesWithoutOverride",
     "method on_tick()\nend\nmethod on_key_down(int32 key, int32 mod)\nend\n",
     // (reported in the order of the signatures)
     {"4 3:1 Method 'on_key_down(int32, int32)' is missing attribute `override` [stdlib.k ...  as it is previously "
      "declared as a global event]",
      "4 1:1 Method 'on_tick()' is missing attribute `override` [stdlib.k ...  as it is previously declared as a "
      "global event]"}},
    {"ReadOnlyThroughAnInstance", "system.program.window = window\nprogram.window.dpi = 2\n",
     {"5 1:16 Cannot modify read-only property `window` 'window' [stdlib.k ...  declared in type `program`]",
      "5 2:16 Cannot modify read-only property `int32` 'dpi' [stdlib.k ...  declared in type `window`]"}},
    // The wireless and device-link classes. The Bluetooth, NFC and Wi-Fi events are global: a method
    // at file level with an event's signature handles it and says `override`. The engine's objects
    // are reached through `system` and the events' parameters; scripts make beacons and serial ports.
    {"BleDeviceConnectedHandler",
     "method on_ble_device_connected(ble_device device) override\n    device.discover_services()\nend\n", {}},
    {"BleDeviceConnectedHandlerWithoutOverride", "method on_ble_device_connected(ble_device device)\nend\n",
     {"4 1:1 Method 'on_ble_device_connected(ble_device)' is missing attribute `override` "
      "[stdlib.k ...  as it is previously declared as a global event]"}},
    {"BleEnabledHandlerWithoutOverride", "method on_ble_enabled()\nend\n",
     {"4 1:1 Method 'on_ble_enabled()' is missing attribute `override` [stdlib.k ...  as it is previously "
      "declared as a global event]"}},
    {"BleDeviceConnectedHandlerOfAnotherSignature", "method on_ble_device_connected() override\nend\n",
     {"5 1:1 Method 'on_ble_device_connected()' is not allowed to have attribute `override` as it is not a "
      "global event handler [stdlib.k ...  did you mean: 'ble_device::on_ble_device_connected(ble_device)'?]"}},
    {"BleServiceAndCharacteristicHandlers",
     "method on_ble_service_discovered(ble_service service) override\n    service.discover_characteristics()\nend\n"
     "method on_ble_characteristic_updated(ble_characteristic characteristic) override\n"
     "    data v = characteristic.value\nend\n",
     {}},
    {"BtcDevicePairedHandlerWithoutOverride", "method on_btc_device_paired(btc_device device)\nend\n",
     {"4 1:1 Method 'on_btc_device_paired(btc_device)' is missing attribute `override` [stdlib.k ...  as it "
      "is previously declared as a global event]"}},
    {"BtcSocketReadHandler",
     "method on_btc_socket_read(btc_socket socket, data dada) override\n    uint32 n = dada.length()\nend\n", {}},
    {"WifiScanResultHandler",
     "method on_wifi_scan_result(string ssid, string mac, int32 frequency, int32 rssi, string capabilities, "
     "uint64 age) override\n    print(ssid)\nend\n",
     {}},
    {"WifiScanCompleteHandlerWithoutOverride", "method on_wifi_scan_complete()\nend\n",
     {"4 1:1 Method 'on_wifi_scan_complete()' is missing attribute `override` [stdlib.k ...  as it is "
      "previously declared as a global event]"}},
    {"NfcDeviceDiscoveredHandler",
     "method on_nfc_device_discovered(nfc_device device) override\n    string json = device.json_enc_nfc_data\nend\n",
     {}},
    {"NfcErrorHandlerWithoutOverride", "method on_nfc_error(string message)\nend\n",
     {"4 1:1 Method 'on_nfc_error(string)' is missing attribute `override` [stdlib.k ...  as it is previously "
      "declared as a global event]"}},
    {"NfcDeviceErrorHandler", "method on_nfc_device_error(nfc_device device, string message) override\nend\n", {}},
    {"BleScan",
     "method main()\n    if system.ble.has_ble() && system.ble.is_enabled()\n"
     "        system.ble.discover_devices(10000)\n"
     "        list none\n        system.ble.discover_devices(none, none, none, 10000)\n    end\n"
     "    bool on = system.ble.state == ble.state_enabled\n    uint32 s = system.ble.enable()\n"
     "    uint32 a = ble::error_bletooth_hw_support_lost\n    uint32 b = ble::error_bluetooth_hw_support_lost\nend\n",
     {}},
    {"BleDeviceServicesAndCharacteristics",
     "method on_ble_services_discovered(ble_device device) override\n    uuid id\n    id.from_gatt_short_int(0x180D)\n"
     "    if device.has_service(id)\n        ble_service service = device.get_service(id)\n"
     "        ble_characteristic c = service.get_characteristic(id)\n        ble_device same = service.parent_device\n"
     "        c.notify_on_change(true)\n        c.set_value_async(c.value)\n"
     "        ble_service back = c.get_parent_service()\n"
     "    end\n    bool busy = device.discover_services() == ble_device.state_discovering_services\nend\n",
     {}},
    {"BluetoothDeviceCommonHasNoServiceDiscoveryState",
     "uint32 s = bluetooth_device_common::state_discovering_services\n",
     {"5 1:37 Cannot find constant 'state_discovering_services' [1:12 ...  of type `bluetooth_device_common`] "
      "[stdlib.k ...  did you mean: 'state_discovered'?]"}},
    {"BtcDeviceOpensASocket",
     "method on_btc_device_discover_services_complete(btc_device device) override\n    uuid serial\n"
     "    serial.from_string(\"00001101-0000-1000-8000-00805f9b34fb\")\n    if device.has_service(serial)\n"
     "        btc_socket s = device.open_socket(btc_device.socket_io_read | btc_device.socket_io_write, serial)\n"
     "        data hello\n        int32 n = s.write(hello)\n        btc_device owner = s.parent_device\n    end\nend\n"
     "method main()\n    if system.btc.has_btc()\n        system.btc.discover_devices(12000)\n    end\nend\n",
     {}},
    {"NfcAndWifiMembers",
     "method main()\n    bool n = system.nfc.is_enabled() && system.nfc.state != nfc::no_nfc\n"
     "    bool w = system.wifi.start_scan()\n    bool on = system.wifi.get_state() == wifi::enabled\n"
     "    if !system.wifi.always_on_scanning_enabled()\n        system.wifi.request_always_on_scanning()\n    end\n"
     "end\n",
     {}},
    {"AdvertisingId",
     "method main()\n    if !system.advertising.is_limiting_ad_tracking()\n        string id = system.advertising.id\n"
     "    end\nend\n",
     {}},
    {"IbeaconSubclass",
     "define ibeacon Door\n    method on_enter_region() override\n"
     "        .silence_beacon_for(ibeacon.suppress_both, 60)\n"
     "    end\n    method on_error(int32 error_type, string message) override\n    end\nend\n"
     "instance Door door\n    .major = 0x00A1\n    .minor = 2\n    .payload = \"door\"\nend\n"
     "method main()\n    uuid id\n    id.from_string(\"f7826da6-4fa2-4e98-8024-bc5b71e0893e\")\n"
     "    door.proximity_uuid = id\n"
     "    door.start_monitoring_in_use_only()\nend\n",
     {}},
    {"IbeaconListenerInstance",
     "instance ibeacon_listener listener\n    method on_enter_region(uuid proximity_uuid, uint16 major, uint16 minor, "
     "string payload) override\n"
     "        .silence_beacons_for(proximity_uuid, major, ibeacon_listener.suppress_enter, 60)\n"
     "    end\nend\nmethod main()\n    map beacons\n    listener.start_monitoring_in_use_only(beacons)\n"
     "    listener.stop()\nend\n",
     {}},
    {"SerialPortInstance",
     "instance serial_port port\n    .baud_rate = 9600\n    .parity = serial_port.parity_none\n"
     "    method on_read(data buffer) override\n    end\nend\n"
     "method main()\n    port.open(\"COM1\")\n    if port.is_opened()\n        data d\n        port.write(d)\n    end\n"
     "end\n",
     {}},
    {"DefineBluetoothCommon", "define bluetooth_common X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `bluetooth_common`]"}},
    {"DefineBluetoothDeviceCommon", "define bluetooth_device_common X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `bluetooth_device_common`]"}},
    {"DefineBle", "define ble X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `ble`]"}},
    {"DefineBleDevice", "define ble_device X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `ble_device`]"}},
    {"DefineBleService", "define ble_service X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `ble_service`]"}},
    {"DefineBleCharacteristic", "define ble_characteristic X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `ble_characteristic`]"}},
    {"DefineBtc", "define btc X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `btc`]"}},
    {"DefineBtcDevice", "define btc_device X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `btc_device`]"}},
    {"DefineBtcSocket", "define btc_socket X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `btc_socket`]"}},
    {"DefineAdvertising", "define advertising X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `advertising`]"}},
    {"DefineNfc", "define nfc X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `nfc`]"}},
    {"DefineNfcDevice", "define nfc_device X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `nfc_device`]"}},
    {"DefineWifi", "define wifi X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `wifi`]"}},
    {"BluetoothCommonStateWritten", "method main()\n    system.ble.state = 0\n    system.btc.last_error = 0\nend\n",
     {"5 2:16 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `ble`]",
      "5 3:16 Cannot modify read-only property `int32` 'last_error' [stdlib.k ...  declared in type `btc`]"}},
    {"BluetoothDeviceCommonIdWritten", "method f(btc_device d)\n    d.id = \"x\"\n    d.signal_strength = 1\nend\n",
     {"5 2:7 Cannot modify read-only property `string` 'id' [stdlib.k ...  declared in type `btc_device`]",
      "5 3:7 Cannot modify read-only property `int32` 'signal_strength' [stdlib.k ...  declared in type "
      "`btc_device`]"}},
    {"BleDeviceAdvertisementDataWritten", "method f(ble_device d, data x)\n    d.advertisement_data = x\nend\n",
     {"5 2:7 Cannot modify read-only property `data` 'advertisement_data' [stdlib.k ...  declared in type "
      "`ble_device`]"}},
    {"BleServiceParentDeviceWritten", "method f(ble_service s, ble_device d)\n    s.parent_device = d\nend\n",
     {"5 2:7 Cannot modify read-only property `ble_device` 'parent_device' [stdlib.k ...  declared in type "
      "`ble_service`]"}},
    {"BleCharacteristicValueWritten", "method f(ble_characteristic c, data x)\n    c.value = x\nend\n",
     {"5 2:7 Cannot modify read-only property `data` 'value' [stdlib.k ...  declared in type `ble_characteristic`]"}},
    {"BtcDeviceSocketsWritten", "method f(btc_device d, list l)\n    d.sockets = l\nend\n",
     {"5 2:7 Cannot modify read-only property `list` 'sockets' [stdlib.k ...  declared in type `btc_device`]"}},
    {"BtcSocketStateWritten", "method f(btc_socket s)\n    s.state = 0\nend\n",
     {"5 2:7 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `btc_socket`]"}},
    {"AdvertisingIdWritten", "method main()\n    system.advertising.id = \"x\"\nend\n",
     {"5 2:24 Cannot modify read-only property `string` 'id' [stdlib.k ...  declared in type `advertising`]"}},
    {"NfcStateWritten", "method main()\n    system.nfc.state = 0\nend\n",
     {"5 2:16 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `nfc`]"}},
    {"NfcDeviceTagIdWritten", "method f(nfc_device d, data x)\n    d.tag_id = x\nend\n",
     {"5 2:7 Cannot modify read-only property `data` 'tag_id' [stdlib.k ...  declared in type `nfc_device`]"}},
    {"IbeaconListenerStateWritten",
     "instance ibeacon_listener listener\nend\nmethod main()\n    map m\n    listener.proximity_uuid_payloads = m\n"
     "    listener.state = 0\nend\n",
     {"5 5:14 Cannot modify read-only property `map` 'proximity_uuid_payloads' [stdlib.k ...  declared in type "
      "`ibeacon_listener`]",
      "5 6:14 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `ibeacon_listener`]"}},
    {"IbeaconStateWritten", "instance ibeacon b\nend\nmethod main()\n    b.state = 0\nend\n",
     {"5 4:7 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `ibeacon`]"}},
    {"SerialPortPortNameWritten", "instance serial_port port\nend\nmethod main()\n    port.port_name = \"COM1\"\nend\n",
     {"5 4:10 Cannot modify read-only property `string` 'port_name' [stdlib.k ...  declared in type "
      "`serial_port`]"}},
    {"NfcDeviceRemovedProperties",
     "method f(nfc_device d)\n    string s = d.demo_string\n    int32 n = d.sector_count\nend\n",
     {"5 2:18 Property 'nfc_device::demo_string' is removed in Talvo.5 use json_enc_nfc_data",
      "5 3:17 Property 'nfc_device::sector_count' is removed in Talvo.5 see sector_count value in "
      "json_enc_nfc_data for MifareClassic tags"}},
    {"WifiRemovedMethods", "method main()\n    bool on = system.wifi.enable()\n    system.wifi.disable()\nend\n",
     {"5 2:27 Method 'wifi::enable()' is removed in 5.17 because Android Q removes the ability to turn Wifi on/off",
      "5 3:17 Method 'wifi::disable()' is removed in 5.17 because Android Q removes the ability to turn Wifi "
      "on/off"}},
    {"BleServiceParentDeviceGetterCalled",
     "method f(ble_service s)\n    ble_device d = s.___parent_device___getter()\nend\n",
     {"4 2:47 Calling a private method [0:0 ...  'ble_service::___parent_device___getter()' is not allowed in the "
      "current context]"}},
    {"BtcSocketParentDeviceGetterCalled",
     "method f(btc_socket s)\n    btc_device d = s.___parent_device___getter()\nend\n",
     {"4 2:47 Calling a private method [0:0 ...  'btc_socket::___parent_device___getter()' is not allowed in the "
      "current context]"}},
    {"SerialPortBaudRateSetterCalled",
     "instance serial_port port\nend\nmethod main()\n    port.___baud_rate___setter(9600)\nend\n",
     {"4 4:31 Calling a private method [0:0 ...  'serial_port::___baud_rate___setter(uint32)' is not allowed in the "
      "current context]"}},
    {"IbeaconProximityUuidSetterCalled",
     "instance ibeacon b\nend\nmethod main()\n    uuid id\n    b.___proximity_uuid___setter(id)\nend\n",
     {"4 5:33 Calling a private method [0:0 ...  'ibeacon::___proximity_uuid___setter(uuid)' is not allowed in the "
      "current context]"}},
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassScripts, testing::ValuesIn(kScripts),
                         testing_support::NameBy(&ScriptCase::name));

}  // namespace
