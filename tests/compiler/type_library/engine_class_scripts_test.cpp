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
    // The report shows at both declarations, each linking the other.
    {"RedeclareProjectClass", "define stobj A\nend\ndefine stobj A\nend\n",
     {"5 3:1 Class `A` cannot redeclare [1:1 ...  previous declaration]",
      "5 1:1 Class `A` cannot redeclare [3:1 ...  declaration left out]"}},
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
     {"5 2:19 Method 'open_dialog(string, string, string)' is removed in 4.17"}},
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
     {"5 2:12 Method 'show()' is removed in 3.3", "5 3:12 Property 'window::culling_margin' is removed in 3.4"}},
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
     {"5 2:9 Method 'notify_later(string, string, string, datetime)' is removed in 6.11.4, add payload "
      "parameter between id and later parameters"}},
    {"RemovedNotifyLaterWithPayload", "datetime later\nprogram.notify_later(\"t\", \"b\", \"i\", \"p\", later)\n",
     {"5 2:9 Method 'notify_later(string, string, string, string, datetime)' is removed in 6.13.5, "
      "renamed to schedule_alarm"}},
    {"RemovedSystemMethod", "string e = system.dx11_default_effect()\n",
     {"5 1:19 Method 'dx11_default_effect()' is removed in 6.0"}},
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
      "because it overrides] [stdlib.k ...  method 'on_error(int32, string)'] [stdlib.k ...  in engine class `http`]"}},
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
     {"5 3:3 Method 'add_additional_post_file(string, string)' is removed in 6.0.2, use "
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
     {"5 3:16 Method 'get_emotion(uint32)' is removed in 3.4",
      "5 4:5 Method 'stop_microphone()' is removed in 4.23, use audio_recorder instead"}},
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
    {"SystemServicesThroughTheGlobal",
     "bool granted = system.permissions.is_camera_permission_granted()\nbool ble = system.ble.has_ble()\n"
     "system.wifi.start_scan()\nuint32 frames = system.tuning.reclaim_raw_files_in_frames\n",
     {}},
    {"RecorderAfterThePermission",
     "define stobj Studio\n    instance audio_recorder rec\n    end\n    method go()\n"
     "        if system.permissions.is_audio_permission_granted()\n            bool started = .rec.start(\"take.wav\")\n"
     "        end\n    end\nend\n",
     {}},
    {"HandlersOfWirelessAndPermissionEvents",
     "method on_ble_device_connected(ble_device device) override\nend\n"
     "method on_wifi_scan_complete() override\n    system.wifi.start_scan()\nend\n",
     {}},
    {"ReadOnlyThroughAnInstance", "system.program.window = window\nprogram.window.dpi = 2\n",
     {"5 1:16 Cannot modify read-only property `window` 'window' [stdlib.k ...  declared in type `program`]",
      "5 2:16 Cannot modify read-only property `int32` 'dpi' [stdlib.k ...  declared in type `window`]"}},
    // The TCP, UDP, WebSocket, protocol and OAuth classes: scripts make and subclass every one but
    // the connections' common base, which the engine hands out as a client or a socket; their events
    // belong to the class, so a script class overrides them.
    {"TcpClientInstance",
     "instance tcp_client c\nend\nbool started = c.connect(\"example.com\", 80)\nbool by_ip = c.connect_by_ip(\"::1\", 80)\n"
     "c.receiving_buffer_size = 4096\nbool up = c.state == tcp_base::connected\nstring ip = c.remote_ip\n",
     {}},
    {"TcpClientSubclassHandlesItsEvents",
     "define tcp_client Client\n    method on_connected() override\n        bool sent = .send(data(\"hello\"))\n    end\n"
     "    method on_received(data message) override\n        println(message.encode_to_string())\n"
     "        bool closed = .disconnect()\n    end\n"
     "    method on_error(int32 value, string category, string message) override\n        .remove()\n    end\nend\n",
     {}},
    {"TcpClientBothDisconnectOverloads",
     "instance tcp_client c\nend\nbool now = c.disconnect()\nbool waited = c.disconnect(true)\n", {}},
    {"TcpServerSubclassAcceptsASocket",
     "define tcp_server Server\n    method on_incoming_connection(string remote_host, uint16 remote_port) override\n"
     "        instance tcp_socket socket\n        end\n        bool taken = .accept(socket)\n    end\nend\n"
     "instance Server server\nend\nbool started = server.start(\"127.0.0.1\", 4242)\nuint16 port = server.local_port\n"
     "bool stopped = server.stop(true) && server.state == tcp_server::stopped\n",
     {}},
    {"TcpSocketSubclassEchoes",
     "define tcp_socket Echo\n    method on_received(data message) override\n        bool sent = .send(message)\n"
     "        string from = .remote_ip\n    end\n    method on_dropped() override\n        .remove()\n    end\nend\n",
     {}},
    {"TcpSocketHandlerWithoutOverride", "define tcp_socket Echo\n    method on_dropped()\n    end\nend\n",
     {"4 2:5 Event handler method 'on_dropped()' is missing attribute `override` [1:1 ...  in class `Echo`, because it "
      "overrides] [stdlib.k ...  method 'on_dropped()'] [stdlib.k ...  in engine class `tcp_base`]"}},
    {"TcpBaseRemovedProperty", "instance tcp_client c\nend\nstring host = c.remote_host\n",
     {"5 3:17 Property 'tcp_client::remote_host' is removed in 6.8, use remote_ip instead"}},
    {"TcpBaseReadOnlyStateWritten", "instance tcp_socket s\nend\ns.state = tcp_base::connected\ns.remote_port = 1\n",
     {"5 3:3 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `tcp_socket`]",
      "5 4:3 Cannot modify read-only property `uint16` 'remote_port' [stdlib.k ...  declared in type `tcp_socket`]"}},
    {"TcpServerReadOnlyIpWritten", "instance tcp_server s\nend\ns.local_ip = \"127.0.0.1\"\n",
     {"5 3:3 Cannot modify read-only property `string` 'local_ip' [stdlib.k ...  declared in type `tcp_server`]"}},
    {"DefineTcpBase", "define tcp_base Connection\nend\n",
     {"5 1:1 Class `Connection` cannot inherit [stdlib.k ...  from a sealed class `tcp_base`]"}},
    {"TcpBasePrivateSetterCalled", "instance tcp_client c\nend\nc.___receiving_buffer_size___setter(4096)\n",
     {"4 3:36 Calling a private method [0:0 ...  'tcp_base::___receiving_buffer_size___setter(uint32)' is not allowed "
      "in the current context]"}},
    {"UdpInstance",
     "instance udp u\n    .local_port = 4243\n    .is_v4 = false\n    method on_received(string remote_host, uint16 remote_port, data message) override\n"
     "        bool sent = .send_to(remote_host, remote_port, message)\n    end\nend\nbool opened = u.open() && u.opened\n"
     "uint32 size = u.receive_buffer_size\n",
     {}},
    {"UdpReadOnlyPropertiesWritten", "instance udp u\nend\nu.opened = true\nu.local_host = \"x\"\n",
     {"5 3:3 Cannot modify read-only property `bool` 'opened' [stdlib.k ...  declared in type `udp`]",
      "5 4:3 Cannot modify read-only property `string` 'local_host' [stdlib.k ...  declared in type `udp`]"}},
    {"UdpPrivateSetterCalled", "instance udp u\nend\nu.___local_port___setter(4243)\n",
     {"4 3:25 Calling a private method [0:0 ...  'udp::___local_port___setter(uint16)' is not allowed in the current "
      "context]"}},
    {"WebsocketSubclass",
     "define websocket Socket\n    method on_connected() override\n        bool sent = .send_text(\"hello\")\n    end\n"
     "    method on_disconnected(uint16 code, string verbose_code, string reason) override\n"
     "        println(verbose_code)\n    end\nend\ninstance Socket ws\nend\nws.desired_subprotocols = [\"chat\"]\n"
     "bool connecting = ws.connect(\"wss://example.com\")\nbool a = ws.disconnect(1000, \"done\")\n"
     "bool b = ws.disconnect(\"done\")\nbool c = ws.disconnect(1001)\nbool d = ws.disconnect()\n"
     "bool closed = ws.state == websocket::disconnected\n",
     {}},
    {"WebsocketReadOnlyServerWritten", "instance websocket ws\nend\nws.server = \"x\"\nws.headers = {}\n",
     {"5 3:4 Cannot modify read-only property `string` 'server' [stdlib.k ...  declared in type `websocket`]"}},
    {"ProtocolInstance",
     "instance protocol p\n    method on_error(uint32 error_id, string message) override\n"
     "        bool missing = error_id == protocol::not_found\n    end\nend\np.open(protocol::tel, \"+15555550100\")\n"
     "list permissions\np.open_user_defined(\"myscheme://x\", permissions)\nbool done = p.state == protocol::complete\n",
     {}},
    {"OauthSubclass",
     "define oauth SignIn\n    method on_error() override\n        println(string(.status))\n    end\n"
     "    method on_complete() override\n        println(.response_data)\n    end\nend\ninstance SignIn o\n"
     "    .request_uri = \"https://example.com/auth\"\n    .callback_uri = \"https://example.com/done\"\nend\n"
     "bool started = o.authenticate()\n",
     {}},
    {"OauthConstantsByName",
     "int32 options = oauth::use_http_post | oauth::silent_mode\ninstance oauth o\nend\n"
     "o.authentication_options = oauth::use_title\n",
     {}},
    {"OauthReadOnlyStatusWritten", "instance oauth o\nend\no.status = 200\n",
     {"5 3:3 Cannot modify read-only property `int32` 'status' [stdlib.k ...  declared in type `oauth`]"}},
    // The native controls, the native menu with its items, and the file dialog. Scripts make and
    // subclass every control but their sealed base, whose background colour, by each of its names,
    // every control has; the events belong to the classes, so a handler in a script class overrides
    // one and a global method of the same signature handles nothing.
    {"NativeControlDefined", "define native_control X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `native_control`]"}},
    {"NativeVideoDefinedUsesTheBaseColour",
     "define native_video V\n    method f()\n        .background = color.red\n        color c = .background_colour\n"
     "        .background_color = c\n        .filename = \"a.mp4\"\n    end\nend\n",
     {}},
    {"NativeControlThroughAParameter", "method paint(native_control c)\n    c.background = c.background_color\nend\n",
     {}},
    {"NativeControlIsReadyRemoved", "instance native_video v\nend\nbool ready = v.is_ready()\n",
     {"5 3:16 Method 'is_ready()' is removed in 6.14"}},
    {"NativeControlPrivateSetterCalled", "instance native_image i\nend\ni.___background_color___setter(color.red)\n",
     {"4 3:31 Calling a private method [0:0 ...  'native_control::___background_color___setter(color)' is not allowed "
      "in the current context]"}},
    {"DefineEachNativeClass",
     "define native_browser B\nend\ndefine native_image I\nend\ndefine native_maps M\nend\n"
     "define native_text_edit T\nend\ndefine native_video V\nend\ndefine native_fullscreen_video F\nend\n"
     "define native_webcam W\nend\ndefine native_menu N\nend\ndefine native_menu_item E\nend\n"
     "define file_dialog D\nend\n",
     {}},
    {"NativeBrowserSubclassHandlesOnInitialized",
     "define native_browser B\n    method on_initialized() override\n        .open(\"https://example.com\")\n"
     "    end\n    method on_progress(string url, real32 percent) override\n"
     "        if .state == native_browser::state_loading\n            bool ran = .execute_javascript(\"1\")\n"
     "        end\n    end\nend\n",
     {}},
    {"NativeBrowserHandlerWithoutOverride",
     "define native_browser B\n    method on_complete(string url)\n    end\nend\n",
     {"4 2:5 Event handler method 'on_complete(string)' is missing attribute `override` [1:1 ...  in class `B`, "
      "because it overrides] [stdlib.k ...  method 'on_complete(string)'] [stdlib.k ...  in engine class "
      "`native_browser`]"}},
    {"NativeBrowserReadOnlyProperties",
     "instance native_browser b\nend\nb.url = \"x\"\nb.state = native_browser.state_idle\n",
     {"5 3:3 Cannot modify read-only property `string` 'url' [stdlib.k ...  declared in type `native_browser`]",
      "5 4:3 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `native_browser`]"}},
    {"NativeBrowserEventIsNoGlobalEvent", "method on_url_change(string new_url) override\nend\n",
     {"5 1:1 Method 'on_url_change(string)' is not allowed to have attribute `override` as it is not a global "
      "event handler [stdlib.k ...  did you mean: 'system::on_locale_change()'?]"}},
    {"NativeImageInstance", "instance native_image i\n    .filename = \"a.png\"\nend\nstring f = i.filename\n", {}},
    // A colour, a text or nothing after the marker's text picks one of the three markers; six and
    // eight arguments pick the two routes.
    {"NativeMapsMarkersAndRoutes",
     "instance native_maps nm\nend\nnm.add_marker(0, 1.0, 2.0, \"t\", \"x\", false)\n"
     "color blue = color.alice_blue\nnm.add_marker(1, 1.0, 2.0, \"t\", \"x\", blue, false)\n"
     "nm.add_marker(2, 1.0, 2.0, \"t\", \"x\", \"a.png\", false)\n"
     "nm.add_route(0, nm.my_latitude, nm.my_longitude, 1.0, 2.0, native_maps.route_driving)\n"
     "nm.add_route(1, nm.lat, nm.long, 1.0, 2.0, native_maps.route_walking, color.red, 5.0)\n"
     "nm.zoom = native_maps.zoom_region\nnm.show_my_location = true\nnm.api_key = \"k\"\nnm.web_api_key = \"w\"\n"
     "bool known = nm.state == native_maps::state_loaded && nm.is_a_position(nm.latitude, nm.longitude)\n",
     {}},
    {"NativeMapsReadOnlyProperties",
     "instance native_maps nm\nend\nnm.lat = 1.0\nnm.latitude = 1.0\nnm.my_longitude = 1.0\nnm.state = 0\n",
     {"5 3:4 Cannot modify read-only property `real64` 'lat' [stdlib.k ...  declared in type `native_maps`]",
      "5 4:4 Cannot modify read-only property `real64` 'latitude' [stdlib.k ...  declared in type `native_maps`]",
      "5 5:4 Cannot modify read-only property `real64` 'my_longitude' [stdlib.k ...  declared in type "
      "`native_maps`]",
      "5 6:4 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `native_maps`]"}},
    {"NativeMapsRemovedSetKey", "instance native_maps nm\nend\nnm.set_key(\"k\")\n",
     {"5 3:4 Method 'set_key(string)' is removed in 5.17, use native_maps.api_key instead"}},
    {"NativeMapsPrivateSetterCalled", "instance native_maps nm\nend\nnm.___api_key___setter(\"k\")\n",
     {"4 3:23 Calling a private method [0:0 ...  'native_maps::___api_key___setter(string)' is not allowed in the "
      "current context]"}},
    {"NativeMapsDocumentedExample",
     "instance native_maps nm\n    .x = 0\n    .y = 165\n    .width = 639\n    .height = 765\n"
     "    .show_my_location = true\n    .api_key = \"AIzaMadeUpKeyForTheExampleOnly-00000000\"\n"
     "    method on_loading() override\n    end\n    method on_complete() override\n"
     "        if .is_a_position(-40.353993, 175.614876)\n"
     "            .animate_to(-40.353993, 175.614876, native_maps.zoom_region)\n        else\n"
     "            print(\"Location -40.353993, 175.614876 is not a position!\")\n        end\n    end\n"
     "    method on_location_change(real64 lat, real64 lon, real32 zoom) override\n    end\n"
     "    method on_marker_tapped(int32 id) override\n    end\n"
     "    method on_marker_info_window_tapped(int32 id) override\n    end\n"
     "    method on_address_geolocation_response(map matches) override\n"
     "        string address = matches.first_key()\n        vec2 position = matches[address]\n"
     "        if .is_a_position(position.y, position.x)\n"
     "            .add_marker(1, position.y, position.x, \"Geolocation\", address, true)\n"
     "            .animate_to(position.y, position.x, native_maps::zoom_street)\n        end\n    end\n"
     "    method on_error(string msg) override\n        print(\"Map fatal error: \" + msg)\n    end\n"
     "    method on_http_error(string msg) override\n    end\n"
     "    method on_map_click(real64 lat, real64 lon) override\n    end\n"
     "    method on_geolocation_error(string msg, string address) override\n    end\n"
     "    method on_route_success(int32 id) override\n    end\n"
     "    method on_route_error(int32 id, string msg) override\n    end\nend\n"
     "nm.open(system.sensors.gps.latitude, system.sensors.gps.longitude, native_maps::zoom_region)\n",
     {}},
    // The keyboard kinds are unsigned, the property that takes them signed.
    {"NativeTextEditInstance",
     "instance native_text_edit t\n    .text = \"a\"\n    .empty_text = \"type here\"\n"
     "    .osk_type = native_text_edit.osk_email\n    .character_limit = 10\n    .select_all_on_focus = true\n"
     "    .style = .empty_style\n    method on_enter() override\n        .text_object.visible = false\n    end\nend\n",
     {}},
    {"NativeTextEditRemovedMembers", "instance native_text_edit t\nend\nt.select_all()\nt.x_offset = 1\n",
     {"5 3:3 Method 'select_all()' is removed in 4.15, use the select_all_on_focus property "
      "instead",
      "5 4:3 Property 'native_text_edit::x_offset' is removed in 3.3"}},
    {"NativeTextEditPrivateSetterCalled", "instance native_text_edit t\nend\nt.___text___setter(\"a\")\n",
     {"4 3:19 Calling a private method [0:0 ...  'native_text_edit::___text___setter(string)' is not allowed in the "
      "current context]"}},
    {"NativeMenuWithItems",
     "instance native_menu main_menu\n    instance native_menu_item file\n        .text = \"&File\"\n"
     "        instance native_menu_item save\n            .text = \"&Save\"\n            .shortcut_key = 's'\n"
     "            .shortcut_modifiers = modifier.key_meta\n            .shortcut_string = \"Ctrl + S\"\n"
     "            method on_click() override\n                .checked = !.checked\n"
     "                window.set_menu(main_menu)\n            end\n        end\n    end\nend\n"
     "window.set_menu(main_menu)\n",
     {}},
    {"NativeMenuHasNoMembersOfItsOwn", "instance native_menu m\nend\nm.text = \"x\"\n",
     {"5 3:3 Cannot find property '.text' [stdlib.k ...  of type `native_menu`]"}},
    {"FileDialogOpensAndHandlesCompletion",
     "define file_dialog D\n    method on_complete(string filename) override\n        if filename == \"\"\n"
     "            .open_image()\n        end\n    end\n    method go()\n        map types\n"
     "        types[\"Text Files\"] = \"*.txt\"\n        .open(\"c:/\", types)\n        .open_image(0, 0, 320, 240)\n"
     "        .open_folder(\"c:/\")\n        .save(\"c:/\", \"a.txt\", types)\n    end\nend\n",
     {}},
    {"FileDialogImagePickerOfNoOverload", "instance file_dialog d\nend\nd.open_image(1, 2)\n",
     {"5 3:3 Unresolved method call 'file_dialog::open_image(uint8, uint8)' [stdlib.k ...  candidates are: "
      "'file_dialog::open_image()'] [stdlib.k ...  'file_dialog::open_image(int32, int32, int32, int32)']"}},
    {"NativeVideoInstance",
     "instance native_video v\n    .filename = \"a.mp4\"\n    .looping = true\n"
     "    method on_load() override\n        bool ok = .play()\n    end\n"
     "    method on_error(string message) override\n    end\nend\n"
     "bool playing = v.state == native_video.playing\nbool sought = v.seek(v.length() / 2)\nuint32 at = v.tell()\n",
     {}},
    // The note of `stop` opens with a blank of its own.
    {"NativeVideoRemovedMembers", "instance native_video v\nend\nbool s = v.stop()\nv.show_controls = true\n",
     {"5 3:12 Method 'stop()' is removed  in 4.7, use pause() instead",
      "5 4:3 Property 'native_video::show_controls' is removed in 4.7 as totally broken"}},
    {"NativeVideoReadOnlyState", "instance native_video v\nend\nv.state = native_video.stopped\n",
     {"5 3:3 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `native_video`]"}},
    {"NativeFullscreenVideoInstance",
     "instance native_fullscreen_video v\n    .filename = \"a.mp4\"\n    method on_complete() override\n    end\nend\n"
     "v.play()\n",
     {}},
    {"NativeWebcamInstance",
     "instance native_webcam cam\n    .index = 1\n    .preview_mirroring = true\n"
     "    method on_barcode(string type, string value) override\n        bool taken = .capture_image(value)\n"
     "    end\nend\nbool started = cam.start_preview()\nbool recording = cam.capturing || cam.previewing\n"
     "int32 denied = native_webcam::access_denied\n",
     {}},
    {"NativeWebcamReadOnlyStates", "instance native_webcam cam\nend\ncam.previewing = true\n",
     {"5 3:5 Cannot modify read-only property `bool` 'previewing' [stdlib.k ...  declared in type `native_webcam`]"}},
    // The runtime services. Scripts make databases, external functions, loggers and listeners,
    // JavaScript scripts, processes, resource listeners, recache guards and package files; the
    // database base, the JavaScript handles, the permissions and the resources are the engine's
    // sealed objects. The permission events are global: a global method of an event's signature
    // handles it and says `override`.
    {"DatabaseSqliteInstance",
     "instance database_sqlite db\n    .filename = \":memory:\"\nend\nbool opened = db.open()\n"
     "bool made = db.exec(\"CREATE TABLE t (n INTEGER)\")\nmap rows = db.select(\"SELECT * FROM t\")\n"
     "map bindings = {'n': 1}\nmade = db.exec(\"INSERT INTO t VALUES (:n)\", bindings)\n"
     "rows = db.select(\"SELECT * FROM t WHERE n = :n\", bindings)\nlist names = db.tables()\n"
     "bool failed = !db.last_success && db.last_error_code == database_sqlite::binding_missing\ndb.close()\n",
     {}},
    {"DatabaseSqliteSubclass", "define database_sqlite Scores\n    method reset()\n        bool done = .exec(\"DELETE FROM s\")\n    end\nend\n", {}},
    {"DatabaseSqliteDocumentedExample",
     "instance database_sqlite db\n     .filename = \"scores.db\"\nend\n\nif db.open()\n     print(\"opened\")\nelse\n"
     "     print(\"cannot open: \" + db.last_error_message)\nend\n\n"
     "bool made = db.exec(\"CREATE TABLE scores (name TEXT, points INTEGER)\")\n"
     "bool added = db.exec(\"INSERT INTO scores VALUES ('ann', 10)\")\nmap rows = db.select(\"SELECT * FROM scores\")\n\n"
     "map bindings = {'name': 'bob', 'points': 12}\nadded = db.exec(\"INSERT INTO scores VALUES (:name, :points)\", bindings)\n"
     "rows = db.select(\"SELECT * FROM scores WHERE name = @name\", bindings)\n\n"
     "bool flags = db.exec(\"CREATE TABLE flags (name TEXT, on BOOLEAN, note TEXT, icon BLOB)\")\n"
     "map flag = {'name': 'sound', 'on': true}\nadded = db.exec(\"INSERT INTO flags (name, on) VALUES (:name, :on)\", flag)\n"
     "map silent = db.select(\"SELECT name FROM flags WHERE note IS NULL\")\n"
     "data icon\nmap picture = {'name': 'sound', 'icon': icon}\n"
     "bool stored = db.exec(\"UPDATE flags SET icon = :icon WHERE name = :name\", picture)\n",
     {}},
    {"DatabaseSealedBase", "define database D\nend\n",
     {"5 1:1 Class `D` cannot inherit [stdlib.k ...  from a sealed class `database`]"}},
    {"DatabaseAsAParameterType", "method close_all(database d)\n    d.remove()\nend\n", {}},
    {"DatabaseSqlitePrivateDestructorCalled", "instance database_sqlite db\nend\ndb.___destructor()\n",
     {"4 3:17 Calling a private method [0:0 ...  'database_sqlite::___destructor()' is not allowed in the "
      "current context]"}},
    {"ExternalFunctionSubclassHandlesItsEvents",
     "define external_function F\n    method on_data(string payload) override\n        string r = .process(payload)\n    end\n"
     "    method on_error(uint32 code, string message) override\n"
     "        if code == external_function::error_code_not_loaded\n            .identifier = \"\"\n        end\n"
     "    end\nend\ninstance F f\n    .identifier = \"compute\"\n    .poll_enabled = false\nend\n"
     "data bytes\nstring out = f.process_binary(\"p\", bytes)\n",
     {}},
    {"ExternalFunctionPrivateSetterCalled", "instance external_function f\nend\nf.___identifier___setter(\"x\")\n",
     {"4 3:25 Calling a private method [0:0 ...  'external_function::___identifier___setter(string)' is not "
      "allowed in the current context]"}},
    {"ExternalFunctionEventIsNoGlobalEvent", "method on_data(string payload)\nend\n", {}},
    {"LoggerVariadicCalls",
     "instance logger log\n    .title = \"net\"\n    .level = logger::level_warning\nend\n"
     "log.debug(\"a\", 1, 2.5, true)\nlog.info(\"x\")\nlog.warning(\"b\", vec2(1, 2), [1, 2])\nlog.error(1, \"c\")\n",
     {}},
    {"LoggerListForm", "instance logger log\nend\nlist values = [\"a\", 1]\nlog.info(values)\nlog.error(values)\n", {}},
    {"LogListenerSubclassHandlesOnLog",
     "define log_listener L\n    method on_log(real64 timestamp, datetime world_clock, string thread_id, uint32 producer, "
     "uint32 level, string engine_source_info, string script_source_info, string message, string intrusive_stack, "
     "string non_intrusive_stack) override\n"
     "        if level >= log_listener::level_warning && producer != log_listener::producer_script\n"
     "            string l = log_listener::get_level(level) + log_listener::get_producer(producer)\n        end\n"
     "    end\nend\n",
     {}},
    {"JsobjThroughScriptJs",
     "instance script_js js\nend\nmethod f(jsobj o) returns var\n    if o.is_not_empty() && o.has_js_method(\"go\")\n"
     "        return o.call_js(\"go\", [1])\n    end\n    bool set = o.set_js_property(\"x\", 1, true)\n"
     "    list p = o.enumerate_js_properties(true, false)\n    script_js owner = o.get_script_js()\n"
     "    return o.get_js_property(\"x\")\nend\n",
     {}},
    {"JsobjSealedBase", "define jsobj J\nend\n",
     {"5 1:1 Class `J` cannot inherit [stdlib.k ...  from a sealed class `jsobj`]"}},
    {"ScriptJsInstance",
     "instance script_js js\n    .debug_port = 3456\n    .base_directory = \"js\"\nend\n"
     "bool exported = js.export_class(\"stobj\", true) && js.export_global_method(\"main()\", \"main\")\n"
     "exported = js.export_instance(js, \"js\")\nvar r = js.do_file(\"a.js\", \"a\", false)\n"
     "list args = []\nr = js.execute(\"f\", args)\nif js.have_exception\n    string m = js.exception_message\nend\n"
     "bool active = js.debugging_state == script_js::debugging_active\nbool known = js.has_js_object(js)\n"
     "list linked = script_js::get_linked_js(js)\nuint32 n = js.unlink_all()\n",
     {}},
    {"ScriptJsSubclassHandlesItsEvents",
     "define script_js S\n    method on_error(string message, string stack) override\n    end\n"
     "    method on_debugging_state_changed(uint32 old_value, uint32 new_value) override\n    end\nend\n",
     {}},
    {"ScriptJsDocumentedExample",
     "instance script_js js\nend\n\nstring globals = \"globalThis.modules = {}; \" + \\\n"
     "                 \"globalThis.get_module = function(name) { return modules[name]; }\"\n"
     "var defined = js.do_string(globals, \"\", false)\n\n"
     "method load_module(string filename, string name) returns jsobj\n     var loaded = js.do_file(filename)\n"
     "     var stored = js.do_string(string::format(\"import * as m from '%1'; modules['%2'] = m;\", filename, name))\n"
     "     list args = [name]\n     jsobj entry = js.execute(\"get_module\", args)\n     return entry\nend\n\n"
     "jsobj module = load_module(\"tools.js\", \"tools\")\nlist properties = module.enumerate_js_properties()\n"
     "map methods = module.enumerate_js_methods()\n",
     {}},
    {"ScriptJsReadOnlyPropertiesWritten",
     "instance script_js js\nend\njs.have_exception = false\njs.debugging_state = script_js::debugging_off\n",
     {"5 3:4 Cannot modify read-only property `bool` 'have_exception' [stdlib.k ...  declared in type `script_js`]",
      "5 4:4 Cannot modify read-only property `uint32` 'debugging_state' [stdlib.k ...  declared in type "
      "`script_js`]"}},
    {"ScriptJsPrivateSetterCalled", "instance script_js js\nend\njs.___debug_port___setter(1)\n",
     {"4 3:26 Calling a private method [0:0 ...  'script_js::___debug_port___setter(uint16)' is not allowed in "
      "the current context]"}},
    {"PermissionsHandler", "method on_camera_permission_granted() override\nend\n", {}},
    {"PermissionsHandlerWithoutOverride", "method on_rw_permission_denied()\nend\n",
     {"4 1:1 Method 'on_rw_permission_denied()' is missing attribute `override` [stdlib.k ...  as it is "
      "previously declared as a global event]"}},
    {"PermissionsMembers",
     "method main()\n    if system.permissions.is_camera_permission_granted()\n        return\n"
     "    elseif system.permissions.is_camera_permission_required()\n        system.permissions.check_camera_permission()\n"
     "    end\n    bool rw = system.permissions.is_rw_permission_required(\"a.txt\")\n"
     "    system.permissions.check_rw_permissions()\nend\n",
     {}},
    {"PermissionsDocumentedExample",
     "method start_camera()\nend\n\nmethod take_picture()\n     if system.permissions.is_camera_permission_granted()\n"
     "        start_camera()\n     elseif system.permissions.is_camera_permission_required()\n"
     "        system.permissions.check_camera_permission()\n     else\n"
     "        print(\"the camera permission was denied\")\n     end\nend\n\n"
     "method on_camera_permission_granted() override\n     start_camera()\nend\n\n"
     "method on_camera_permission_denied() override\n     print(\"the camera permission was denied\")\nend\n",
     {}},
    {"PermissionsSealedBase", "define permissions P\nend\n",
     {"5 1:1 Class `P` cannot inherit [stdlib.k ...  from a sealed class `permissions`]"}},
    {"ProcessInstance",
     "instance process p\n    .start_minimized = true\nend\nbool started = p.start(\"/bin/ls\", [\"-l\"], \"\")\n"
     "bool running = p.state == process::state_running\nint32 id = p.process_id\ndata d\np.input(d)\n"
     "bool stopped = p.stop() || p.terminate()\n",
     {}},
    {"ProcessSubclassHandlesItsEvents",
     "define process P\n    method on_finished(int32 exit_code) override\n    end\n"
     "    method on_output(data data) override\n    end\n    method on_error(data data) override\n    end\nend\n",
     {}},
    {"ProcessReadOnlyStateWritten", "instance process p\nend\np.state = 1\np.process_id = 2\n",
     {"5 3:3 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `process`]",
      "5 4:3 Cannot modify read-only property `int32` 'process_id' [stdlib.k ...  declared in type `process`]"}},
    {"ResourcesThroughSystem",
     "system.resources.create_caches = resources::create_caches_enabled\nint32 mode = system.resources.create_caches\n"
     "system.resources.enable_continuous_recache_checking(true)\nlist paths = system.resources.get_recached_paths()\n"
     "string root = system.resources.get_project_root()\n",
     {}},
    {"ResourcesRemovedMethods",
     "system.resources.check_reload_all()\nsystem.resources.enable_continuous_check_reload(true)\n"
     "list paths = system.resources.get_reloaded_paths()\n",
     {"5 1:18 Method 'check_reload_all()' is removed in 6.6, use check_recache_all instead",
      "5 2:18 Method 'enable_continuous_check_reload(bool)' is removed in 6.6, use "
      "enable_continuous_recache_checking instead",
      "5 3:31 Method 'get_reloaded_paths()' is removed in 6.6, use get_recached_paths instead"}},
    {"ResourcesPrivateAccessorCalled", "int32 mode = system.resources.___create_caches___getter()\n",
     {"4 1:56 Calling a private method [0:0 ...  'resources::___create_caches___getter()' is not allowed in the "
      "current context]"}},
    {"ResourcesSealedBase", "define resources R\nend\n",
     {"5 1:1 Class `R` cannot inherit [stdlib.k ...  from a sealed class `resources`]"}},
    {"ResourceListenerSubclass",
     "define resource_listener L\n    method on_resource_recached(string filename) override\n"
     "        if filename == \"\"\n            list paths = system.resources.get_recached_paths()\n        end\n    end\nend\n"
     "instance L l\nend\nl.listen_for_recache(true, \"models/chair.kmod\")\nl.listen_for_any_recache(false)\n",
     {}},
    {"ResourceListenerRemovedEventHandled",
     "define resource_listener L\n    method on_resource_reloaded(string filename) override\n    end\nend\n",
     {"5 2:5 Method 'on_resource_reloaded(string)' cannot be declared [1:1 ...  in class `L`, because it "
      "overrides] [stdlib.k ...  method 'on_resource_reloaded(string)'] [stdlib.k ...  in engine class "
      "`resource_listener`, that is removed in 6.6, use on_resource_recached instead]"}},
    {"ResourceListenerRemovedMethod", "instance resource_listener l\nend\nl.listen_for_reload(true, \"a\")\n",
     {"5 3:3 Method 'listen_for_reload(bool, string)' is removed in 6.6, use "
      "listen_for_recache instead"}},
    {"CheckRecacheGuardDefine", "define check_recache_guard G\nend\n", {}},
    {"CheckRecacheGuardInScope",
     "method load()\n    scope\n        instance check_recache_guard crg\n        end\n        print(\"loading\")\n"
     "    end\nend\n",
     {}},
    {"QzvfileInstance",
     "instance qzvfile q\n    .filename = \"pack.qzv\"\nend\n"
     "q.add_resource(qzvfile::load_on_demand | qzvfile::compressed, \"a.kmod\")\n"
     "data bytes\nq.add_resource_string(qzvfile::load_now, \"b.kmat\", bytes)\nq.add_resource_file(qzvfile::load_first, \"c\", \"c.png\")\n"
     "q.remove_resource(\"a.kmod\")\nq.write()\nlist m = q.manifest()\nq.close()\n",
     {}},
    {"QzvfilePrivateSetterCalled", "instance qzvfile q\nend\nq.___filename___setter(\"x\")\n",
     {"4 3:23 Calling a private method [0:0 ...  'qzvfile::___filename___setter(string)' is not allowed in the "
      "current context]"}},
    // Animation: scripts make and may subclass every animation class; the nodes reach the members of
    // animator (and the IK nodes those of animator_ik) through their bases. The events of the scripted
    // IK node and of the builder belong to the class, so a handler in an instance or subclass says
    // `override`.
    {"DefineEachAnimationClass",
     "define animator A\nend\ndefine animator_ik B\nend\ndefine animation_player C\nend\n"
     "define animation_blendspace D\nend\ndefine animation_group E\nend\ndefine animation_selector F\nend\n"
     "define animation_attachment G\nend\ndefine animation_lookat H\nend\ndefine animation_elbow I\nend\n"
     "define animation_knees_pelvis J\nend\ndefine animation_twist K\nend\ndefine animation_two_joint L\nend\n"
     "define animation_script_ik M\nend\ndefine animation_builder N\nend\ndefine animation_map O\nend\n"
     "define animation_timeline P\nend\ndefine skeleton Q\nend\n",
     {}},
    {"AnimationPlayerInstance",
     "instance animation_player talker\n    .autoplay_key = \"talk\"\n    .blend_in = 0.5\n    .synchronize = false\n"
     "end\ntalker.play(\"wave\")\nreal64 fraction = talker.get_current_fraction()\ntalker.stop()\n"
     "string key = talker.autoplay_key\n",
     {}},
    {"AnimationPlayerPlayWithoutKey", "instance animation_player p\nend\np.play()\np.play(\"a\", \"b\")\n",
     {"5 3:3 Unresolved method call 'animation_player::play()' [stdlib.k ...  candidates are: "
      "'animation_player::play(string)']",
      "5 4:3 Unresolved method call 'animation_player::play(string, string)' [stdlib.k ...  candidates are: "
      "'animation_player::play(string)']"}},
    {"AnimationPlayerPlayIsNoValue", "instance animation_player p\nend\nint32 n = p.play(\"a\")\n",
     {"5 3:17 Cannot explicitly cast [0:0 ...  from type `void`] [stdlib.k ...  to type `int32`]"}},
    {"AnimationPlayerHasNoPollOrder", "instance animation_player p\nend\np.poll_order = 1\n",
     {"5 3:3 Cannot find property '.poll_order' [stdlib.k ...  of type `animation_player`]"}},
    {"AnimatorMembersThroughTheNodes",
     "define stobj A\n    instance animation_twist twist\n        .poll_order = 2\n        .weight = 0.5\n"
     "        .debug_previewable = true\n    end\n    method f(skeleton s, animation_timeline t)\n"
     "        .twist.override_time = t\n        uint32 disabled = .twist.is_disabled(s)\n"
     "        real64 duration = 0\n        bool known = .twist.get_synchronization_duration(duration)\n    end\nend\n",
     {}},
    {"AnimatorIsDisabledOfNoSkeleton",
     "instance animation_group g\nend\nuint32 d = g.is_disabled(g)\nuint32 e = g.is_disabled()\n",
     {"5 3:14 Unresolved method call 'animation_group::is_disabled(animation_group)' [stdlib.k ...  candidates are: "
      "'animator::is_disabled(skeleton)']",
      "5 4:14 Unresolved method call 'animation_group::is_disabled()' [stdlib.k ...  candidates are: "
      "'animator::is_disabled(skeleton)']"}},
    {"AnimatorSubclassOverridesPreRemove",
     "define animator_ik Fixup\n    .poll_order = 200\n    method pre_remove() override\n    end\nend\n",
     {}},
    {"AnimationPlayerDestructorCalled", "instance animation_player p\nend\np.___destructor()\n",
     {"4 3:16 Calling a private method [0:0 ...  'animation_player::___destructor()' is not allowed in the current "
      "context]"}},
    {"AnimationPlayerVTableGetterCalled", "instance animation_player p\nend\np.___get_animation_player_vTable()\n",
     {"5 3:3 Cannot find method '___get_animation_player_vTable' [stdlib.k ...  of type `animation_player`]"}},
    {"AnimationBlendspaceAnchors",
     "instance animation_blendspace space\n    instance animation_player walk\n        .autoplay_key = \"walk\"\n"
     "    end\n    .anchors = [vec3(0, 0, 0), vec3(0.781, 0, 0)]\n    .anchor_value = vec3(0.5, 0, 0)\n"
     "    .max_anchor_velocity = vec3(1, 0, 0)\nend\n",
     {}},
    {"AnimationSelectorAndGroup",
     "instance animation_selector activity\n    .blend_in = 1\n    .selected_child = -1\n"
     "    instance animation_group locomotion\n        .normalize_weights = true\n    end\nend\n",
     {}},
    {"AnimationAttachmentTargetsAVisobj",
     "define stobj A\n    instance animation_attachment follow\n        .source_bone = \"hand_r\"\n"
     "        .translation_weight = 0\n    end\n    method f(visobj v, group g)\n        .follow.target = v\n"
     "        .follow.target = g\n        .follow.offset = transform()\n    end\nend\n",
     {}},
    {"AnimationLookatLists",
     "instance animation_lookat look\n    .poll_order = 1\n    .target_bone = \"ball\"\n    .forward = vec3(0,-1,0)\n"
     "    .joint_names = [\"head\", \"neck_01\"]\n    .ups = [vec3(1,0,0), vec3(1,0,0)]\n    .weights = [1, .5]\n"
     "end\n",
     {}},
    {"AnimationElbowOverStretchWritten",
     "instance animation_elbow elbow\n    .right_hand = true\n    .soften = .95\nend\n"
     "vec3 pulled = elbow.over_stretch\nelbow.over_stretch = vec3(0, 0, 0)\n",
     {"5 6:7 Cannot modify read-only property `vec3` 'over_stretch' [stdlib.k ...  declared in type "
      "`animation_elbow`]"}},
    {"AnimationElbowDocumentedExample",
     "instance animation_elbow right_elbow\n    .poll_order = 3\n    .target_bone = \"ball\"\n    .right_hand = true\n"
     "    .soften = .95\nend\n",
     {}},
    {"AnimationKneesPelvisFeet",
     "instance animation_knees_pelvis legs\n    .left_foot_transform = transform()\n    .pelvis_bone = \"pelvis\"\n"
     "    .ball_radius = 0.1\n    .debug = true\nend\nstring d = legs.debug_string\n",
     {}},
    {"AnimationTwistTypesAndAxes",
     "instance animation_twist lower\n    .twist_type = animation_twist::lower_arm\n"
     "    .twist_bone = \"lowerarm_twist_01_l\"\n    .from_source_bone_axis = axis_x\n    .reference_axis = axis_y\n"
     "end\nbool plain = lower.twist_type == animation_twist::default\n",
     {}},
    {"AnimationTwoJointAxes",
     "instance animation_two_joint hold\n    .poll_order = 3\n    .start_bone = \"upperarm_r\"\n"
     "    .mid_axis = vec3(1, 0, 0)\n    .position_only = false\n    .target_rotation = quat()\nend\n",
     {}},
    {"AnimationScriptIkDocumentedExample",
     "instance animation_script_ik wave\n    .poll_order = 0\n    .debug_disabled = true\n"
     "    method on_do_ik(real32 applied_weight) override\n        uint32 hand = .skeleton.bone_index(\"hand_r\")\n"
     "        quat rotation = .skeleton.get_local_rotation(hand)\n"
     "        quat offset = vec3(90 * applied_weight * sin(.skeleton.animation_seconds), 0, 0).degrees_to_quat()\n"
     "        .skeleton.set_local_rotation(hand, rotation * offset)\n    end\nend\n",
     {}},
    {"AnimationScriptIkSubclassAppendsDebugging",
     "define animation_script_ik Probe\n    method on_append_debugging(list list) override\n"
     "        list.append(\"probe\")\n    end\nend\n",
     {}},
    {"AnimationScriptIkHandlerWithoutOverride",
     "define animation_script_ik Probe\n    method on_do_ik(real32 applied_weight)\n    end\nend\n",
     {"4 2:5 Event handler method 'on_do_ik(real32)' is missing attribute `override` [1:1 ...  in class `Probe`, "
      "because it overrides] [stdlib.k ...  method 'on_do_ik(real32)'] [stdlib.k ...  in engine class "
      "`animation_script_ik`]"}},
    {"AnimationBuilderHandlesCaching",
     "instance animation_builder baker\n    method on_caching_animation(string filename) override\n"
     "        if !.get_schema_filename().contains(\"fullbody\")\n            return\n        end\n"
     "        list frames\n        list translations = .get_translations(\"root\", frames)\n"
     "        list all = .merge_frames(frames, .get_full_frames())\n"
     "        bool set = .set_translations(\"root\", .sample_translations(\"root\", all), all)\n    end\nend\n",
     {}},
    {"AnimationBuilderDocumentedExample",
     "instance animation_builder root_motion_baker\n    method on_caching_animation(string filename) override\n"
     "        string schema = .get_schema_filename()\n"
     "        if !schema.contains(\"fullbody\") && !schema.contains(\"upperbody\")\n            return\n        end\n"
     "        list root_frames\n        list pelvis_frames\n"
     "        list root_keys = .get_translations(\"root\", root_frames)\n"
     "        list pelvis_keys = .get_translations(\"pelvis\", pelvis_frames)\n"
     "        list frames = .merge_frames(root_frames, pelvis_frames)\n"
     "        list root_translations = .sample_translations(\"root\", frames)\n"
     "        list root_rotations = .sample_rotations(\"root\", frames)\n"
     "        list pelvis_translations = .sample_translations(\"pelvis\", frames)\n"
     "        loop in pelvis_translations : int32 i, var value\n            vec3 pelvis = value\n"
     "            quat root_rotation = root_rotations[i]\n            vec3 root = root_translations[i]\n"
     "            root_translations[i] = root + root_rotation * vec3(pelvis.x, pelvis.y, 0)\n"
     "            pelvis_translations[i] = vec3(0, 0, pelvis.z)\n        end\n"
     "        bool root_set = .set_translations(\"root\", root_translations, frames)\n"
     "        bool pelvis_set = .set_translations(\"pelvis\", pelvis_translations, frames)\n    end\nend\n",
     {}},
    {"AnimationBuilderGetTranslationsOfNoList",
     "instance animation_builder baker\nend\nlist a = baker.get_translations(\"root\")\n"
     "list b = baker.get_translations(\"root\", \"frames\")\n",
     {"5 3:16 Unresolved method call 'animation_builder::get_translations(string)' [stdlib.k ...  candidates are: "
      "'animation_builder::get_translations(string, list)']",
      "5 4:16 Unresolved method call 'animation_builder::get_translations(string, string)' [stdlib.k ...  candidates "
      "are: 'animation_builder::get_translations(string, list)']"}},
    {"AnimationMapFilename",
     "instance animation_map extra\n    .filename = \"a.kamap\"\nend\nstring f = extra.filename\n"
     "extra.add_animation(\"walk\", \"walk.kanim\")\nlist keys = extra.enum_animation_keys()\n"
     "bool saved = extra.save_as(\"b.kamap\")\n"
     "animation_map::create_and_save_animation(\"w.kanim\", \"w.fbx\", \"s\", \"\")\n",
     {}},
    {"AnimationMapPrivateAccessorsCalled",
     "instance animation_map extra\nend\nextra.___filename___setter(\"a\")\nstring f = extra.___filename___getter()\n",
     {"4 3:27 Calling a private method [0:0 ...  'animation_map::___filename___setter(string)' is not allowed in the "
      "current context]",
      "4 4:38 Calling a private method [0:0 ...  'animation_map::___filename___getter()' is not allowed in the "
      "current context]"}},
    {"AnimationTimelineDrivesAnAnimator",
     "instance animation_timeline clock\n    .units = animation_timeline::synchronized\n    .current = 0.5\n"
     "    .delta = 0.016\nend\ninstance animation_player p\n    .override_time = clock\nend\n"
     "clock.units = animation_timeline::seconds\n",
     {}},
    {"SkeletonMembers",
     "define stobj A\n    method f(skeleton s)\n        s.tempo = 0.5\n        s.is_paused = false\n"
     "        s.animation_seconds = 1.0\n        real64 t = s.animation_seconds + s.animation_delta_seconds\n"
     "        uint32 b = s.bone_index(\"head\")\n        list c = s.bone_children(s.bone_parent(b))\n"
     "        s.set_bone_matrix(b, s.get_bone_matrix(b))\n"
     "        s.set_local_transform(b, s.get_local_transform(b))\n"
     "        string e = skeleton::get_supported_extensions(true, false)\n"
     "        list p = s.set_preview_animation(\"walk\")\n    end\nend\n",
     {}},
    {"SkeletonDeltaSecondsWritten",
     "define stobj A\n    method f(skeleton s)\n        s.animation_delta_seconds = 0\n    end\nend\n",
     {"5 3:11 Cannot modify read-only property `real64` 'animation_delta_seconds' [stdlib.k ...  declared in type "
      "`skeleton`]"}},
    {"SkeletonRemovedMethods",
     "define stobj A\n    method f(skeleton s)\n        mat4 m = s.bone_matrix(0)\n"
     "        mat4 p = s.get_bind_pose(0)\n        vec3 t = s.get_local_bind_pose_translation(0)\n    end\nend\n",
     {"5 3:20 Method 'bone_matrix(uint32)' is removed in 6.3, use get_bone_matrix instead",
      "5 4:20 Method 'get_bind_pose(uint32)' is removed in 6.6, use get_default_pose instead",
      "5 5:20 Method 'get_local_bind_pose_translation(uint32)' is removed in 6.6, use "
      "get_local_default_pose_translation instead"}},
    {"SkeletonPrivateAccessorsCalled",
     "define stobj A\n    method f(skeleton s)\n        real64 t = s.___animation_seconds___getter()\n"
     "        s.___animation_seconds___setter(1.0)\n        real64 d = s.___animation_delta_seconds___getter()\n"
     "    end\nend\n",
     {"4 3:51 Calling a private method [0:0 ...  'skeleton::___animation_seconds___getter()' is not allowed in the "
      "current context]",
      "4 4:40 Calling a private method [0:0 ...  'skeleton::___animation_seconds___setter(real64)' is not allowed in "
      "the current context]",
      "4 5:57 Calling a private method [0:0 ...  'skeleton::___animation_delta_seconds___getter()' is not allowed in "
      "the current context]"}},
    {"SkeletonLocalRotationOfAVector",
     "define stobj A\n    method f(skeleton s)\n        s.set_local_rotation(0, vec3(0, 0, 0))\n    end\nend\n",
     {"5 3:11 Unresolved method call 'skeleton::set_local_rotation(uint8, vec3)' [stdlib.k ...  candidates are: "
      "'skeleton::set_local_rotation(uint32, quat)']"}},
    // The audio classes: scripts make and subclass the players and the recorder, whose events
    // belong to the class; the streaming players stand on a sealed base that scripts reach only
    // through them.
    {"AudioInstance",
     "instance audio a\n    .filename = \"a.wav\"\n    .volume = 0.5\nend\nbool playing = a.play()\n"
     "list timings = a.say(\"hello\", \"hello.wav\")\nbool done = a.state == audio.state_stopped\n"
     "int32 failed = audio::error_file_not_found\n",
     {}},
    {"AudioSubclassHandlesOnLoad",
     "define audio A\n    method on_load() override\n        bool playing = .play_and_forget()\n    end\n"
     "    method on_error(int32 failure_code, string message) override\n"
     "        if failure_code == audio::error_bad_file\n            .filename = \"other.wav\"\n        end\n"
     "    end\nend\n",
     {}},
    {"AudioHandlerWithoutOverride", "define audio A\n    method on_load()\n    end\nend\n",
     {"4 2:5 Event handler method 'on_load()' is missing attribute `override` [1:1 ...  in class `A`, because it "
      "overrides] [stdlib.k ...  method 'on_load()'] [stdlib.k ...  in engine class `audio`]"}},
    {"AudioRemovedMethods", "instance audio a\nend\nbool r = a.start_recording(\"a.wav\")\nbool on = a.is_recording()\n",
     {"5 3:12 Method 'start_recording(string)' is removed in 4.23, use audio_recorder instead",
      "5 4:13 Method 'is_recording()' is removed in 4.23, use audio_recorder instead"}},
    {"AudioReadOnlyState", "instance audio a\nend\na.state = audio.state_playing\n",
     {"5 3:3 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `audio`]"}},
    {"AudioPrivateSetterCalled", "instance audio a\nend\na.___volume___setter(1.0)\n",
     {"4 3:21 Calling a private method [0:0 ...  'audio::___volume___setter(real32)' is not allowed in the current "
      "context]"}},
    {"AudioDocumentedExamples",
     "instance audio sound\n    .filename = \"media/sound.wav\"\n"
     "    method on_error(int32 failure_code, string message) override\n"
     "        print(\"error \" + string(failure_code) + \": \" + message)\n    end\n"
     "    method on_load() override\n        .play()\n    end\nend\n"
     "method sound_data() returns data\n    data content\n    return content\nend\n"
     "instance audio from_memory\n    .buffer = sound_data()\n    method on_load() override\n        .play()\n"
     "    end\nend\n",
     {}},
    {"Audio3dInstance",
     "instance audio_3d a\n    .filename = \"a.wav\"\n    .listener_position = vec3(0, 0, -10)\n    .x = 5\nend\n"
     "a.init_filename(\"b.wav\", 128)\nreal64 at = a.tell()\nvec3 p = a.position\nuint32 ms = a.buffer_size_ms\n",
     {}},
    {"Audio3dSubclassHandlesOnError",
     "define audio_3d A\n    method on_error(int32 failure_code, string message) override\n"
     "        .looping = failure_code != audio_3d::error_none\n    end\nend\n",
     {}},
    {"Audio3dReadOnlyProperties", "instance audio_3d a\nend\na.buffer_size_ms = 128\na.state = 0\n",
     {"5 3:3 Cannot modify read-only property `uint32` 'buffer_size_ms' [stdlib.k ...  declared in type `audio_3d`]",
      "5 4:3 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `audio_3d`]"}},
    {"Audio3dPrivateGetterCalled", "instance audio_3d a\nend\nvec3 p = a.___position___getter()\n",
     {"4 3:32 Calling a private method [0:0 ...  'audio_3d::___position___getter()' is not allowed in the current "
      "context]"}},
    // Only the sound's position has its components by name.
    {"Audio3dListenerHasNoAlias", "instance audio_3d a\nend\nreal32 x = a.x\nreal32 lx = a.listener_x\n",
     {"5 4:15 Cannot find property '.listener_x' [stdlib.k ...  of type `audio_3d`] [stdlib.k ...  did you mean: "
      "'.listener_up'?]"}},
    {"AudioRecorderInstance",
     "instance audio_recorder r\n    .bits_per_sample = 16\n    .buffer_length = 17.0\nend\n"
     "bool to_file = r.start(\"out.wav\")\nbool encoded = r.start(audio_recorder.encoder_ogg_opus)\nbool stopped = r.stop()\n",
     {}},
    {"AudioRecorderSubclassHandlesOnRead",
     "define audio_recorder R\n    method on_read(data buffer) override\n        uint8 first = buffer.uint8_at(0)\n"
     "    end\n    method on_error(string message) override\n    end\nend\n",
     {}},
    {"AudioRecorderRemovedMethod", "instance audio_recorder r\nend\nr.check_record_audio_permission()\n",
     {"5 3:3 Method 'check_record_audio_permission()' is removed in 5.15, use "
      "permissions.check_audio_permission() and handle granted/denied events"}},
    {"AudioRecorderReadOnlyState", "instance audio_recorder r\nend\nr.state = audio_recorder.state_recording\n",
     {"5 3:3 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `audio_recorder`]"}},
    {"StreamingAudioCommonSealed", "define streaming_audio_common S\nend\n",
     {"5 1:1 Class `S` cannot inherit [stdlib.k ...  from a sealed class `streaming_audio_common`]"}},
    {"StreamingAudioCommonMembersThroughStreamingAudio",
     "instance streaming_audio s\nend\ndata pcm\nint32 queued = s.push_buffer(pcm)\ns.clear_buffers()\n"
     "s.volume = 0.5\nuint32 rate = s.sample_rate\nbool bits = s.bits == streaming_audio::int_16_bits\n"
     "bool failed = s.last_error == streaming_audio_common::error_invalid_bits\n",
     {}},
    {"StreamingAudioInstance",
     "instance streaming_audio s\n    .pan = -1.0\n    .pitch = 2.0\nend\n"
     "bool ready = s.init_stream(streaming_audio.int_16_bits, true, 44100, 2, 64)\ns.reset()\n",
     {}},
    {"StreamingAudioSubclassHandlesOnReady",
     "define streaming_audio S\n    method on_ready() override\n        bool playing = .play()\n    end\n"
     "    method on_out_of_buffers() override\n        bool stopped = .stop()\n    end\nend\n",
     {}},
    // The format and the state are the base's, read-only through the player.
    {"StreamingAudioReadOnlyFormat", "instance streaming_audio s\nend\ns.bits = 16\ns.state = 1\n",
     {"5 3:3 Cannot modify read-only property `uint32` 'bits' [stdlib.k ...  declared in type `streaming_audio`]",
      "5 4:3 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `streaming_audio`]"}},
    {"StreamingAudioPrivateSetterCalled", "instance streaming_audio s\nend\ns.___pan___setter(0.5)\n",
     {"4 3:18 Calling a private method [0:0 ...  'streaming_audio::___pan___setter(real32)' is not allowed in the "
      "current context]"}},
    {"StreamingAudioDocumentedExample",
     "method next_buffer() returns data\n    data samples\n    return samples\nend\n"
     "instance streaming_audio strm\n    bool initialised = .init_stream(streaming_audio.int_16_bits, true, 44100, 2, 64)\n"
     "    method on_ready() override\n        print(\"ready\")\n    end\n"
     "    method on_buffer_consumed() override\n        if .push_buffer(next_buffer()) < 0\n"
     "            print(\"push_buffer failed: \" + string(.last_error))\n        end\n    end\n"
     "    method on_out_of_buffers() override\n        print(\"out of buffers\")\n    end\n"
     "    method on_error(int32 failure_code, string message) override\n"
     "        print(\"error \" + string(failure_code) + \": \" + message)\n    end\nend\n"
     "int32 queued = strm.push_buffer(next_buffer())\nbool playing = strm.play()\n",
     {}},
    {"StreamingAudio3dInstance",
     "instance streaming_audio_3d s\n    .listener_up = vec3(0, 1, 0)\n    .z = 30\nend\n"
     "bool ready = s.init_stream(streaming_audio_3d.float_32_bits, false, 48000, 1, 64)\nvec3 p = s.position\n"
     "int32 queued = s.push_buffer(data())\n",
     {}},
    {"StreamingAudio3dSubclassHandlesOnBufferConsumed",
     "define streaming_audio_3d S\n    method on_buffer_consumed() override\n        .position = .listener_position\n"
     "    end\nend\n",
     {}},
    {"StreamingAudio3dHasNoPan", "instance streaming_audio_3d s\nend\ns.pan = 0.5\n",
     {"5 3:3 Cannot find property '.pan' [stdlib.k ...  of type `streaming_audio_3d`]"}},
    {"StreamingAudio3dPrivateSetterCalled", "instance streaming_audio_3d s\nend\ns.___position___setter(vec3())\n",
     {"4 3:23 Calling a private method [0:0 ...  'streaming_audio_3d::___position___setter(vec3)' is not allowed in "
      "the current context]"}},
    // The images: image_buffer is the engine's and sealed; scripts make and subclass the classes
    // below it, whose inputs are also named `image`, and show them through a display_2d.
    {"ImageBufferSealed", "define image_buffer B\nend\n",
     {"5 1:1 Class `B` cannot inherit [stdlib.k ...  from a sealed class `image_buffer`]"}},
    {"ImageBufferConstantsByName",
     "uint32 op = image_buffer::vm_rcompd\nuint32 all = image_buffer::barcode_format_all\n"
     "bool unknown = image_buffer::error_unknown == 4294967295\nuint32 f = image_buffer::rgba\n",
     {}},
    {"ImageBufferThroughAParameter",
     "method draw(image_buffer ib, color red)\n    ib.brush_color = red\n    ib.stroke_width = 2.0\n"
     "    bool ok = ib.begin_path()\n    ok = ib.add_bezier(0, 0, 1, 1, 2, 2, 3, 3)\n    ok = ib.draw_path_stroke()\n"
     "    real32 w = ib.width\n    uint32 stride = ib.pixel_stride\n"
     "    ok = ib.resize(10, 10, image_buffer::scale_filter_linear)\n"
     "    ok = ib.stamp_qr(\"x\", 0, 0, 0, 10, 1)\nend\n",
     {}},
    {"ImageBufferReadOnlyPropertiesWritten",
     "method f(image_buffer ib)\n    ib.size = vec2(1, 1)\n    ib.pixel_format = image_buffer::rgba\nend\n",
     {"5 2:8 Cannot modify read-only property `vec2` 'size' [stdlib.k ...  declared in type `image_buffer`]",
      "5 3:8 Cannot modify read-only property `uint32` 'pixel_format' [stdlib.k ...  declared in type "
      "`image_buffer`]"}},
    {"ImageBufferRemovedMembers",
     "method f(image_buffer ib)\n    bool ok = ib.draw_fill()\n    ok = ib.stamp_qr(\"x\", 0, 0, 0, 10, 1, 2)\n"
     "    vec4 s = ib.prepare_svg(\"<svg/>\")\n    vec2 n = ib.native\nend\n",
     {"5 2:18 Method 'draw_fill()' is removed in 6.7",
      "5 3:13 Method 'stamp_qr(string, real32, real32, real32, real32, uint32, uint32)' is removed in "
      "6.9, codetype was a redundant parameter",
      "5 4:17 Method 'prepare_svg(string)' is removed in 6.13.3, use prepare_svg_from_data or "
      "prepare_svg_from_file",
      "5 5:17 Property 'image_buffer::native' is removed in 5.13, use size instead"}},
    {"ImageBufferPrivateAccessorCalled",
     "method f(image_buffer ib)\n    uint32 d = ib.___pixel_depth___getter()\nend\n",
     {"4 2:42 Calling a private method [0:0 ...  'image_buffer::___pixel_depth___getter()' is not allowed in the "
      "current context]"}},
    {"BarcodeFilterImageIsImageIn",
     "instance barcode_filter barcode\n    .flip_vertical = true\nend\ninstance image_source picture\nend\n"
     "barcode.image = picture\nbool same = barcode.image == barcode.image_in\nbarcode.image_in = barcode.image\n",
     {}},
    {"BarcodeFilterSubclassHandlesRecognition",
     "define barcode_filter Scanner\n    method on_recognized(string contents) override\n"
     "        .flip_horizontal = contents == \"\"\n"
     "        string code = .read_barcode(image_buffer::barcode_format_qr_code)\n    end\nend\n",
     {}},
    {"BarcodeFilterHandlerWithoutOverride",
     "define barcode_filter Scanner\n    method on_recognized(string contents)\n    end\nend\n",
     {"4 2:5 Event handler method 'on_recognized(string)' is missing attribute `override` [1:1 ...  in class "
      "`Scanner`, because it overrides] [stdlib.k ...  method 'on_recognized(string)'] [stdlib.k ...  in engine class "
      "`barcode_filter`]"}},
    {"QrcodeFilterInstance",
     "instance qrcode_filter qr\n    method on_recognized(string contents) override\n        print(contents)\n"
     "    end\nend\ninstance webcam_source camera\nend\nqr.image = camera\n"
     "qr.flip_horizontal = qr.image_in == camera\n",
     {}},
    {"Display2dShowsAWebcam",
     "instance webcam_source camera\n    .requested_width = 1920\n    .requested_height = 1080\n    .play()\nend\n"
     "instance display_2d display\n    .image_in = camera\nend\n",
     {}},
    {"Display2dPrivateSetterCalled",
     "instance display_2d display\nend\ninstance image_source picture\nend\ndisplay.___image_in___setter(picture)\n",
     {"4 5:29 Calling a private method [0:0 ...  'display_2d::___image_in___setter(image_buffer)' is not allowed in "
      "the current context]"}},
    {"ImageSourceInstance",
     "instance image_source picture\n    .filename = \"a.png\"\n"
     "    method on_from_image_error(uint32 error_code, string message) override\n"
     "        if error_code == image_source::error_no_such_window\n            .from_desktop()\n        end\n"
     "    end\nend\ncolor black\npicture.from_hwnd(\"c\", \"w\", 0, 0, 10, 10)\npicture.reset(2, 2, black)\n",
     {}},
    {"ImageSourceRemovedProperty", "instance image_source picture\nend\nint32 w = picture.max_width\n",
     {"5 3:19 Property 'image_source::max_width' is removed in 5.2"}},
    // Both errors are handled: webcam_source's own and the one it inherits from image_buffer.
    {"WebcamSourceSubclassHandlesBothErrors",
     "define webcam_source Camera\n    method on_error(string error) override\n        .stop()\n    end\n"
     "    method on_error(string message, int32 error_code) override\n    end\n    method on_load() override\n"
     "        real32 w = .requested_width\n    end\nend\n",
     {}},
    {"WebcamSourceReadOnlyState", "instance webcam_source camera\nend\ncamera.state = webcam_source::playing\n",
     {"5 3:8 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `webcam_source`]"}},
    {"WebcamSourceRemovedMembers",
     "instance webcam_source camera\nend\nbool u = camera.update()\nbool p = camera.camera_permission\n",
     {"5 3:17 Method 'update()' is removed in 5.1",
      "5 4:17 Property 'webcam_source::camera_permission' is removed in 5.15, use the permissions object to "
      "determine camera permission granted/unknown/denied instead"}},
    // The native width of a lottie source is its own component, not image_buffer's removed name.
    {"LottieSourceInstance",
     "instance lottie_source lottie\n    .filename = \"a.json\"\n    .render_scale = 2.0\n    .looping = true\nend\n"
     "lottie.set_fill_rgb(\"**.head.**\", 255, 128, 0)\nreal32 w = lottie.native_width\nreal64 at = lottie.tell()\n"
     "bool playing = lottie.state == lottie_source::playing\n",
     {}},
    {"LottieSourceReadOnlyProperties",
     "instance lottie_source lottie\nend\nlottie.native_size = vec2(1, 1)\nlottie.native_width = 1.0\n",
     {"5 3:8 Cannot modify read-only property `vec2` 'native_size' [stdlib.k ...  declared in type `lottie_source`]",
      "5 4:8 Cannot modify read-only property `vec2` 'native_size' [stdlib.k ...  declared in type `lottie_source`]"}},
    // The textures and the uniforms: the bases are sealed; a value uniform names its components.
    {"TextureBufferSealed", "define texture_buffer T\nend\n",
     {"5 1:1 Class `T` cannot inherit [stdlib.k ...  from a sealed class `texture_buffer`]"}},
    {"Texture2dInstance",
     "instance texture_2d picture\n    .async_loading = true\n    .has_mipmaps = false\n    .filename = \"a.png\"\n"
     "    method on_error(uint32 error_code, string description) override\n"
     "        bool missing = error_code == texture_2d::error_file_not_found\n    end\nend\n"
     "real32 w = picture.width\nuint32 f = picture.format\nbool same = picture.async == picture.async_loading\n",
     {}},
    {"Texture2dReadOnlyStateAndRemovedMethod",
     "instance texture_2d picture\nend\npicture.state = texture_2d::state_loaded\nbool ok = picture.render_from()\n",
     {"5 3:9 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `texture_2d`]",
      "5 4:19 Method 'render_from()' is removed in 4.4, use render_target.render_from() instead"}},
    {"Texture2dPrivateAccessorCalled", "instance texture_2d picture\nend\nstring f = picture.___filename___getter()\n",
     {"4 3:40 Calling a private method [0:0 ...  'texture_2d::___filename___getter()' is not allowed in the current "
      "context]"}},
    {"UniformSealed", "define uniform X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `uniform`]"}},
    {"UniformRemovedRegister", "method f(uniform u)\n    int32 r = u.reg\nend\n",
     {"5 2:17 Property 'uniform::reg' is removed in 3.3"}},
    {"UniformFloat3Components", "instance uniform_float3 u\nend\nu.x = 1.0\nu.data = vec3(1, 2, 3)\nreal32 z = u.z\n",
     {}},
    {"UniformFloat2HasNoZ", "instance uniform_float2 u\nend\nu.z = 1.0\n",
     {"5 3:3 Cannot find property '.z' [stdlib.k ...  of type `uniform_float2`]"}},
    {"UniformMatrixSubclass", "define uniform_matrix M\n    method f()\n        .data = mat4()\n    end\nend\n", {}},
    {"UniformTextureTakesATexture2d",
     "instance texture_2d picture\nend\ninstance uniform_texture my_texture\n    .texture = picture\n"
     "    .use_depth = false\nend\nreal32 w = my_texture.texture.width\n",
     {}},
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
     {"5 2:27 Method 'enable()' is removed in 5.17 because Android Q removes the ability to turn Wifi on/off",
      "5 3:17 Method 'disable()' is removed in 5.17 because Android Q removes the ability to turn Wifi "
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
    // The shapes of the 3D world and line: scripts make and subclass every one of them, never their
    // sealed base, which kept only the removed uv_scale; the sphere's former radii and subdivisions
    // are removed where the plane's subdivisions are live; setters are private.
    {"PrimitiveSealedBase", "define primitive X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `primitive`]"}},
    {"PrimitiveRemovedProperty", "method f(quad q)\n    real32 s = q.uv_scale\n    q.uv_scale = 1.0\nend\n",
     {"5 2:18 Property 'quad::uv_scale' is removed in 6.9, unused",
      "5 3:7 Property 'quad::uv_scale' is removed in 6.9, unused"}},
    {"PrimitiveParameter", "method f(primitive p)\n    p.visible = false\nend\n", {}},
    {"LineInstance", "instance line l\n    .size = vec3(1, 2, 3)\nend\n", {}},
    {"LineSubclass",
     "define line Ray\n    method aim(vec3 to)\n        .size = to\n    end\nend\ninstance Ray r\nend\n", {}},
    {"QuadHasNoSubdivisions", "method f(quad q)\n    q.nx = 2\nend\n",
     {"5 2:7 Cannot find property '.nx' [stdlib.k ...  of type `quad`] [stdlib.k ...  did you mean: '.x'?]"}},
    {"BoxInstance", "instance box b\n    .nx = 4\n    .ny = 4\n    .nz = 1\n    .wireframe = true\nend\n"
     "method main()\n    int32 n = b.nx + b.ny + b.nz\nend\n", {}},
    {"BoxSubclass", "define box Crate\nend\ninstance Crate c\n    .wireframe = false\nend\n", {}},
    {"BoxSetterCalled", "instance box b\nend\nmethod main()\n    b.___nx___setter(3)\nend\n",
     {"4 4:21 Calling a private method [0:0 ...  'box::___nx___setter(int32)' is not allowed in the current "
      "context]"}},
    {"SphereInstance", "instance sphere s\n    .num_lats = 8\n    .num_longs = 12\nend\n", {}},
    {"SphereRemovedProperties",
     "method f(sphere s)\n    real32 r = s.x_radius\n    s.nx = 4\n    s.z_radius = 1.0\nend\n",
     {"5 2:18 Property 'sphere::x_radius' is removed in 3.3, use width instead",
      "5 3:7 Property 'sphere::nx' is removed in 6.4, use num_lats instead",
      "5 4:7 Property 'sphere::z_radius' is removed in 3.3, use depth instead"}},
    {"CapsuleMembers", "instance capsule c\n    .radius = 0.5\n    .capsule_length = 2.0\n    .num_lats = 4\nend\n"
     "method f(skeleton k)\n    vec3 centre\n    real32 r = capsule::fit_to_bone(k, 3, 0.0, 1.0, 1.0, centre)\n"
     "    c.get_collision_distance(centre)\nend\n", {}},
    // The engine's collision query gives no result.
    {"CapsuleCollisionDistanceHasNoResult",
     "method f(capsule c, vec3 p)\n    real32 d = c.get_collision_distance(p)\nend\n",
     {"5 2:40 Cannot explicitly cast [0:0 ...  from type `void`] [stdlib.k ...  to type `real32`]"}},
    {"CapsuleRadiusSetterCalled", "method f(capsule c)\n    c.___radius___setter(1.0)\nend\n",
     {"4 2:25 Calling a private method [0:0 ...  'capsule::___radius___setter(real32)' is not allowed in the "
      "current context]"}},
    {"PlaneInstance", "instance plane p\n    .nx = 10\n    .ny = 10\nend\n", {}},
    {"AxesInstance", "instance axes a\n    .size = vec3(1, 1, -1)\nend\n", {}},
    {"AxesDestructorCalled", "method f(axes a)\n    a.___destructor()\nend\n",
     {"4 2:20 Calling a private method [0:0 ...  'axes::___destructor()' is not allowed in the current context]"}},
    // The image classes: scripts make and subclass image and the four classes below it, each of
    // which declares its settings as its own; image's event belongs to the class, so a handler in
    // an instance or subclass says `override`.
    {"ImageInstance",
     "instance image picture\n    .async_loading = true\n    .defer_loading = false\n    .has_mipmaps = false\n"
     "    .filename = \"a.png\"\n    .texture_size_hint = 512\n    method on_load() override\n"
     "        vec2 t = .get_texture_size()\n        bool ok = .is_loaded()\n    end\nend\n"
     "string e = image::get_supported_extensions()\nbool png = image::is_supported_extension(\"a.png\", false)\n"
     "bool same = picture.async == picture.async_loading\nbool tested = picture.is_alpha_tested\n"
     "uint8 threshold = picture.hit_detection_alpha_threshold\npicture.is_alpha_tested = false\n",
     {}},
    {"ImageRemovedMembers",
     "instance image picture\nend\nint32 h = picture.max_height\nint32 s = picture.state\n"
     "string t = picture.get_tag(\"a\")\nbool ok = picture.save_as(\"a.png\", 1.0)\n",
     {"5 3:19 Property 'image::max_height' is removed in 5.2, use texture_size_hint instead",
      "5 4:19 Property 'image::state' is removed in 6.7, use is_loaded instead",
      "5 5:20 Method 'get_tag(string)' is removed in 3.3",
      "5 6:19 Method 'save_as(string, real32)' is removed in 4.18, use image_buffer.save_as() instead"}},
    {"ImagePrivateAccessorCalled", "instance image picture\nend\nstring f = picture.___filename___getter()\n",
     {"4 3:40 Calling a private method [0:0 ...  'image::___filename___getter()' is not allowed in the current "
      "context]"}},
    {"ImageSubclassHandlerWithoutOverride", "define image Photo\n    method on_load()\n    end\nend\n",
     {"4 2:5 Event handler method 'on_load()' is missing attribute `override` [1:1 ...  in class `Photo`, because "
      "it overrides] [stdlib.k ...  method 'on_load()'] [stdlib.k ...  in engine class `image`]"}},
    {"ImageRectCropping",
     "instance image_rect cropped\n    .filename = \"a.png\"\n    .crop_mode = image_rect::crop_fit\n"
     "    .align_x = 0.5\n    .align_y = 1.0\nend\nbool fills = cropped.crop_mode == image_rect::crop_fill\n"
     "real32 a = cropped.align_x\n",
     {}},
    {"ImageRectPrivateSetterCalled", "instance image_rect cropped\nend\ncropped.___crop_mode___setter(1)\n",
     {"4 3:30 Calling a private method [0:0 ...  'image_rect::___crop_mode___setter(int32)' is not allowed in the "
      "current context]"}},
    {"ImageReflectedInstance",
     "instance image_reflected mirrored\n    .gap = 4\n    .min_alpha = 0\n    .max_alpha = 255\n"
     "    .reflection_scale = 0.5\nend\nint32 g = mirrored.gap\nuint8 m = mirrored.max_alpha\n",
     {}},
    // The reflected image is no image_rect: it has no cropping settings.
    {"ImageReflectedHasNoCropping", "instance image_reflected mirrored\nend\nmirrored.crop_mode = 1\n",
     {"5 3:10 Cannot find property '.crop_mode' [stdlib.k ...  of type `image_reflected`]"}},
    {"ImageRectReflectedInstance",
     "define image_rect_reflected Banner\n    method on_load() override\n"
     "        .crop_mode = image_rect_reflected::crop_stretch\n        .align_x = 0.5\n        .gap = 2\n"
     "        .reflection_scale = 0.25\n    end\nend\n",
     {}},
    {"ImageRectReflectedRemovedAlignments",
     "instance image_rect_reflected banner\nend\nreal32 v = banner.valign\nbool c = banner.align_center\n"
     "bool l = banner.align_left\n",
     {"5 3:19 Property 'image_rect_reflected::valign' is removed in 3.3, use align_y instead",
      "5 4:17 Property 'image_rect_reflected::align_center' is removed in 3.3, use .align_x = 0.5 instead",
      "5 5:17 Property 'image_rect_reflected::align_left' is removed in 3.3, use .align_x = 0 instead"}},
    {"ImageSlicerContents",
     "instance image_slicer frame\n    .slice_left = 4\n    .slice_right = 4\n    .slice_top = 2\n"
     "    .slice_bottom = 2\nend\nvec2 p = frame.contents_position\nreal32 x = frame.contents_x\n"
     "real32 w = frame.contents_width\nreal32 h = frame.contents_size.y\nint32 l = frame.slice_left\n",
     {}},
    {"ImageSlicerReadOnlyContents",
     "instance image_slicer frame\nend\nframe.contents_size = vec2(1, 1)\nframe.contents_height = 2.0\n"
     "frame.contents_x = 1.0\n",
     {"5 3:7 Cannot modify read-only property `vec2` 'contents_size' [stdlib.k ...  declared in type "
      "`image_slicer`]",
      "5 4:7 Cannot modify read-only property `vec2` 'contents_size' [stdlib.k ...  declared in type "
      "`image_slicer`]",
      "5 5:7 Cannot modify read-only property `vec2` 'contents_position' [stdlib.k ...  declared in type "
      "`image_slicer`]"}},
    // The contents' width is an alias of the class, not a component of the vector.
    {"ImageSlicerSizeHasNoWidth", "instance image_slicer frame\nend\nreal32 w = frame.contents_size.width\n",
     {"5 3:32 Cannot find property '.width' [stdlib.k ...  of type `vec2`]"}},
    // The 2D sprites, HTML views and shader effects: scripts make and subclass all three, whose events
    // belong to the class; an effect is a stobj that a visual object applies.
    {"SpriteInstance",
     "instance sprite hero\n    .filename = \"demo/skeleton.json\"\n    .tempo = 1.5\n    .debug_bones = true\n"
     "    .origin = vec3(-.native_width / 2, -.native_height, 0)\n"
     "    method on_error(uint32 error_code, string description) override\n"
     "        bool atlas = error_code == sprite::error_no_sprite_atlas\n    end\n"
     "    method on_animation_event(int32 int_value, real32 float_value, string string_value) override\n"
     "    end\nend\n"
     "list animations = hero.enum_animations()\nstring first = animations[0]\n"
     "bool ready = hero.set_animation(first, true)\nready = hero.set_animation(first)\n"
     "ready = hero.add_animation(first, false, 0.5)\nready = hero.set_mix(first, first, 200)\n"
     "bool playing = hero.play()\nvec2 hand = hero.bone_position(\"hand\")\nhero.set_animation_time(100)\n"
     "bool stopped = hero.state == sprite::state_stopped\nbool looping = hero.looping\n",
     {}},
    {"SpriteReadOnlyProperties", "instance sprite hero\nend\nhero.state = 0\nhero.looping = true\n",
     {"5 3:6 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `sprite`]",
      "5 4:6 Cannot modify read-only property `bool` 'looping' [stdlib.k ...  declared in type `sprite`]"}},
    {"SpriteRemovedProperties", "instance sprite hero\nend\nint32 t = hero.start_time\nbool f = hero.flip_y\n",
     {"5 3:16 Property 'sprite::start_time' is removed in 3.3", "5 4:15 Property 'sprite::flip_y' is removed in 4.18"}},
    {"SpritePrivateSetterCalled", "instance sprite hero\nend\nhero.___filename___setter(\"a.json\")\n",
     {"4 3:26 Calling a private method [0:0 ...  'sprite::___filename___setter(string)' is not allowed in the current "
      "context]"}},
    {"SpriteHandlerWithoutOverride", "define sprite Hero\n    method on_animation_completed()\n    end\nend\n",
     {"4 2:5 Event handler method 'on_animation_completed()' is missing attribute `override` [1:1 ...  in class "
      "`Hero`, because it overrides] [stdlib.k ...  method 'on_animation_completed()'] [stdlib.k ...  in engine class "
      "`sprite`]"}},
    {"LiteHtmlInstance",
     "instance lite_html page\n    .height = 0\n    .dpi = -1\n"
     "    .base_url = \"file://\" + program.working_directory + \"html/\"\n    .text = \"<p>Hello</p>\"\n"
     "    method on_complete() override\n        .height = .native_height\n    end\n"
     "    method on_progress(string url, uint32 complete, uint32 total) override\n    end\n"
     "    method on_click(string url) override\n        .text = url\n    end\n"
     "    method on_error(uint32 error_code, string description) override\n"
     "        bool join = error_code == lite_html::error_url_join\n    end\nend\n"
     "string family = page.load_font(\"fonts/Sans-Black.ttf\")\nstring title = page.get_title()\n"
     "page.raise_on_mouse_down(1.0, 2.0, 0)\npage.raise_on_mouse_up(1.0, 2.0, 0)\npage.inject_mouse_wheel(-1)\n"
     "bool loaded = page.state == lite_html::loaded\n",
     {}},
    {"LiteHtmlRemovedMembers",
     "instance lite_html page\nend\npage.calculate_size()\npage.set_element_id_contents(\"a\", \"b\")\n"
     "string u = page.url\n",
     {"5 3:6 Method 'calculate_size()' is removed in 4.4, handle on_progress and on_complete events and "
      "check size there",
      "5 4:6 Method 'set_element_id_contents(string, string)' is removed in 4.18",
      "5 5:17 Property 'lite_html::url' is removed in 4.18, use base_url instead"}},
    {"LiteHtmlReadOnlyState", "instance lite_html page\nend\npage.state = lite_html::loaded\n",
     {"5 3:6 Cannot modify read-only property `uint32` 'state' [stdlib.k ...  declared in type `lite_html`]"}},
    {"LiteHtmlPrivateSetterCalled", "instance lite_html page\nend\npage.___base_url___setter(\"file:///\")\n",
     {"4 3:26 Calling a private method [0:0 ...  'lite_html::___base_url___setter(string)' is not allowed in the "
      "current context]"}},
    {"EffectInstance",
     "instance effect glow\n    .fx_program = \"shaders/glow.fx\"\n    .opengl_vertex = \"shaders/glow.glsl\"\n"
     "    .override_children = true\n    instance uniform_float3 light_direction\n        .y = 1.0\n    end\n"
     "    method on_compiled() override\n    end\n    method on_error(string error) override\n    end\n"
     "    .compile()\nend\ninstance group scene\n    .effect = glow\nend\n"
     "bool done = glow.state == effect::compiled\n",
     {}},
    {"EffectRemovedProperties",
     "instance effect glow\nend\nstring v = glow.vertex_program\nglow.clip_x = 0\n",
     {"5 3:17 Property 'effect::vertex_program' is removed in 6.0, use opengl_vertex instead",
      "5 4:6 Property 'effect::clip_x' is removed in 6.0, use group.clip_mode instead"}},
    {"EffectReadOnlyState", "instance effect glow\nend\nglow.state = effect::error\n",
     {"5 3:6 Cannot modify read-only property `int32` 'state' [stdlib.k ...  declared in type `effect`]"}},
    {"EffectIsNoVisual", "instance effect glow\nend\nglow.visible = false\n",
     {"5 3:6 Cannot find property '.visible' [stdlib.k ...  of type `effect`]"}},
    {"EffectRemovedOverride", "instance effect glow\nend\nbool o = glow.override\n",
     {"5 3:15 Property 'effect::override' is removed in 3.0, use override_children instead"}},
    {"EffectSubclassHandlesItsOwnError",
     "define effect Glow\n    method on_error(string error) override\n        .compile()\n    end\nend\n", {}},
    {"EffectHasNoErrorCode",
     "define effect Glow\n    method on_error(uint32 error_code, string description) override\n    end\nend\n",
     {"5 2:5 Method 'on_error(uint32, string)' cannot have attribute `override` [1:1 ...  in class `Glow`] "
      "[stdlib.k ...  did you mean: 'effect::on_error(string)'?]"}},
    {"LiteHtmlSubclassHandlesItsInput",
     "define lite_html Page\n    method on_input(string id, string value) override\n    end\n"
     "    method on_mouse_down(real32 x, real32 y, int32 mod) override\n"
     "        .raise_on_mouse_move(x, y, mod)\n    end\nend\n",
     {}},
    // The scene's camera, lights, meshes and materials.
    {"CameraLookingAtAPoint",
     "instance camera cam\n    .type = camera.look_at_based\n    .eye = vec3(0, 0, 10)\n    .look_at = vec3(0, 0, 0)\n"
     "    .up = vec3(0, 1, 0)\n    .fov = 60\n    .frustum_near = 0.1\n    .frustum_far = 100\n"
     "    .ambient_colour = color.white\nend\n"
     "method main()\n    cam.screen_bl = vec3(-1, -1, 0)\n    mat4 v = cam.world_to_camera_matrix\n"
     "    cam.view_matrix = v\n    bool custom = cam.type == camera::custom\n"
     "    bool same = cam.ambient_color == cam.ambient_colour\nend\n",
     {}},
    {"CameraSubclass", "define camera Eye\n    method f()\n        .projection_matrix = .view_matrix\n    end\nend\n", {}},
    {"CameraWorldToCameraMatrixWritten", "instance camera cam\nend\nmat4 m\ncam.world_to_camera_matrix = m\n",
     {"5 4:5 Cannot modify read-only property `mat4` 'world_to_camera_matrix' [stdlib.k ...  declared in type "
      "`camera`]"}},
    {"CameraPrivateSetterCalled", "instance camera cam\nend\ncam.___eye___setter(vec3(1, 2, 3))\n",
     {"4 3:20 Calling a private method [0:0 ...  'camera::___eye___setter(vec3)' is not allowed in the current "
      "context]"}},
    {"LightAttenuated",
     "instance light lamp\n    .diffuse_colour = vec3(100, 100, 100)\n    .direction = vec3(0, -1, 0)\n"
     "    .constant_attenuation = 1.0\n    .linear_attenuation = 0.22\n    .quadratic_attenuation = 0.20\n"
     "    .falloff_angle = 45\n    .falloff_exponent = 1\nend\nvec3 c = lamp.diffuse_color\n",
     {}},
    {"LightDiffuseColourIsAVector", "instance light lamp\nend\ncolor c = lamp.diffuse_colour\n",
     {"5 3:15 Explicit unrelated cast [stdlib.k ...  from type `vec3`] [stdlib.k ...  to type `color`]"}},
    {"MeshOfTrianglesAndQuads",
     "instance mesh shape\n    .calculate_normals = true\n    .calculate_tangents = false\nend\n"
     "method main()\n    vertex a\n    int32 t = shape.add_triangle(a, a, a)\n    int32 q = shape.add_quad(a, a, a, a)\n"
     "    bool u = shape.update_triangle(0, a, a, a)\n    bool r = shape.remove_quad(0)\n"
     "    uint32 n = shape.triangles_length() + shape.quads_length()\n    shape.clear_triangles()\n    shape.clear()\nend\n",
     {}},
    {"MeshRemovedPolygonMethods",
     "instance mesh shape\nend\nmethod main()\n    vertex a\n    shape.add_polygon(a, a, a)\n"
     "    shape.update_polygon(0, a, a)\n    shape.remove_polygon(0)\n    shape.clear_polygons()\nend\n",
     {"5 5:11 Method 'add_polygon(vertex ... )' is removed in 5.20 because there are no polygons any more",
      "5 6:11 Method 'update_polygon(uint32, vertex ... )' is removed in 5.20 because there are no polygons "
      "any more",
      "5 7:11 Method 'remove_polygon(uint32)' is removed in 5.20 because there are no polygons any more",
      "5 8:11 Method 'clear_polygons()' is removed in 5.20 because there are no polygons any more"}},
    {"MeshPrivateSetterCalled", "instance mesh shape\nend\nshape.___calculate_normals___setter(true)\n",
     {"4 3:36 Calling a private method [0:0 ...  'mesh::___calculate_normals___setter(bool)' is not allowed in the "
      "current context]"}},
    {"MaterialTextureSlotByBothNames",
     "instance material surface\n    .diffuse_colour = color.red\nend\n"
     "method f(texture_2d picture)\n    surface.diffuse_map = picture\n    texture_buffer t = surface.texture0\n"
     "    bool same = surface.diffuse_map == surface.texture0\n    surface.texture0 = surface.diffuse_texture\n"
     "    surface.specular_texture = surface.normal_map\n    int32 p = material::triangle\nend\n",
     {}},
    {"MaterialTextureSlotNamesReadTheSameProperty",
     "instance material surface\nend\nvec3 a = surface.normal_texture\nvec3 b = surface.texture2\n",
     {"5 3:17 Explicit unrelated cast [stdlib.k ...  from type `texture_buffer`] [stdlib.k ...  to type `vec3`]",
      "5 4:17 Explicit unrelated cast [stdlib.k ...  from type `texture_buffer`] [stdlib.k ...  to type `vec3`]"}},
    {"MaterialOnAVisualObject", "define group G\n    method f(texture_2d picture)\n        .material.ambient_map = picture\n"
     "        color c = .material.diffuse_color\n    end\nend\n",
     {}},
    {"MaterialRemovedProperties",
     "instance material surface\nend\nsurface.ambient_colour = color.red\nint32 d = surface.depth_testing\n"
     "surface.primitive_type = material::line\n",
     {"5 3:9 Property 'material::ambient_colour' is removed in 3.3",
      "5 4:19 Property 'material::depth_testing' is removed in 6.0, use visobj.depth_testing instead",
      "5 5:9 Property 'material::primitive_type' is removed in 6.2, write a shader instead"}},
    {"MaterialPrivateAccessorCalled",
     "instance material surface\nend\ntexture_buffer t = surface.___texture0___getter()\n",
     {"4 3:48 Calling a private method [0:0 ...  'material::___texture0___getter()' is not allowed in the current "
      "context]"}},
    // The model, the render target and streaming texture, the particle effect and the sky dome.
    // Scripts make and subclass every one; the model's events are the class's own, handled in an
    // instance or a subclass with `override`.
    {"ModelInstance",
     "instance model hero\n    .filename = \"hero.kmod\"\n    .async_textures = false\n"
     "    method on_animation_event(string name, real32 frame) override\n        bool step = name == \"step\"\n"
     "    end\n    method on_skeleton_assigned() override\n        skeleton s = .skeleton\n    end\nend\n"
     "instance model crowd\n    .copy_animation = hero\nend\n"
     "int32 flags = model::triangulate | model::gen_smooth_normals\nuint32 origin = model::mat_overwritten\n"
     "uint32 meshes = hero.num_meshes()\nuint32 all = hero.num_vertices()\nuint32 first = hero.num_vertices(0)\n"
     "string kinds = model::get_supported_extensions(true, false)\nanimation_map map = hero.animation_map\n"
     "hero.animation_map = map\nhero.show_skeleton(model::skeleton_mode_bones)\n",
     {}},
    {"ModelSubclassHandlesItsEvents",
     "define model Walker\n    method on_pre_animate() override\n        animation_player p = .animation_player\n"
     "    end\n    method on_post_animate() override\n        .set_material_origin(0, model::mat_source)\n"
     "    end\nend\n",
     {}},
    {"ModelEventHandlerWithoutOverride", "define model Walker\n    method on_pre_animate()\n    end\nend\n",
     {"4 2:5 Event handler method 'on_pre_animate()' is missing attribute `override` [1:1 ...  in class `Walker`, "
      "because it overrides] [stdlib.k ...  method 'on_pre_animate()'] [stdlib.k ...  in engine class `model`]"}},
    {"ModelReadOnlyObjects",
     "instance model hero\nend\nhero.skeleton = hero.skeleton\nhero.animation_player = hero.animation_player\n",
     {"5 3:6 Cannot modify read-only property `skeleton` 'skeleton' [stdlib.k ...  declared in type `model`]",
      "5 4:6 Cannot modify read-only property `animation_player` 'animation_player' [stdlib.k ...  declared in type "
      "`model`]"}},
    // The plain form of the note keeps the blank before the link's target.
    {"ModelRemovedMethod", "instance model hero\nend\nlist textures = hero.enum_textures()\n",
     {"5 3:22 Method 'enum_textures()' is removed in 6.7, use get_texture_filename  instead"}},
    {"ModelPrivateAccessorCalled", "instance model hero\nend\nstring f = hero.___filename___getter()\n",
     {"4 3:37 Calling a private method [0:0 ...  'model::___filename___getter()' is not allowed in the current "
      "context]"}},
    {"RenderTargetInstance",
     "instance render_target target\n    .msaa = true\n    .bind_depth = false\nend\n"
     "instance group scene\nend\nbool drawn = target.render_from(scene)\nbool all = target.render_from()\n"
     "color c = target.get_colour(1, 2)\nbool saved = target.save_as(\"a.png\", 0, 0, 8, 8)\n"
     "real32 w = target.width\ntarget.clear()\n",
     {}},
    {"RenderTargetSetterCalled", "instance render_target target\nend\ntarget.___msaa___setter(true)\n",
     {"4 3:24 Calling a private method [0:0 ...  'render_target::___msaa___setter(bool)' is not allowed in the "
      "current context]"}},
    {"StreamingTextureInstance",
     "instance streaming_texture stream\n    .has_mipmaps = true\nend\nstream.has_mipmaps = false\nstream.clear()\n"
     "uint32 f = stream.format\n",
     {}},
    {"StreamingTextureSubclass", "define streaming_texture Feed\n    method f()\n        .clear()\n    end\nend\n", {}},
    {"ParticleInstance",
     "instance particle sparks\n    .filename = \"sparks.efekt\"\n    .looping = true\n    .inherit_rotation = false\n"
     "    .speed = 2.0\nend\nsparks.play()\nsparks.set_target_location(vec3(1, 2, 3))\n"
     "bool paused = sparks.is_paused()\n"
     "bool known = particle::is_supported_extension(\"efekt\")\nstring kinds = particle::get_supported_extensions()\n",
     {}},
    {"ParticlePrivateAccessorCalled", "instance particle sparks\nend\nreal32 s = sparks.___speed___getter()\n",
     {"4 3:36 Calling a private method [0:0 ...  'particle::___speed___getter()' is not allowed in the current "
      "context]"}},
    {"SkyDomeInstance",
     "instance sky_dome sky\n    .num_lats = 8\n    .num_longs = 32\n    .radius = 100.0\n"
     "    .sphere_amount = 2.0\nend\n",
     {}},
    {"SkyDomeRemovedProperties",
     "instance sky_dome sky\nend\nsky.nx = 3\nint32 n = sky.ny\nsky.texture_amount = 1.0\n",
     {"5 3:5 Property 'sky_dome::nx' is removed in 6.4, use num_longs instead",
      "5 4:15 Property 'sky_dome::ny' is removed in 6.4, use num_lats instead",
      "5 5:5 Property 'sky_dome::texture_amount' is removed in 5.0"}},
    {"SkyDomeSetterCalled", "instance sky_dome sky\nend\nsky.___radius___setter(1.0)\n",
     {"4 3:23 Calling a private method [0:0 ...  'sky_dome::___radius___setter(real32)' is not allowed in the "
      "current context]"}},
    // Across the visual classes: a sky dome is an image, a render target and a streaming texture
    // are texture buffers that a material holds in its slots, and a camera renders the 3D shapes.
    {"VisualsSkyDomeIsAnImage",
     "define sky_dome Sky\n    method on_load() override\n        bool ready = .is_loaded()\n    end\n"
     "    method f()\n        .filename = \"sky.png\"\n        .has_mipmaps = true\n        .num_lats = 4\n"
     "        vec2 size = .get_texture_size()\n    end\nend\ninstance Sky sky\nend\nimage picture = sky\n",
     {}},
    {"VisualsSkyDomeKeepsImageRemovals", "instance sky_dome sky\nend\nsky.blur_amount = 1.0\n",
     {"5 3:5 Property 'sky_dome::blur_amount' is removed in 3.3"}},
    {"VisualsScene",
     "instance render_target target\nend\ninstance streaming_texture feed\nend\n"
     "instance material surface\n    .diffuse_map = target\n    .texture1 = feed\nend\n"
     "instance camera cam\n    instance light sun\n    end\n    instance box crate\n        .material = surface\n"
     "    end\n    instance line edge\n    end\n    instance sky_dome sky\n    end\nend\n"
     "bool drawn = target.render_from(cam)\ntexture_buffer t = surface.diffuse_map\n",
     {}},
    // The 2D paths, shapes and texts. The engine makes its paths itself: path_2d is sealed and has no
    // constructors, while scripts make and subclass shapes, texts and text edits. A further name of a
    // property (`stroke_colour`, `fill`, `selection_start`) is the property itself; a member alias
    // (`stroke_alpha`, `fill_alpha`, `tip_x`) is a component of one.
    {"Path2dSealed", "define path_2d X\nend\n",
     {"5 1:1 Class `X` cannot inherit [stdlib.k ...  from a sealed class `path_2d`]"}},
    {"Path2dInstance", "instance path_2d p\nend\n",
     {"5 1:1 Class `p` cannot inherit [stdlib.k ...  from a sealed class `path_2d`]"}},
    {"Path2dMembers",
     "method f(path_2d p)\n    p.do_move(0, 0)\n    p.do_spline(1, 1, 0, 1, 1, 0)\n    p.do_lines(1, 2, 3, 4)\n"
     "    list l = [1, 2]\n    p.do_lines(l)\n    p.do_close()\n    p.stroke_colour = color.red\n"
     "    p.stroke = color.red\n    p.stroke_alpha = 128\n    p.offset = vec2(1, 2)\n    p.length = 2.0\n"
     "    p.tolerance = 0.5\n    p.closed = p.length > 1.0\n    p.clear()\nend\n",
     {}},
    {"Path2dRemovedMethod", "method f(path_2d p)\n    p.to_polygon()\nend\n",
     {"5 2:7 Method 'to_polygon()' is removed 5.18"}},
    {"Path2dPrivateSetterCalled", "method f(path_2d p)\n    p.___closed___setter(true)\nend\n",
     {"4 2:25 Calling a private method [0:0 ...  'path_2d::___closed___setter(bool)' is not allowed in the "
      "current context]"}},
    {"ShapeInstance",
     "instance shape s\n    .fill = color.red\n    .fill_alpha = 128\n    .outline_colour = color.red\n"
     "    .stroke_cap = shape.cap_round\n    .stroke_join = shape::join_mitre\n    .fill_rule = shape.fill_rule_odd\n"
     "    .stroke_width = 2.0\n    .filled = true\nend\n"
     "method main()\n    s.dashes(5, 2, 1, 2, 5, 2)\n    list l = [5, 5]\n    s.dashes(l)\n    s.do_move(1, 1)\n"
     "    s.stroke_colour = s.fill_colour\n    s.edit_on()\n    s.edit_off()\nend\n",
     {}},
    {"ShapeSubclass", "define shape S\n    method f()\n        .dashes(5, 5)\n        .do_line(1, 1)\n    end\nend\n",
     {}},
    {"ShapeRemovedProperty", "instance shape s\nend\nmethod main()\n    s.filename = \"a.png\"\nend\n",
     {"5 4:7 Property 'shape::filename' is removed in 4.18"}},
    {"ShapeDashesOfNoOverload", "instance shape s\nend\nmethod main()\n    s.dashes(s)\nend\n",
     {"5 4:7 Unresolved method call 'shape::dashes(shape)' [stdlib.k ...  candidates are: 'shape::dashes(list)'] "
      "[stdlib.k ...  'shape::dashes(real64 ... )']"}},
    {"ShapePrivateSetterCalled", "instance shape s\nend\nmethod main()\n    s.___filled___setter(true)\nend\n",
     {"4 4:25 Calling a private method [0:0 ...  'shape::___filled___setter(bool)' is not allowed in the "
      "current context]"}},
    {"TextInstance",
     "instance text t\n    .text = \"Hello\"\n    .multiline = false\n    .word_wrap = false\n"
     "    .ellipsis = true\nend\n"
     "method main()\n    t.flow_target = t\n    t.last_visible_line = 2\n    t.last_visible_character = 5\n"
     "    int32 n = t.line_count\n    string s = t.text\n    style st = t.style\nend\n",
     {}},
    {"TextSubclass", "define text T\n    method f()\n        .text = \"a\"\n        .simple = true\n    end\nend\n",
     {}},
    {"TextLineCountWritten", "instance text t\nend\nmethod main()\n    t.line_count = 1\nend\n",
     {"5 4:7 Cannot modify read-only property `int32` 'line_count' [stdlib.k ...  declared in type `text`]"}},
    {"TextPrivateSetterCalled", "instance text t\nend\nmethod main()\n    t.___text___setter(\"a\")\nend\n",
     {"4 4:23 Calling a private method [0:0 ...  'text::___text___setter(string)' is not allowed in the "
      "current context]"}},
    {"TextEditInstance",
     "instance text_edit e\n    .text = \"abc\"\n    .insert_mode = true\n    .tip_visible = true\n    .tip_x = 4.0\n"
     "    .selection_colour = color.red\nend\n"
     "method main()\n    e.cursor_offset = 1\n    vec2 p = e.selection_start\n    e.selection_start = p\n"
     "    real32 y = e.tip_y\n    e.tip_margin_left = 2\n    e.set_replace_mode()\n    e.select_word()\n"
     "    e.cursor_down_extend()\n    e.insert_left(65)\n    e.insert_right(66)\n    e.copy()\n    e.paste()\nend\n",
     {}},
    {"TextEditSubclass", "define text_edit E\nend\n", {}},
    // The read-only line count is reported on the type of the object it is read through.
    {"TextEditLineCountWritten", "instance text_edit e\nend\nmethod main()\n    e.line_count = 1\nend\n",
     {"5 4:7 Cannot modify read-only property `int32` 'line_count' [stdlib.k ...  declared in type "
      "`text_edit`]"}},
    {"TextEditInsertWithoutCharacter", "instance text_edit e\nend\nmethod main()\n    e.insert_left()\nend\n",
     {"5 4:7 Unresolved method call 'text_edit::insert_left()' [stdlib.k ...  candidates are: "
      "'text_edit::insert_left(uint32)']"}},
    {"TextEditPrivateSetterCalled",
     "instance text_edit e\nend\nmethod main()\n    e.___tip_position___setter(vec2(1, 2))\nend\n",
     {"4 4:31 Calling a private method [0:0 ...  'text_edit::___tip_position___setter(vec2)' is not allowed "
      "in the current context]"}},
    // The 2D classes together: the clipping example of lite_html's text, a shape's dashes on a text
    // edit's frame, an effect on an image.
    {"VisualsHtmlClippedByAShape",
     "instance lite_html page\n    instance shape mask\n        .filled = true\n        .stroke_width = 0\n"
     "        .clipping_only = true\n    end\n    .clip_object = .mask\n    method resize()\n        .mask.clear()\n"
     "        .mask.do_move(0, 0)\n        .mask.do_line(.width, 0)\n        .mask.do_line(.width, .height)\n"
     "        .mask.do_line(0, .height)\n        .mask.do_close()\n    end\nend\n",
     {}},
    {"VisualsTwoD",
     "instance effect glow\nend\ninstance image back\n    .effect = glow\n    instance text_edit field\n"
     "        .text = \"name\"\n        instance shape frame\n            .dashes(4, 2)\n        end\n    end\nend\n"
     "text label = back.field\npath_2d outline = back.field.frame\n",
     {}},
    // The example of audio_3d's text, now that its camera and box are declared.
    {"VisualsAudio3dExample",
     "instance camera cam\n   .type = camera.look_at_based\n   .eye = vec3(0, 0, -100)\n   .look_at = vec3(0, 0, 0)\n"
     "   .up = vec3(0, 1, 0)\n   instance group world\n      instance box b\n      end\n   end\nend\n"
     "instance audio_3d sound\n   .filename = \"media/sound.wav\"\n   .listener_position = cam.eye\n"
     "   .listener_ahead = (cam.look_at - cam.eye).normalized()\n   .listener_up = cam.up\n"
     "   .position = cam.eye + vec3(0, 0, 30)\n   method on_error(int32 failure_code, string message) override\n"
     "      print(\"error \" + string(failure_code) + \": \" + message)\n   end\n   method on_load() override\n"
     "      .play()\n   end\nend\n",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassScripts, testing::ValuesIn(kScripts),
                         testing_support::NameBy(&ScriptCase::name));

}  // namespace
