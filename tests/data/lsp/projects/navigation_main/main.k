#include "lib.k"
// A ball that spins.
define Ball Spinner
    property int32 turns
        getter : getTurns
    end
    method getTurns() returns int32
        return 1
    end
    method bounce(Ball other) override
    end
end
method toss(list[Ball] thrown, Spinner spun) returns int32
    return 1
end
