method scale(int32 a)
end
