int32 width = 640

method grow(int32 by)
    width = width + by
    real64 turn = pi
end
