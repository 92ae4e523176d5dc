#include "lib.k"
#include "closed.k"
method main()
    real64 x = 1
    if x > 1
    else /* c */ if pi > 1
    end
end
