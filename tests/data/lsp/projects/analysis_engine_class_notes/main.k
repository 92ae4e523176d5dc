// A sprite whose focus handler lacks `override`, and a handler of another signature that might be
// meant for an event: the notes name each event and the engine class that declares it.
define sprite Ball
    method on_focus()
    end
    method on_focus_gain(int32 x)
    end
end
