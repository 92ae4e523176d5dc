int32 height = 480

method shrink(int32 by)
    height = height - by
    ++height
end
