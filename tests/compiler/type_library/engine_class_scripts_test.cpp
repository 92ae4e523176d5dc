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

// The optional reports at the levels a user's settings have by default: the redundant tween type,
// a restricted access and a missing `override` as warnings, a misplaced `override` as an error.
const std::vector<std::pair<ProgramOptions::Diagnostic, int32_t>> kLevels = {
    {ProgramOptions::RedundantExplicitTweenType, 4},
    {ProgramOptions::RestrictedAccess, 4},
    {ProgramOptions::MissingAttributeOverride, 4},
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
      "event handler"}},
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
};

INSTANTIATE_TEST_SUITE_P(Library, EngineClassScripts, testing::ValuesIn(kScripts),
                         testing_support::NameBy(&ScriptCase::name));

}  // namespace
