#include "src/ship.k"
#include "src/crew.k"
#include "src/dock.k"
// What the editors' check looks at: the one error (the read-only property at the end), a name to
// hover and a member to complete, a call into the included file, a library type, two quick fixes
// (the missing override, the increment) and a line to indent. Indented with tabs, as the server
// formats all files by default.
method on_tick()
	window.title = program.product_name
end
method on_key_down(int32 key, int32 mod) override
	int32 steps = 0
	++steps
  launch(steps)
end
program.exe = "x"

