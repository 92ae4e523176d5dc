// The declaration of the engine class `timer`: an object that raises `on_timer` once or
// repeatedly after an interval, at most once a frame. Scripts make timers, so the runner adds the
// generated constructors and destructor; the state is read through the engine, the interval
// assigned through it, and the mode is a read-only field.
#include "compiler/type_library/declaration_units.h"

namespace type_library {
namespace {

// The state entry gives no offset: it is accessor-only, so a read goes through a getter and no
// field address is declared for it. The other live entries must match the object's memory:
// interval takes 8 bytes from 272 and so ends at 280, where mode begins. The removed trigger_time
// has the type void and no offset, only the note that goes with its name.
constexpr PropertyDecl kTimerProperties[] = {
    {.name = "state", .type = "uint32",
     .flags = PropertyFlag::ReadOnly | PropertyFlag::AccessorOnly | PropertyFlag::Getter},
    {.name = "interval", .type = "uint64", .offset = 272, .flags = PropertyFlag::Setter,
     .documentation = "The time in milliseconds after which the timer fires. The default is 0, with which the "
                      "timer fires on every frame."},
    {.name = "mode", .type = "uint32", .offset = 280, .flags = PropertyFlag::ReadOnly,
     .documentation = ":k:const:`periodic<timer::periodic>` (the default) or :k:const:`oneshot<timer::oneshot>`. "
                      "Only :k:meth:`start()<timer.start>`, which sets ``periodic``, and "
                      ":k:meth:`start_oneshot()<timer.start_oneshot>`, which sets ``oneshot``, change it; "
                      ":k:meth:`stop()<timer.stop>` leaves the mode as it was and sets the "
                      ":k:prop:`state<timer.state>` to :k:const:`stopped<timer::stopped>`."},
    {.name = "trigger_time", .type = "void", .removal = "in 5.18"},
};

// None of the three methods takes an argument. The interval comes from the property of that name,
// so a script assigns it separately, and the choice between the two start methods is what selects
// the mode, since mode itself is read-only. Both also act on a timer that is already running, by
// restarting it.
constexpr MethodDecl kTimerMethods[] = {
    {.name = "start", .result = "void",
     .documentation = "Starts the timer, or restarts it, as a periodic timer that fires every "
                      ":k:prop:`interval<timer.interval>` milliseconds."},
    {.name = "start_oneshot", .result = "void",
     .documentation = "Starts the timer, or restarts it, as a one-shot timer that fires once only, after "
                      ":k:prop:`interval<timer.interval>` milliseconds."},
    {.name = "stop", .result = "void",
     .documentation = "Stops the timer at once: :k:event:`on_timer<timer::on_timer>` events already queued for it "
                      "no longer fire. Calling it again changes nothing."},
};

// The one slot after those of stobj.
constexpr MethodDecl kTimerEvents[] = {
    {.name = "on_timer", .result = "void", .documentation = "Raised whenever the timer fires.", .vTableOffset = 32},
};

// The states and the modes share their values.
constexpr auto value = uint32Constant;
// The type is uint32 throughout, the type of the state and mode properties that these constants
// are compared with. Because the values overlap, a comparison with a constant of the wrong group
// still compiles and can even hold: inside on_timer a one-shot timer has state 0 and mode 1, so
// its mode equals started although the timer is stopped.
constexpr ConstantDecl kTimerConstants[] = {
    value("stopped", 0,
          "The state before the first :k:meth:`start()<timer.start>` or "
          ":k:meth:`start_oneshot()<timer.start_oneshot>`, the state of a one-shot timer inside its "
          ":k:event:`on_timer<timer::on_timer>`, and the state of any timer after :k:meth:`stop()<timer.stop>`."),
    value("started", 1,
          "The state after :k:meth:`start()<timer.start>` or :k:meth:`start_oneshot()<timer.start_oneshot>`, and "
          "the state of a periodic timer inside its :k:event:`on_timer<timer::on_timer>`."),
    value("periodic", 0, "The default mode, and the mode that :k:meth:`start()<timer.start>` sets."),
    value("oneshot", 1, "The mode that :k:meth:`start_oneshot()<timer.start_oneshot>` sets."),
};

// The numbers here depend on the tables above. The field mode ends at 280 + 4 = 284, which the
// alignment of 8 rounds up to the size 288. The event slot at 32 is 8 bytes wide, which gives the
// table end of 40; a second event would take offset 40 and move that end to 48. Designated
// initializers must follow the member order of TypeDecl.
constexpr TypeDecl kTimer{
    .name = "timer",
    .size = 288,
    .alignment = 8,
    .tail = 288,
    .vTableTail = 40,
    .flags = ClassFlag::Lifecycle | ClassFlag::VTableGetter,
    .properties = kTimerProperties,
    .constants = kTimerConstants,
    .methods = kTimerMethods,
    .events = kTimerEvents,
    .documentation =
        "A timer fires its :k:event:`on_timer<timer::on_timer>` event in one of two modes: a periodic timer "
        "fires every :k:prop:`interval<timer.interval>` milliseconds, as far as the frame rate allows; a one-shot "
        "timer fires once only, after ``interval`` milliseconds.\n\n"
        "Timing is only as fine as the application's frame rate: there is no timing within a frame. On Android, "
        "for example, dropping every other frame makes the engine target 30 frames per second, and no timer then "
        "fires more often: ::\n\n"
        " system.tuning.drop_frames = 1\n\n"
        "Guarantees\n"
        "----------\n\n"
        "- Stopping a timer takes effect at once, in both modes.\n"
        "- Stopping a timer also drops an ``on_timer`` event already queued for it.\n"
        "- When a timer is deleted before its queued ``on_timer`` event is raised, that event is not raised.\n"
        "- Calling :k:meth:`start()<timer.start>` or :k:meth:`start_oneshot()<timer.start_oneshot>` on a started "
        "timer restarts it.\n"
        "- ``start()`` followed by ``start_oneshot()`` resets the timer and makes it one shot: it fires once, after "
        "a new interval. ``start_oneshot()`` followed by ``start()`` resets the timer and makes it periodic.\n"
        "- Inside ``on_timer`` the :k:prop:`state<timer.state>` of a periodic timer is "
        ":k:const:`started<timer::started>`, that of a one-shot timer :k:const:`stopped<timer::stopped>`.\n\n"
        "Common tasks\n"
        "------------\n\n"
        "A timer that fires every half second: ::\n\n"
        " instance timer ticker\n"
        "     .interval = 500\n"
        "     method on_timer() override\n"
        "     end\n"
        " end\n\n"
        "Starting it, restarting it as a one-shot timer, stopping it and asking for its mode: ::\n\n"
        " ticker.start()\n"
        " ticker.start_oneshot()\n"
        " ticker.stop()\n"
        " bool once = ticker.mode == timer.oneshot\n\n"
        "Caveat\n"
        "------\n\n"
        "Timers that fall due in the same frame fire in the order in which they were started. With two timers of "
        "close intervals, one of which stops the other, the outcome depends on which of them was started first.",
};

}  // namespace

// kTimer has internal linkage, so other units reach it through this span. The span owns nothing
// and stays valid because kTimer has static storage duration. The length 1 must match the single
// object behind the pointer. Being constexpr, the span is ready before any dynamic initialisation
// runs.
constexpr std::span<const TypeDecl> units::timer{&kTimer, 1};

}  // namespace type_library
