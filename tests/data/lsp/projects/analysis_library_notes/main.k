instance timer clock
    method on_timr() override
    end
end
clock.state = 0
clock.interval = clock.state
method show(visobj shown)
end
