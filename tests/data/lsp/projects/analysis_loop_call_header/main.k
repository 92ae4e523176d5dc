method ready(int32 a, int32 b) returns bool
    return a < b
end
method main()
    loop ready(1, 2)
    end
end
