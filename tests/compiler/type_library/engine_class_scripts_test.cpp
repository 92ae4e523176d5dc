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

// The redundant tween type, a global event handler without `override` and a call of a member the
// caller may not use are reported as warnings, a needless `override` as an error, as a user's
// settings have them by default.
const std::vector<std::pair<ProgramOptions::Diagnostic, int32_t>> kLevels = {
    {ProgramOptions::RedundantExplicitTweenType, 4},
    {ProgramOptions::MissingAttributeOverride, 4},
    {ProgramOptions::NotAllowedAttributeOverride, 5},
    {ProgramOptions::RestrictedAccess, 4}};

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
    {"OverrideOfNoGlobalEvent", "method on_key_down(int32 key) override\nend\n",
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
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassScripts, testing::ValuesIn(kScripts),
                         testing_support::NameBy(&ScriptCase::name));

}  // namespace
