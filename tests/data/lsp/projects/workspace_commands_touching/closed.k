method closed()
    int32 i = 0
    ++i
end
