method aim_at(real32 at, real32 by)
    real32 distance = real32(at) - by
    real64 turn = pi
end
