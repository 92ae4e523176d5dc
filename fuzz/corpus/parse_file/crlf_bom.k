#if #jit
    loop i = 0; i < 10; i++
        total = total + arr[i, 1] \
            - 1_000.25
    end
#else
    /* block
       comment */ n = .5 + 1. + 1.e5
#end
