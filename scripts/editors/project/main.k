#include "src/ship.k"
// What the editors' check looks at: the one error (the read-only property at the end), a name to
// hover and a member to complete, a call into the included file, a library type, a quick fix
// (the increment) and a line to indent.
method on_tick() override
    window.title = program.product_name
end
method on_key_down(int32 key, int32 mod) override
    int32 steps = 0
    ++steps
  launch(steps)
end
program.exe = "x"
