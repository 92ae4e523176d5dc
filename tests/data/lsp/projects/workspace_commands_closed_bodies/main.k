#include "actors.k"
// The start file, the one document the editor opens: its own fix is a deprecation. actors.k
// stays closed, and its fixes lie inside method bodies, reported once its bodies are resolved.
method main()
    real64 x = 1
    if x > 1
    else if x < 0
    end
end
