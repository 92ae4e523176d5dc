include_once "lib.k"
// One of each quick fix that the analysis reports, and the shapes whose edits meet at one place.
method helper() override
end
method on_tick()
end
method main()
    string s = "abc"
    uint32 n = length(s)
    uint32 m = get(s, 1)
    uint32 k = get(s + "x",1)
    uint32 j = length(s + "x")
    int32 a []
    int32 i = 0
    ++i
    -- i
    real64 p = pi
    uint32 b = s.hexadecimal
    uint32 c = string.octal
    uint32 d = string(s).hexadecimal
    loop i = 0, i < 3, i++
    end
    if i == 1
    else if i == 2
    else /* c */ if pi > 1
    end
    string t = string(s)
    string u = string(s + "x")
end
