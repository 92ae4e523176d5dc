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
      "event handler [stdlib.k ...  did you mean: 'gps::on_gps_error(string)',] [stdlib.k ...  'window::on_restore()' "
      "or] [stdlib.k ...  'window::on_show()'?]"}},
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
     {"5 2:18 Method 'image_buffer::draw_fill()' is removed in 6.7",
      "5 3:13 Method 'image_buffer::stamp_qr(string, real32, real32, real32, real32, uint32, uint32)' is removed in "
      "6.9, codetype was a redundant parameter",
      "5 4:17 Method 'image_buffer::prepare_svg(string)' is removed in 6.13.3, use prepare_svg_from_data or "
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
      "`Scanner`, because it overrides] [stdlib.k ...  method 'on_recognized(string)'] [0:0 ...  in engine class "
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
     {"5 3:17 Method 'webcam_source::update()' is removed in 5.1",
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
      "5 4:19 Method 'texture_2d::render_from()' is removed in 4.4, use render_target.render_from() instead"}},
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
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassScripts, testing::ValuesIn(kScripts),
                         testing_support::NameBy(&ScriptCase::name));

}  // namespace
