method f(int32 a)
    int32 a
end
