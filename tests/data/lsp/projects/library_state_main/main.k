// A sprite that handles the focus event, with a constant of its own.
define sprite Ball
    constant int32 SIZE = 3
    method on_focus() override
    end
end
sprite s
s.on_focus()
int32 size = Ball::SIZE
Ball b
int32 old = b.SIZE
s.force_update_tint()
